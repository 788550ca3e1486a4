#include "AnimatedPngWriter.h"

#include "Deflate.h"
#include "PngChunks.h"

#include <algorithm>

namespace {

// A frame's compressed image data as chunks: IDAT for the default image,
// then fdAT, each of those with its sequence number.
class TImageDataChunks : public TByteOutput {
public:
    static constexpr std::size_t Most = 1024 * 1024;

    TImageDataChunks(TBufferedOutput& out, std::uint32_t* sequence) : out_(out), sequence_(sequence) {}
    void Write(std::span<const std::uint8_t> bytes) override
    {
        while (!bytes.empty()) {
            const std::size_t part = std::min(bytes.size(), Most - data_.size());
            data_.insert(data_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(part));
            bytes = bytes.subspan(part);
            if (data_.size() == Most) Flush();
        }
    }
    void Flush()
    {
        if (data_.empty()) return;
        if (sequence_ == nullptr) {
            PutChunk(out_.Bytes(), "IDAT", data_);
        } else {
            std::vector<std::uint8_t> numbered;
            numbered.reserve(4 + data_.size());
            PutBigEndian32(numbered, (*sequence_)++);
            numbered.insert(numbered.end(), data_.begin(), data_.end());
            PutChunk(out_.Bytes(), "fdAT", numbered);
        }
        data_.clear();
        out_.Spill();
    }

private:
    TBufferedOutput& out_;
    std::uint32_t* sequence_;  // null for IDAT
    std::vector<std::uint8_t> data_;
};

}

TAnimatedPngWriter::TAnimatedPngWriter(const TAnimationCanvas& canvas, TByteOutput& out) : canvas_(canvas), out_(out)
{
    const TRectangle screen = canvas.Scaled({0, 0, canvas.Width, canvas.Height});
    PutPngHeader(out_.Bytes(), screen.Width, screen.Height, FirstColours(canvas.Colours, 256),
                 canvas.TransparentIndex0);
    std::vector<std::uint8_t> animation;
    PutBigEndian32(animation, canvas.FrameCount);
    PutBigEndian32(animation, 0);  // played forever
    PutChunk(out_.Bytes(), "acTL", animation);
}

void TAnimatedPngWriter::Add(const TCanvasFrame& frame, std::uint32_t ticks)
{
    const TCanvasFrame previous = previous_.View();
    const TRectangle place = AtLeastOnePixel(RectangleToSend(any_ ? &previous : nullptr, frame, canvas_, false));

    // fcTL: its place, shown ticks / ticks a second, left as it is after
    // (dispose none), its pixels replacing those under it, see-through ones
    // too (blend source).
    std::vector<std::uint8_t> control;
    PutBigEndian32(control, sequence_++);
    const TRectangle scaled = canvas_.Scaled(place);
    for (const std::uint32_t value : {scaled.Width, scaled.Height, scaled.X, scaled.Y}) PutBigEndian32(control, value);
    const auto delay = static_cast<std::uint16_t>(std::min<std::uint32_t>(ticks, 65535));
    const auto unit = static_cast<std::uint16_t>(canvas_.TicksPerSecond);
    control.insert(control.end(), {static_cast<std::uint8_t>(delay >> 8), static_cast<std::uint8_t>(delay),
                                   static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit), 0, 0});
    PutChunk(out_.Bytes(), "fcTL", control);

    TImageDataChunks chunks(out_, any_ ? &sequence_ : nullptr);
    TDeflateStream deflate(chunks);
    TScaledRows rows(frame, place, canvas_.Scale);
    DeflateScanlines(
        deflate, scaled.Width, scaled.Height,
        [&](std::uint32_t y, std::uint8_t* to) { std::copy_n(rows.Row(y), scaled.Width, to); }, rows_);
    chunks.Flush();
    previous_.Keep(frame);
    any_ = true;
}

void TAnimatedPngWriter::Finish()
{
    PutChunk(out_.Bytes(), "IEND", {});
    out_.Flush();
}
