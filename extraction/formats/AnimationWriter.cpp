/*
 * Works out which part of the canvas a frame has to send and supplies its pixels row by row,
 * enlarged if asked. The comparisons scan the rows from the top and gather the outermost marked
 * pixels into one rectangle. Throughout, a pixel outside a frame's place counts as index 0, so
 * frames of different places can be compared and cut without building the canvas.
 */
#include "AnimationWriter.h"

#include "Scaling.h"

#include <cstring>

void TCanvasFrame::CopyRow(std::uint32_t y, std::uint32_t x, std::uint32_t width, std::uint8_t* row) const
{
    // Clearing the row first gives index 0 to whatever the copy below leaves out.
    std::memset(row, 0, width);
    if (!Place.HasRow(y)) return;
    // The overlap of the wanted span and the frame. With a place at X 10, 5 wide, and 4 pixels
    // wanted from x 8, it is 10 to 12: two pixels, copied to row + 2.
    const std::uint32_t from = std::max(x, Place.X), to = std::min(x + width, Place.Right());
    if (from < to)
        std::memcpy(row + (from - x), Indices + std::size_t{y - Place.Y} * Place.Width + (from - Place.X), to - from);
}

TScaledRows::TScaledRows(const TCanvasFrame& frame, const TRectangle& place, std::uint32_t scale)
    : frame_(frame), place_(place), scale_(scale), row_(place.Width), scaled_(scale == 1 ? 0 : place.Width * scale)
{
}

const std::uint8_t* TScaledRows::Row(std::uint32_t y)
{
    const std::uint32_t canvasRow = place_.Y + y / scale_;
    // At scale 3, rows 0, 1 and 2 all come from the place's first canvas row, which is fetched and
    // enlarged once.
    if (canvasRow != made_) {
        frame_.CopyRow(canvasRow, place_.X, place_.Width, row_.data());
        if (scale_ > 1) ScaleRow<1>(row_.data(), place_.Width, scale_, scaled_.data());
        made_ = canvasRow;
    }
    return scale_ == 1 ? row_.data() : scaled_.data();
}

void TKeptFrame::Keep(const TCanvasFrame& frame)
{
    // An empty place is stored as the zero rectangle whatever its sides, so the count below is 0
    // and no pixel is read.
    place_ = frame.Place.Empty() ? TRectangle{} : frame.Place;
    indices_.assign(frame.Indices, frame.Indices + std::size_t{place_.Width} * place_.Height);
}

namespace {

// Grows a rectangle by one row's first and last marked pixel.
struct TBounds {
    void Add(std::uint32_t y, std::uint32_t first, std::uint32_t last)
    {
        if (!any) top = y, left = first, right = last;
        any = true;
        // Rows must be added from the top down: the latest one is taken as the bottom without
        // comparing.
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    TRectangle Rectangle() const
    {
        // Both edges are marked pixels themselves, hence the 1: columns 3 to 7 are 5 wide.
        return any ? TRectangle{left, top, right - left + 1, bottom - top + 1} : TRectangle{};
    }

    bool any = false;
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
};

// Of the pixels from..to (not included) where `marked` holds, the first and
// the last; searched from both ends, so that a row without any costs a look
// at each pixel once.
template <class TMarked>
void AddMarked(TBounds& bounds, std::uint32_t y, std::uint32_t from, std::uint32_t to, TMarked marked)
{
    std::uint32_t first = from;
    while (first < to && !marked(first)) ++first;
    if (first == to) return;
    // Needs no lower bound, as it stops at first at the latest, which is marked.
    std::uint32_t last = to - 1;
    while (!marked(last)) --last;
    bounds.Add(y, first, last);
}

}

TRectangle ChangedRectangle(const TCanvasFrame& before, const TCanvasFrame& after)
{
    // An empty place goes in as the zero rectangle, so that a position left in it has no say.
    const TRectangle both =
        Union(before.Place.Empty() ? TRectangle{} : before.Place, after.Place.Empty() ? TRectangle{} : after.Place);
    TBounds bounds;
    for (std::uint32_t y = both.Y; y < both.Bottom(); ++y) {
        if (before.Place == after.Place) {  // the usual case: row against row
            const std::size_t row = std::size_t{y - both.Y} * both.Width;
            const std::uint8_t *a = before.Indices + row, *b = after.Indices + row;
            AddMarked(bounds, y, both.X, both.Right(), [&](std::uint32_t x) { return a[x - both.X] != b[x - both.X]; });
        } else {
            // Where only one frame covers a pixel, the other reads as 0, so it counts as changed
            // only if its index is not 0.
            AddMarked(bounds, y, both.X, both.Right(),
                      [&](std::uint32_t x) { return before.At(x, y) != after.At(x, y); });
        }
    }
    return bounds.Rectangle();
}

TRectangle PaintedRectangle(const TCanvasFrame& frame)
{
    const TRectangle& place = frame.Place;
    TBounds bounds;
    for (std::uint32_t y = place.Y; !place.Empty() && y < place.Bottom(); ++y) {
        const std::uint8_t* row = frame.Indices + std::size_t{y - place.Y} * place.Width;
        AddMarked(bounds, y, place.X, place.Right(), [&](std::uint32_t x) { return row[x - place.X] != 0; });
    }
    return bounds.Rectangle();
}

TRectangle RectangleToSend(const TCanvasFrame* shown, const TCanvasFrame& frame, const TAnimationCanvas& canvas,
                           bool clearedIsSeeThrough)
{
    // An earlier frame decides before the flag is looked at, so clearedIsSeeThrough matters only
    // when nothing is shown yet.
    if (shown != nullptr) return ChangedRectangle(*shown, frame);
    if (clearedIsSeeThrough) return PaintedRectangle(frame);
    return {0, 0, canvas.Width, canvas.Height};
}
