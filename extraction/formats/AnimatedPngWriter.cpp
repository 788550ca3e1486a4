/*
 * Writes the picture as a stream: the constructor puts the header and animation control, each Add
 * a frame control followed by its compressed pixels, and Finish the end chunk. Add must get the
 * frames in order, as many as the canvas announced, because that count goes out before any of
 * them. The copy of the last frame and the running sequence number tie one Add to the next.
 */
#include "AnimatedPngWriter.h"

#include "Deflate.h"
#include "PngChunks.h"
#include "PngImageData.h"

#include <algorithm>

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
    // The first frame has nothing to differ from and covers the whole canvas, as the default image
    // must.
    const TRectangle place = AtLeastOnePixel(RectangleToSend(any_ ? &previous : nullptr, frame, canvas_, false));

    // fcTL: its place, shown ticks / ticks a second, left as it is after
    // (dispose none), its pixels replacing those under it, see-through ones
    // too (blend source).
    std::vector<std::uint8_t> control;
    // Frame controls and fdAT chunks share one count, while the first frame's IDAT has no number:
    // controls 0 and 1, then fdAT 2.
    PutBigEndian32(control, sequence_++);
    const TRectangle scaled = canvas_.Scaled(place);
    for (const std::uint32_t value : {scaled.Width, scaled.Height, scaled.X, scaled.Y}) PutBigEndian32(control, value);
    // The field has 16 bits, so 70000 ticks are written as 65535.
    const auto delay = static_cast<std::uint16_t>(std::min<std::uint32_t>(ticks, 65535));
    const auto unit = static_cast<std::uint16_t>(canvas_.TicksPerSecond);
    control.insert(control.end(), {static_cast<std::uint8_t>(delay >> 8), static_cast<std::uint8_t>(delay),
                                   static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit), 0, 0});
    PutChunk(out_.Bytes(), "fcTL", control);

    TImageDataChunks chunks(out_, data_, any_ ? &sequence_ : nullptr);
    deflate_.Begin(chunks);
    TScaledRows rows(frame, place, canvas_.Scale);
    DeflateScanlines(
        deflate_, scaled.Width, scaled.Height,
        [&](std::uint32_t y, std::uint8_t* to) { std::copy_n(rows.Row(y), scaled.Width, to); }, rows_);
    chunks.Flush();
    // Replaces the pixels that the view taken above points to, so it follows the comparison.
    previous_.Keep(frame);
    any_ = true;
}

void TAnimatedPngWriter::Finish()
{
    PutChunk(out_.Bytes(), "IEND", {});
    out_.Flush();
}
