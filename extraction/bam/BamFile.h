// The animation file's records: a 24-byte header, a 256-entry palette, a
// table of 12-byte frame entries; each frame's run-length coded pixels are
// FrameDecoder's. Only the fields below are read; no signature or version is
// tested.
#pragma once

#include "formats/Palette.h"
#include "formats/PixelBuffer.h"
#include "system/CheckedFile.h"

#include <array>
#include <cstdint>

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

// An offset of the file as the file services take a position: a signed
// 32-bit number, so that one of 2^31 or more arrives there negative and is
// refused, as the format's own readers refuse it.
inline std::int32_t FilePosition(std::uint32_t offset) { return static_cast<std::int32_t>(offset); }
