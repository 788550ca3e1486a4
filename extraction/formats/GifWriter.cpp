#include "GifWriter.h"

#include "Durations.h"
#include "Failures.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::uint8_t MinimumCodeSize = 8;  // 256 colours
constexpr unsigned ClearCode = 1u << MinimumCodeSize;
constexpr unsigned EndCode = ClearCode + 1;
constexpr unsigned MostCodes = 4096;       // codes of 12 bits
constexpr std::uint32_t MostSide = 65535;  // sides count in 16 bits

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Codes packed from the lowest bit up, in sub-blocks of at most 255 bytes.
class TCodeWriter {
public:
    explicit TCodeWriter(TBufferedOutput& out) : out_(out) {}
    void Put(unsigned code, unsigned size)
    {
        bits_ |= std::uint32_t{code} << count_;
        for (count_ += size; count_ >= 8; count_ -= 8, bits_ >>= 8) Byte(static_cast<std::uint8_t>(bits_));
    }
    void Finish()
    {
        if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_));
        if (!block_.empty()) Flush();
        out_.Bytes().push_back(0);  // the block terminator
    }

private:
    void Byte(std::uint8_t byte)
    {
        block_.push_back(byte);
        if (block_.size() == 255) Flush();
    }
    void Flush()
    {
        out_.Bytes().push_back(static_cast<std::uint8_t>(block_.size()));
        out_.Bytes().insert(out_.Bytes().end(), block_.begin(), block_.end());
        block_.clear();
        out_.Spill();
    }
    TBufferedOutput& out_;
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

// The rectangle of the frame on its canvas, each pixel a block of scale x
// scale, LZW-coded as an image's data, a row of it composed at a time.
void PutImageData(TBufferedOutput& out, const TCanvasFrame& frame, const TRectangle& place, std::uint32_t scale)
{
    TScaledRows rows(frame, place, scale);
    const std::uint32_t width = place.Width * scale;
    out.Bytes().push_back(MinimumCodeSize);
    TCodeWriter codes(out);
    TStringTable table;
    unsigned size = MinimumCodeSize + 1, last = EndCode;  // the last code given out
    codes.Put(ClearCode, size);
    int current = -1;
    for (std::uint32_t y = 0; y < place.Height * scale; ++y) {
        const std::uint8_t* row = rows.Row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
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

// Whether a pixel painted in `frame` is see-through in `next`: then it
// cannot be drawn over, and the frame must be taken off the screen.
bool TurnsSeeThrough(const TCanvasFrame& frame, const TCanvasFrame& next)
{
    const TRectangle& place = frame.Place;
    for (std::uint32_t y = place.Y; !place.Empty() && y < place.Bottom(); ++y) {
        const std::uint8_t* row = frame.Indices + std::size_t{y - place.Y} * place.Width;
        const std::uint8_t* nextRow = next.Place == place ? next.Indices + (row - frame.Indices) : nullptr;
        for (std::uint32_t i = 0; i < place.Width; ++i)
            if (row[i] != 0 && (nextRow ? nextRow[i] : next.At(place.X + i, y)) == 0) return true;
    }
    return false;
}

}

TGifWriter::TGifWriter(const TAnimationCanvas& canvas, TByteOutput& out) : canvas_(canvas), out_(out)
{
    const TRectangle screen = canvas.Scaled({0, 0, canvas.Width, canvas.Height});
    if (std::max(screen.Width, screen.Height) > MostSide)
        throw Exception("the animation's canvas scaled " + std::to_string(canvas.Scale) + " times would be " +
                        std::to_string(screen.Width) + " x " + std::to_string(screen.Height) +
                        " pixels, and a GIF's sides end at " + std::to_string(MostSide));
    std::vector<std::uint8_t>& bytes = out_.Bytes();
    bytes.insert(bytes.end(), {'G', 'I', 'F', '8', '9', 'a'});
    Put16(bytes, screen.Width);
    Put16(bytes, screen.Height);
    bytes.push_back(0xF7);  // a global colour table of 256 entries, 8 bits a primary
    bytes.push_back(0);     // the background colour: index 0
    bytes.push_back(0);     // no aspect ratio
    for (const TRgb& colour : canvas.Colours) bytes.insert(bytes.end(), colour.begin(), colour.end());
    // Loop forever.
    const char* netscape = "NETSCAPE2.0";
    bytes.insert(bytes.end(), {0x21, 0xFF, 11});
    bytes.insert(bytes.end(), netscape, netscape + 11);
    bytes.insert(bytes.end(), {3, 1, 0, 0, 0});
}

std::uint16_t TGifWriter::Hundredths(std::uint32_t ticks)
{
    const std::uint64_t delay = Duration(elapsedTicks_, elapsedTicks_ + ticks, canvas_.TicksPerSecond, 100);
    elapsedTicks_ += ticks;
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(delay, 65535));
}

void TGifWriter::Add(const TCanvasFrame& frame, std::uint32_t ticks)
{
    if (any_)
        Write(frame);
    else
        first_.Keep(frame);
    any_ = true;
    pending_.Keep(frame);
    pendingDelay_ = Hundredths(ticks);
}

void TGifWriter::Finish()
{
    if (any_) Write(first_.View());  // the first frame comes next, as the animation loops
    out_.Bytes().push_back(0x3B);
    out_.Flush();
}

// Writes the pending frame, knowing the next. Opaque, a frame is drawn over
// the one before: only what changed is sent. See-through, a pixel that turns
// see-through cannot be drawn; then the frame before is taken off the screen
// (disposed to the background, the see-through index) once shown, and the
// next one drawn on a clear screen. Either way what is shown is exactly the
// canvas.
void TGifWriter::Write(const TCanvasFrame& next)
{
    const TCanvasFrame pending = pending_.View(), shown = shown_.View();
    const bool transparent = canvas_.TransparentIndex0;
    TRectangle place = RectangleToSend(showing_ ? &shown : nullptr, pending, canvas_, transparent);
    const bool clearAfter = transparent && TurnsSeeThrough(pending, next);
    // The disposal clears the frame's rectangle: it must hold all that is painted.
    if (clearAfter) place = Union(place, PaintedRectangle(pending));
    place = AtLeastOnePixel(place);

    std::vector<std::uint8_t>& bytes = out_.Bytes();
    // Graphic control extension: disposal 1 (left) or 2 (cleared), the delay, index 0 see-through.
    const std::uint8_t disposal = clearAfter ? 2 : 1;
    bytes.insert(bytes.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(disposal << 2 | (transparent ? 1 : 0))});
    Put16(bytes, pendingDelay_);
    bytes.insert(bytes.end(), {0, 0});
    // Image descriptor: its place, no colour table of its own, not interlaced.
    bytes.push_back(0x2C);
    const TRectangle scaled = canvas_.Scaled(place);
    Put16(bytes, scaled.X);
    Put16(bytes, scaled.Y);
    Put16(bytes, scaled.Width);
    Put16(bytes, scaled.Height);
    bytes.push_back(0);
    PutImageData(out_, pending, place, canvas_.Scale);
    out_.Spill();
    showing_ = !clearAfter;
    if (showing_) std::swap(shown_, pending_);  // the pending frame's memory serves the next
}
