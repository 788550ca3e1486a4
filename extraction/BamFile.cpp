#include "BamFile.h"

#include "Failures.h"
#include "LittleEndian.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint64_t MostBufferBytes = 2'147'483'647;

// A zero byte and its count byte yield at most 256 pixels, any other byte one.
constexpr std::uint64_t MostPixelsPerByte = 128;

// Positions go to the file services as signed 32-bit numbers, so one of 2^31
// or more arrives there negative and is refused.
std::int32_t FilePosition(std::uint32_t offset) { return static_cast<std::int32_t>(offset); }

void RequireBufferInRange(std::uint64_t pixelCount)
{
    if (pixelCount * sizeof(TPixel) > MostBufferBytes) throw ERangeError();
}

// Spares the allocation of a huge frame whose data the file plainly cannot
// hold; decoding it would end with the same code.
void RequireDataForFrame(const TCheckedFile& file, std::uint32_t dataOffset, std::uint64_t pixelCount)
{
    const std::int64_t available = std::max<std::int64_t>(file.Size() - dataOffset, 0);
    if (static_cast<std::uint64_t>(available) * MostPixelsPerByte < pixelCount)
        throw EInOutError(IoCode::ReadBeyondEnd);
}

// Even an empty frame holds one code, and it is read.
void SkipEmptyFrame(TCheckedFile& file)
{
    if (file.ReadByte() == 0) file.ReadByte();
}

// A byte other than 0 is one pixel of that palette entry. A 0 starts a run:
// the byte after it, n, leaves the next n + 1 pixels black. A run reaching
// past the last pixel simply ends the frame.
void DecodeRuns(TCheckedFile& file, const TBamPalette& palette, TPixel* pixels, std::size_t count)
{
    std::size_t p = 0;
    while (p < count) {
        const std::uint8_t code = file.ReadByte();
        if (code != 0) {
            pixels[p++] = palette.Entries[code];
        } else {
            const std::size_t run = std::min(std::size_t{file.ReadByte()} + 1, count - p);
            std::fill_n(pixels + p, run, TPixel{0, 0, 0});
            p += run;
        }
    }
}

}

void TPixelBuffer::Resize(std::uint16_t width, std::uint16_t height)
{
    RequireBufferInRange(std::uint64_t{width} * height);
    const std::size_t count = std::size_t{width} * height;
    if (count > capacity_) {
        pixels_.reset();
        capacity_ = 0;
        try {
            pixels_.reset(new TPixel[count]);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        capacity_ = count;
    }
    width_ = width;
    height_ = height;
}

void ReadBamHeader(TCheckedFile& file, TBamHeader& header, TBamPalette& palette)
{
    std::uint8_t bytes[24];
    file.Read(bytes, sizeof bytes);
    header.FrameCount = LittleEndian16(bytes + 8);
    header.FrameEntriesOffset = LittleEndian32(bytes + 12);
    header.PaletteOffset = LittleEndian32(bytes + 16);

    std::uint8_t entries[256 * 4];
    file.Seek(FilePosition(header.PaletteOffset));
    file.Read(entries, sizeof entries);
    // The fourth byte of each entry is not used.
    for (std::size_t i = 0; i < palette.Entries.size(); ++i)
        palette.Entries[i] = TPixel{entries[4 * i], entries[4 * i + 1], entries[4 * i + 2]};
}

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
    entry.DataOffset = LittleEndian32(bytes + 8);
    return entry;
}

// Every pixel is written by the decoding, so the buffer is not cleared first.
void DecodeFrame(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette,
                 TPixelBuffer& buffer)
{
    const std::uint64_t count = std::uint64_t{entry.Width} * entry.Height;
    RequireBufferInRange(count);
    file.Seek(FilePosition(entry.DataOffset));
    if (count == 0) {
        buffer.Resize(entry.Width, entry.Height);
        SkipEmptyFrame(file);
        return;
    }
    RequireDataForFrame(file, entry.DataOffset, count);
    buffer.Resize(entry.Width, entry.Height);
    DecodeRuns(file, palette, buffer.Pixels(), buffer.Count());
}
