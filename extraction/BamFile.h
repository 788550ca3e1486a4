// The animation file: a 24-byte header, a 256-entry palette, a table of
// 12-byte frame entries and each frame's run-length coded pixels. Only the
// fields below are read; no signature or version is tested.
#pragma once

#include "CheckedFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct TBamHeader {
    std::uint16_t FrameCount = 0;
    std::uint32_t FrameEntriesOffset = 0;
    std::uint32_t PaletteOffset = 0;
};

struct TBamFrameEntry {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint32_t DataOffset = 0;
};

// Bytes 0, 1, 2 of a palette entry: blue, green and red in the bitmap.
struct TPixel {
    std::uint8_t Blue;
    std::uint8_t Green;
    std::uint8_t Red;

    friend bool operator==(const TPixel&, const TPixel&) = default;
};
static_assert(sizeof(TPixel) == 3, "a row of pixels is written as it lies in memory");

struct TBamPalette {
    std::array<TPixel, 256> Entries{};
};

// One frame's pixels in decoding order, first the top row, each row from
// the left. Keeps its memory for the next, equal or smaller frame.
class TPixelBuffer {
public:
    // Raises ERangeError beyond 2,147,483,647 bytes, EOutOfMemory when the
    // memory cannot be had. The pixels are left as they were.
    void Resize(std::uint16_t width, std::uint16_t height);

    std::uint16_t Width() const { return width_; }
    std::uint16_t Height() const { return height_; }
    std::size_t Count() const { return std::size_t{width_} * height_; }
    TPixel* Pixels() { return pixels_.get(); }
    const TPixel* Pixels() const { return pixels_.get(); }
    const TPixel* Row(std::size_t row) const { return pixels_.get() + row * width_; }

private:
    std::unique_ptr<TPixel[]> pixels_;
    std::size_t capacity_ = 0;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
};

// The header from the start of the file, then the palette it points to.
void ReadBamHeader(TCheckedFile& file, TBamHeader& header, TBamPalette& palette);
// Its two halves, for a reader that wants to know how far it got.
TBamHeader ReadHeaderRecord(TCheckedFile& file);
TBamPalette ReadPalette(TCheckedFile& file, const TBamHeader& header);
TBamFrameEntry ReadFrameEntry(TCheckedFile& file, const TBamHeader& header, unsigned frameNumber);
void DecodeFrame(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette,
                 TPixelBuffer& buffer);
