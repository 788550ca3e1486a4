// The animation file: a 24-byte header, a 256-entry palette, a table of
// 12-byte frame entries and each frame's run-length coded pixels. Only the
// fields below are read; no signature or version is tested.
#pragma once

#include "formats/Palette.h"
#include "formats/PixelBuffer.h"
#include "system/CheckedFile.h"

#include <array>
#include <cstdint>
#include <functional>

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

// Bytes 0, 1, 2 of each entry, then a 0 in place of the unused fourth: a
// pixel is then one 4-byte store, whose last byte the next one overwrites.
struct TBamPalette {
    std::array<std::array<std::uint8_t, 4>, 256> Entries{};
};

// The palette as the picture formats take it, entry 0 the black of runs.
TRgbPalette RgbPalette(const TBamPalette& palette);

// The header from the start of the file, then the palette it points to.
void ReadBamHeader(TCheckedFile& file, TBamHeader& header, TBamPalette& palette);
// Its two halves, for a reader that wants to know how far it got.
TBamHeader ReadHeaderRecord(TCheckedFile& file);
TBamPalette ReadPalette(TCheckedFile& file, const TBamHeader& header);
TBamFrameEntry ReadFrameEntry(TCheckedFile& file, const TBamHeader& header, unsigned frameNumber);
// Resizes the buffer to the frame and fills every pixel, and each pixel's
// palette index when the buffer keeps them.
void DecodeFrame(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette, TPixelBuffer& buffer);

// Row y of a frame: its pixels (blue, green, red) and their palette indices.
using TFrameRow = std::function<void(std::uint32_t y, const std::uint8_t* pixels, const std::uint8_t* indices)>;

// As DecodeFrame, with the same checks and failures, but a row at a time into
// memory of one row, each handed to `row`, if there is one: a frame of any
// size is read or shown from a bounded amount of memory.
void DecodeFrameByRows(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette,
                       const TFrameRow& row);
