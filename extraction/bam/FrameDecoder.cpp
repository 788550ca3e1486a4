#include "FrameDecoder.h"

#include "Failures.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

// From this size on, a frame's data is checked against the file's size
// before its buffer is allocated.
constexpr std::uint64_t CheckedFrameBytes = 8 << 20;

// A zero byte and its count byte yield at most 256 pixels, any other byte one.
constexpr std::uint64_t MostPixelsPerByte = 128;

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

// A frame's codes, row by row. A byte other than 0 is one pixel of that
// palette entry. A 0 starts a run: the byte after it, n, leaves the next
// n + 1 pixels black, going on into the rows below; a run reaching past the
// last pixel simply ends the frame, and nothing more is read.
class TRowDecoder {
public:
    TRowDecoder(TCheckedFile& file, const TBamPalette& palette) : file_(file), palette_(palette) {}

    // Fills `width` pixels of 3 bytes at out, and their palette indices, if
    // asked for, with 0 for a run's.
    void DecodeRow(std::uint8_t* out, std::uint8_t* indices, std::size_t width)
    {
        const std::uint8_t after = out[3 * width];  // the last pixel's 4-byte store reaches it
        for (std::size_t done = 0; done < width;) {
            std::uint8_t* const indicesHere = indices != nullptr ? indices + done : nullptr;
            done += runLeft_ > 0 ? BlackRun(out + 3 * done, indicesHere, width - done)
                                 : PaletteStretch(out + 3 * done, indicesHere, width - done);
        }
        out[3 * width] = after;
    }

private:
    // Palette pixels up to the next 0, which starts a run; returns how many.
    std::size_t PaletteStretch(std::uint8_t* out, std::uint8_t* indices, std::size_t most)
    {
        const std::span<const std::uint8_t> codes = file_.ReadAhead();
        const std::size_t available = std::min(most, codes.size());
        std::size_t n = 0;
        for (; n < available && codes[n] != 0; ++n) std::memcpy(out + 3 * n, palette_.Entries[codes[n]].data(), 4);
        if (indices != nullptr) std::memcpy(indices, codes.data(), n);
        file_.Consume(n);
        if (n < available) {  // codes[n] is a run's 0
            file_.Consume(1);
            runLeft_ = std::size_t{file_.ReadByte()} + 1;
        }
        return n;
    }

    std::size_t BlackRun(std::uint8_t* out, std::uint8_t* indices, std::size_t most)
    {
        const std::size_t n = std::min(runLeft_, most);
        // A short run is cleared as ShortRun pixels at once, which spares a
        // call and an unforeseeable branch; the pixels past its end are
        // written again by the codes that follow.
        static constexpr std::uint8_t Black[3 * ShortRun] = {};
        if (n <= ShortRun && most >= ShortRun)
            std::memcpy(out, Black, sizeof Black);
        else
            std::memset(out, 0, 3 * n);
        if (indices != nullptr) std::memset(indices, 0, n);
        runLeft_ -= n;
        return n;
    }

    static constexpr std::size_t ShortRun = 16;

    TCheckedFile& file_;
    const TBamPalette& palette_;
    std::size_t runLeft_ = 0;  // black pixels of the last run still to place
};

// The checks every decoding makes before it holds any memory, in this order;
// then the file is at the frame's data. Returns its pixel count.
std::uint64_t StartFrame(TCheckedFile& file, const TBamFrameEntry& entry)
{
    const std::uint64_t count = std::uint64_t{entry.Width} * entry.Height;
    TPixelBuffer::RequireInRange(count);
    // A sprite's codes rarely outnumber its pixels.
    file.Seek(FilePosition(entry.DataOffset), count);
    if (count * sizeof(TPixel) >= CheckedFrameBytes) RequireDataForFrame(file, entry.DataOffset, count);
    return count;
}

}

// Every pixel is written by the decoding, so the buffer is not cleared first.
void DecodeFrame(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette, TPixelBuffer& buffer)
{
    const std::uint64_t count = StartFrame(file, entry);
    buffer.Resize(entry.Width, entry.Height);
    if (count == 0) return SkipEmptyFrame(file);
    TRowDecoder decoder(file, palette);
    for (std::size_t row = 0; row < entry.Height; ++row)
        decoder.DecodeRow(buffer.Row(row), buffer.IndexRow(row), entry.Width);
}

void DecodeFrameByRows(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette,
                       const TFrameRow& row)
{
    if (StartFrame(file, entry) == 0) return SkipEmptyFrame(file);
    // One byte more: the last pixel's 4-byte store reaches it.
    std::vector<std::uint8_t> pixels(3u * entry.Width + 1), indices(row ? entry.Width : 0);
    TRowDecoder decoder(file, palette);
    for (std::uint32_t y = 0; y < entry.Height; ++y) {
        decoder.DecodeRow(pixels.data(), row ? indices.data() : nullptr, entry.Width);
        if (row) row(y, pixels.data(), indices.data());
    }
}
