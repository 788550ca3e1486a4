// One frame's pixels, laid out as the bitmap file that will hold them: room
// for the 54-byte header, then the rows from the bottom of the picture up,
// each padded with zeros to a multiple of 4 bytes. The decoder fills each
// row in place, and the bitmap goes out in one write without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Bytes 0, 1, 2 of a palette entry: blue, green and red in the bitmap.
struct TPixel {
    std::uint8_t Blue;
    std::uint8_t Green;
    std::uint8_t Red;

    friend bool operator==(const TPixel&, const TPixel&) = default;
};

// The length of a row in the bitmap file: each row is padded to a multiple of 4 bytes.
std::uint32_t RowStride(std::uint32_t width);

class TPixelBuffer {
public:
    static constexpr std::size_t HeaderSize = 54;

    // Raises ERangeError for more than 2,147,483,647 bytes of pixels.
    static void RequireInRange(std::uint64_t pixelCount);

    // For a size that passed RequireInRange, as the decoder checks it first.
    // Raises EOutOfMemory when the memory cannot be had. Keeps its memory for
    // the next, equal or smaller frame; the pixels are left as they were, the
    // padding is zero.
    void Resize(std::uint16_t width, std::uint16_t height);
    // Asks for each pixel's palette index as well, from the next Resize on:
    // 0 where a run left the pixel black, for an encoder that tells runs
    // from black palette entries.
    void KeepIndices() { keepIndices_ = true; }
    // Lets the memory go; the next Resize allocates anew.
    void Release();

    std::uint16_t Width() const { return width_; }
    std::uint16_t Height() const { return height_; }
    std::size_t Count() const { return std::size_t{width_} * height_; }

    // Row 0 is the top of the picture: Width pixels of 3 bytes from the left.
    // One byte after the last row is there to be scribbled on.
    std::uint8_t* Row(std::size_t row) { return bytes_.get() + RowOffset(row); }
    const std::uint8_t* Row(std::size_t row) const { return bytes_.get() + RowOffset(row); }
    // Width indices, one a pixel; null unless they were asked for.
    std::uint8_t* IndexRow(std::size_t row) { return indices_ ? indices_.get() + row * width_ : nullptr; }
    const std::uint8_t* IndexRow(std::size_t row) const { return indices_ ? indices_.get() + row * width_ : nullptr; }

    // The whole bitmap file: the header room, then the rows.
    std::uint8_t* FileBytes() { return bytes_.get(); }
    std::size_t FileSize() const { return HeaderSize + std::size_t{height_} * stride_; }
    // The same for a frame of that size, before any memory is had for it.
    static std::uint64_t FileSizeFor(std::uint16_t width, std::uint16_t height)
    {
        return HeaderSize + std::uint64_t{height} * RowStride(width);
    }

private:
    std::size_t RowOffset(std::size_t row) const { return HeaderSize + (height_ - 1 - row) * stride_; }

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
    std::unique_ptr<std::uint8_t[]> indices_;
    std::size_t indicesCapacity_ = 0;
    bool keepIndices_ = false;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    std::size_t stride_ = 0;
};

// Raises Exception, naming `what` ("a frame") and the scaled size, when a
// picture of width x height pixels, each a block of scale x scale, would
// take more than a frame may: a limit of the product, not of the file.
void RequireScaledInRange(const char* what, std::uint32_t width, std::uint32_t height, std::uint32_t scale);

// The frame drawn on a canvas of the canvas buffer's size, sized already,
// with its top left corner at (x, y); every other pixel of the canvas black,
// index 0. Indices are drawn when the canvas keeps them.
void DrawOnCanvas(const TPixelBuffer& frame, std::uint32_t x, std::uint32_t y, TPixelBuffer& canvas);
