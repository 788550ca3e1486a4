#include "GifWriter.h"

#include <array>

namespace {

constexpr std::uint8_t MinimumCodeSize = 8;  // 256 colours
constexpr unsigned ClearCode = 1u << MinimumCodeSize;
constexpr unsigned EndCode = ClearCode + 1;
constexpr unsigned MostCodes = 4096;  // codes of 12 bits

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Codes packed from the lowest bit up, in sub-blocks of at most 255 bytes.
class TCodeWriter {
public:
    explicit TCodeWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(unsigned code, unsigned size)
    {
        bits_ |= std::uint32_t{code} << count_;
        for (count_ += size; count_ >= 8; count_ -= 8, bits_ >>= 8) Byte(static_cast<std::uint8_t>(bits_));
    }
    void Finish()
    {
        if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_));
        if (!block_.empty()) Flush();
        out_.push_back(0);  // the block terminator
    }

private:
    void Byte(std::uint8_t byte)
    {
        block_.push_back(byte);
        if (block_.size() == 255) Flush();
    }
    void Flush()
    {
        out_.push_back(static_cast<std::uint8_t>(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }
    std::vector<std::uint8_t>& out_;
    std::vector<std::uint8_t> block_;
    std::uint32_t bits_ = 0;
    unsigned count_ = 0;
};

// The strings seen so far: a code and a next index lead to the longer
// string's code. Open addressing over (code, index), cleared with the table.
class TStringTable {
public:
    TStringTable() : keys_(Size), codes_(Size) {}
    void Clear() { std::fill(keys_.begin(), keys_.end(), 0u); }
    // The slot of (prefix, index): its code, or where it goes.
    std::size_t Slot(unsigned prefix, std::uint8_t index) const
    {
        const std::uint32_t key = (prefix << 8 | index) + 1;
        std::size_t slot = (key * 2654435761u) >> (32 - Bits);
        while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (Size - 1);
        return slot;
    }
    bool Has(std::size_t slot) const { return keys_[slot] != 0; }
    unsigned Code(std::size_t slot) const { return codes_[slot]; }
    void Add(std::size_t slot, unsigned prefix, std::uint8_t index, unsigned code)
    {
        keys_[slot] = (prefix << 8 | index) + 1;
        codes_[slot] = static_cast<std::uint16_t>(code);
    }

private:
    static constexpr unsigned Bits = 13;  // twice the codes, so that searches stay short
    static constexpr std::size_t Size = std::size_t{1} << Bits;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint16_t> codes_;
};

// The rectangle's indices, LZW-coded as an image's data.
void PutImageData(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& canvas, std::uint32_t width,
                  const TRectangle& place)
{
    out.push_back(MinimumCodeSize);
    TCodeWriter codes(out);
    TStringTable table;
    unsigned size = MinimumCodeSize + 1, last = EndCode;  // the last code given out
    codes.Put(ClearCode, size);
    int current = -1;
    for (std::uint32_t y = place.Y; y < place.Y + place.Height; ++y) {
        const std::uint8_t* row = canvas.data() + std::size_t{y} * width + place.X;
        for (std::uint32_t x = 0; x < place.Width; ++x) {
            const std::uint8_t index = row[x];
            if (current < 0) {
                current = index;
                continue;
            }
            const std::size_t slot = table.Slot(static_cast<unsigned>(current), index);
            if (table.Has(slot)) {
                current = static_cast<int>(table.Code(slot));
                continue;
            }
            codes.Put(static_cast<unsigned>(current), size);
            table.Add(slot, static_cast<unsigned>(current), index, ++last);
            // A decoder, one string behind, widens its codes at the same point.
            if (last >= (1u << size) && size < 12) ++size;
            if (last == MostCodes - 1) {
                codes.Put(ClearCode, size);
                table.Clear();
                size = MinimumCodeSize + 1;
                last = EndCode;
            }
            current = index;
        }
    }
    codes.Put(static_cast<unsigned>(current), size);
    // The decoder adds a string for the last code before it reads the end.
    if (last + 1 >= (1u << size) && size < 12) ++size;
    codes.Put(EndCode, size);
    codes.Finish();
}

}

std::uint16_t GifDelay(unsigned frame, unsigned fps)
{
    // round(100 k / fps), halves rounded up, in whole numbers.
    const auto rounded = [fps](unsigned k) { return (200 * k + fps) / (2 * fps); };
    return static_cast<std::uint16_t>(rounded(frame + 1) - rounded(frame));
}

TGifWriter::TGifWriter(std::uint32_t width, std::uint32_t height, const TBamPalette& palette, bool transparentRuns)
    : width_(width), height_(height), transparent_(transparentRuns)
{
    const std::array<std::uint8_t, 6> signature{'G', 'I', 'F', '8', '9', 'a'};
    bytes_.assign(signature.begin(), signature.end());
    Put16(bytes_, width);
    Put16(bytes_, height);
    bytes_.push_back(0xF7);  // a global colour table of 256 entries, 8 bits a primary
    bytes_.push_back(0);     // the background colour: index 0
    bytes_.push_back(0);     // no aspect ratio
    for (unsigned i = 0; i < 256; ++i) {
        const auto& entry = palette.Entries[i];  // blue, green, red; entry 0 is the runs' black
        bytes_.insert(bytes_.end(), {i == 0 ? std::uint8_t{0} : entry[2], i == 0 ? std::uint8_t{0} : entry[1],
                                     i == 0 ? std::uint8_t{0} : entry[0]});
    }
    // Loop forever.
    const char* netscape = "NETSCAPE2.0";
    bytes_.insert(bytes_.end(), {0x21, 0xFF, 11});
    bytes_.insert(bytes_.end(), netscape, netscape + 11);
    bytes_.insert(bytes_.end(), {3, 1, 0, 0, 0});
}

void TGifWriter::Add(const std::vector<std::uint8_t>& canvas, std::uint16_t delay)
{
    if (any_)
        Write(&canvas);
    else
        first_ = canvas;
    any_ = true;
    pending_ = canvas;
    pendingDelay_ = delay;
}

std::vector<std::uint8_t> TGifWriter::Finish()
{
    Write(&first_);  // the first frame comes next, as the animation loops
    bytes_.push_back(0x3B);
    return std::move(bytes_);
}

// Writes the pending frame, knowing the next. Opaque, a frame is drawn over
// the one before: only what changed is sent. See-through, a pixel that turns
// see-through cannot be drawn; then the frame before is taken off the screen
// (disposed to the background, the see-through index) once shown, and the
// next one drawn on a clear screen. Either way what is shown is exactly the
// canvas.
void TGifWriter::Write(const std::vector<std::uint8_t>* next)
{
    TRectangle place{0, 0, width_, height_};
    if (!shown_.empty())
        place = ChangedRectangle(shown_, pending_, width_);
    else if (transparent_)
        place = PaintedRectangle(pending_, width_);
    bool clearAfter = false;
    if (transparent_) {
        for (std::size_t i = 0; i < pending_.size() && !clearAfter; ++i)
            clearAfter = pending_[i] != 0 && (*next)[i] == 0;
        // The disposal clears the frame's rectangle: it must hold all that is painted.
        if (clearAfter) place = Union(place, PaintedRectangle(pending_, width_));
    }
    if (place.Width == 0) place = {0, 0, 1, 1};  // nothing changed: one pixel, as it was

    // Graphic control extension: disposal 1 (left) or 2 (cleared), the delay, index 0 see-through.
    const std::uint8_t disposal = clearAfter ? 2 : 1;
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(disposal << 2 | (transparent_ ? 1 : 0))});
    Put16(bytes_, pendingDelay_);
    bytes_.insert(bytes_.end(), {0, 0});
    // Image descriptor: its place, no colour table of its own, not interlaced.
    bytes_.push_back(0x2C);
    Put16(bytes_, place.X);
    Put16(bytes_, place.Y);
    Put16(bytes_, place.Width);
    Put16(bytes_, place.Height);
    bytes_.push_back(0);
    PutImageData(bytes_, pending_, width_, place);
    if (clearAfter)
        shown_.clear();
    else
        shown_ = pending_;
}
