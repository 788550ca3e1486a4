#include "BamFile.h"

#include "Failures.h"
#include "FileServices.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::uint64_t MostBufferBytes = 2'147'483'647;

// From this size on, a frame's page faults cost more than decoding it.
constexpr std::size_t LargeBufferBytes = 8 << 20;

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

// A run's pixels are black: all their bytes are 0.
TPixel* BlackRun(TPixel* out, TPixel* end, std::uint8_t length)
{
    const std::size_t run = std::min<std::size_t>(std::size_t{length} + 1, static_cast<std::size_t>(end - out));
    std::memset(out, 0, run * sizeof(TPixel));
    return out + run;
}

// A byte other than 0 is one pixel of that palette entry. A 0 starts a run:
// the byte after it, n, leaves the next n + 1 pixels black. A run reaching
// past the last pixel simply ends the frame. Decodes the codes that lie
// whole in the block and returns how many bytes they took.
std::size_t DecodeBlock(std::span<const std::uint8_t> block, const TBamPalette& palette, TPixel*& out,
                        TPixel* const end)
{
    const std::uint8_t* in = block.data();
    const std::uint8_t* const blockEnd = in + block.size();
    TPixel* next = out;
    while (next < end && in < blockEnd) {
        if (in[0] != 0) {
            *next++ = palette.Entries[in[0]];
            in += 1;
        } else if (in + 1 < blockEnd) {
            next = BlackRun(next, end, in[1]);
            in += 2;
        } else {
            break;
        }
    }
    out = next;
    return static_cast<std::size_t>(in - block.data());
}

void DecodeRuns(TCheckedFile& file, const TBamPalette& palette, TPixel* out, TPixel* const end)
{
    while (out < end) {
        const std::size_t used = DecodeBlock(file.ReadAhead(), palette, out, end);
        file.Consume(used);
        if (used == 0) {  // a run's 0 is the last byte read ahead; its length follows
            file.ReadByte();
            out = BlackRun(out, end, file.ReadByte());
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
        if (count * sizeof(TPixel) >= LargeBufferBytes) FileServices::PreferLargePages(pixels_.get(), count * sizeof(TPixel));
    }
    width_ = width;
    height_ = height;
}

void ReadBamHeader(TCheckedFile& file, TBamHeader& header, TBamPalette& palette)
{
    header = ReadHeaderRecord(file);
    palette = ReadPalette(file, header);
}

TBamHeader ReadHeaderRecord(TCheckedFile& file)
{
    std::uint8_t bytes[24];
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
        palette.Entries[i] = TPixel{entries[4 * i], entries[4 * i + 1], entries[4 * i + 2]};
    return palette;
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
    DecodeRuns(file, palette, buffer.Pixels(), buffer.Pixels() + buffer.Count());
}
