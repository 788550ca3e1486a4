// The one footing of the animated picture writers: each takes the canvas
// first (its size, its colours, see-through or not), then the frames in
// order, each with its duration, and writes its bytes as it goes. A frame is
// handed over as it lies on the canvas, not as the canvas: memory holds a
// few frames and a row of the canvas, never the canvas or the picture.
#pragma once

#include "ByteOutput.h"
#include "Palette.h"
#include "Rectangle.h"

#include <cstdint>
#include <vector>

struct TAnimationCanvas {
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    TRgbPalette Colours{};
    bool TransparentIndex0 = false;
    unsigned FrameCount = 1;
    std::uint32_t TicksPerSecond{};  // the unit of the frames' durations: the product's rate, which the caller gives
    // Each pixel a block of Scale x Scale in the picture. Width, Height and
    // every frame's place stay in the canvas's own pixels.
    std::uint32_t Scale = 1;

    TRectangle Scaled(const TRectangle& place) const
    {
        return {place.X * Scale, place.Y * Scale, place.Width * Scale, place.Height * Scale};
    }
};

// A frame on the canvas: its indices fill Place, Place.Width a row, the top
// row first; every pixel outside it is index 0. Only looked at, not held.
struct TCanvasFrame {
    TRectangle Place;
    const std::uint8_t* Indices = nullptr;

    std::uint8_t At(std::uint32_t x, std::uint32_t y) const
    {
        return Place.HasRow(y) && x - Place.X < Place.Width
                   ? Indices[std::size_t{y - Place.Y} * Place.Width + x - Place.X]
                   : 0;
    }
    // Canvas row y from x on, `width` pixels of it.
    void CopyRow(std::uint32_t y, std::uint32_t x, std::uint32_t width, std::uint8_t* row) const;
};

// The rows of a rectangle of a frame on the canvas, each pixel a block of
// scale x scale: a row of the canvas at a time is held, not the rectangle.
class TScaledRows {
public:
    TScaledRows(const TCanvasFrame& frame, const TRectangle& place, std::uint32_t scale);
    // Row y of the scaled rectangle, from its top: place.Width * scale
    // indices, valid until the next call.
    const std::uint8_t* Row(std::uint32_t y);

private:
    const TCanvasFrame& frame_;
    TRectangle place_;
    std::uint32_t scale_;
    std::uint32_t made_ = UINT32_MAX;  // the canvas row the rows hold
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> scaled_;
};

// A copy of a frame, for a writer that needs it after the next one comes.
class TKeptFrame {
public:
    void Keep(const TCanvasFrame& frame);
    TCanvasFrame View() const { return {place_, indices_.data()}; }

private:
    TRectangle place_;
    std::vector<std::uint8_t> indices_;
};

// The smallest rectangle holding every pixel where the two differ; empty
// when none does. Costs a look at each pixel of the two places, not of the canvas.
TRectangle ChangedRectangle(const TCanvasFrame& before, const TCanvasFrame& after);
// The smallest rectangle holding every pixel other than index 0.
TRectangle PaintedRectangle(const TCanvasFrame& frame);

// What a frame must send to turn what is shown into it: the rectangle that
// changed from `shown`; with nothing shown, the whole canvas or, where a
// cleared canvas is see-through already, only what is painted. Empty when
// nothing changed.
TRectangle RectangleToSend(const TCanvasFrame* shown, const TCanvasFrame& frame, const TAnimationCanvas& canvas,
                           bool clearedIsSeeThrough);

// A frame sends one pixel at least: where nothing changed, one pixel, as it was.
inline TRectangle AtLeastOnePixel(const TRectangle& place) { return place.Width == 0 ? TRectangle{0, 0, 1, 1} : place; }

class TAnimationWriter {
public:
    virtual ~TAnimationWriter() = default;
    // The frames in order, each shown for `ticks` of the canvas's unit.
    virtual void Add(const TCanvasFrame& frame, std::uint32_t ticks) = 0;
    // After the last frame; the animation loops forever.
    virtual void Finish() = 0;
};
