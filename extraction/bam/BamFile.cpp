/*
 * Reads the animation file's fixed-size records into structs, and turns the palette into the
 * colour order the picture formats take. The header comes first, since its offsets say where the
 * palette and the frame entries lie. Each record is read whole into a local array and its
 * little-endian fields picked out by position.
 */
#include "BamFile.h"

#include "Failures.h"
#include "formats/LittleEndian.h"

#include <algorithm>

TRgbPalette RgbPalette(const TBamPalette& palette)
{
    TRgbPalette colours{};  // entry 0 stays black: no palette pixel uses it
    for (std::size_t i = 1; i < colours.size(); ++i) {
        const auto& entry = palette.Entries[i];  // blue, green, red
        colours[i] = {entry[2], entry[1], entry[0]};
    }
    return colours;
}

void ReadBamHeader(TCheckedFile& file, TBamHeader& header, TBamPalette& palette)
{
    header = ReadHeaderRecord(file);
    palette = ReadPalette(file, header);
}

TBamHeader ReadHeaderRecord(TCheckedFile& file)
{
    std::uint8_t bytes[24];
    // Reads from where the file stands, without a seek, so the caller must hand it over at its
    // start.
    file.Read(bytes, sizeof bytes);
    TBamHeader header;
    header.FrameCount = LittleEndian16(bytes + 8);
    header.FrameEntriesOffset = LittleEndian32(bytes + 12);
    header.PaletteOffset = LittleEndian32(bytes + 16);
    return header;
}

TBamPalette ReadPalette(TCheckedFile& file, const TBamHeader& header)
{
    std::uint8_t entries[256 * 4];
    file.Seek(FilePosition(header.PaletteOffset));
    file.Read(entries, sizeof entries);
    // The fourth byte of each entry is not used.
    TBamPalette palette;
    for (std::size_t i = 0; i < palette.Entries.size(); ++i)
        palette.Entries[i] = {entries[4 * i], entries[4 * i + 1], entries[4 * i + 2], 0};
    return palette;
}

// Frames count from 1: the entry of frame 3 starts 24 bytes past FrameEntriesOffset.
TBamFrameEntry ReadFrameEntry(TCheckedFile& file, const TBamHeader& header, unsigned frameNumber)
{
    // Wraps around in 32 bits, as the format's offsets do.
    const std::uint32_t position = header.FrameEntriesOffset + 12u * (frameNumber - 1u);
    std::uint8_t bytes[12];
    file.Seek(FilePosition(position));
    file.Read(bytes, sizeof bytes);
    TBamFrameEntry entry;
    entry.Width = LittleEndian16(bytes);
    entry.Height = LittleEndian16(bytes + 2);
    // Bytes 4 to 7 of the entry are read but not kept.
    entry.DataOffset = LittleEndian32(bytes + 8);
    return entry;
}
