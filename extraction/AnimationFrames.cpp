/*
 * Turns the frames of an animation file into equally large canvases of palette indices, and finds
 * rectangles on such canvases. The constructor goes through the frame entries once to learn the
 * largest width and height, which need not come from the same frame. Canvas then reads one entry
 * again, decodes its pixels and copies them row by row to the middle of the single shared canvas.
 * The rectangle functions hold no state; two of them share one search and differ only in the test
 * made on a pixel.
 */
#include "AnimationFrames.h"

#include "Failures.h"

#include <algorithm>
#include <cstring>

TAnimationFrames::TAnimationFrames(TCheckedFile& input) : input_(input)
{
    ReadBamHeader(input_, header_, palette_);
    for (unsigned n = 1; n <= header_.FrameCount; ++n) {
        const TBamFrameEntry entry = ReadFrameEntry(input_, header_, n);
        // Both sizes start at 1, so a file whose frames are all empty still gets a canvas of one
        // pixel, and the divisions by the width stay valid.
        width_ = std::max<std::uint32_t>(width_, entry.Width);
        height_ = std::max<std::uint32_t>(height_, entry.Height);
    }
    // The canvas is held as a frame is: within the same limit, of its own memory.
    TPixelBuffer::RequireInRange(std::uint64_t{width_} * height_);
    // Must come before the first decoding, because Canvas copies index rows and not colours.
    buffer_.KeepIndices();
    try {
        canvas_.assign(std::size_t{width_} * height_, 0);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

const std::vector<std::uint8_t>& TAnimationFrames::Canvas(unsigned frameNumber)
{
    // Clears what the previous frame left, as a smaller frame does not cover it.
    std::fill(canvas_.begin(), canvas_.end(), 0);
    if (frameNumber > header_.FrameCount) return canvas_;
    const TBamFrameEntry entry = ReadFrameEntry(input_, header_, frameNumber);
    DecodeFrame(input_, entry, palette_, buffer_);
    if (buffer_.Count() == 0) return canvas_;  // a frame of no pixels holds no rows
    // An odd remainder puts the extra pixel on the right or at the bottom: a frame 7 wide on a
    // canvas of 10 starts at column 1 and leaves 2 columns after it.
    const std::uint32_t left = (width_ - entry.Width) / 2, top = (height_ - entry.Height) / 2;
    for (std::uint32_t y = 0; y < entry.Height; ++y)
        std::memcpy(canvas_.data() + std::size_t{top + y} * width_ + left, buffer_.IndexRow(y), entry.Width);
    return canvas_;
}

namespace {

// The rectangle of the pixels where `marked` holds, in rows of `width`: each
// row searched from its ends, so a still picture costs a look at each pixel.
template <class TMarked>
TRectangle RectangleWhere(std::size_t count, std::uint32_t width, TMarked marked)
{
    // left starts past the last column and right at the first, so the first marked row sets both.
    std::uint32_t left = width, right = 0, top = 0, bottom = 0;
    bool any = false;
    const auto rows = static_cast<std::uint32_t>(count / width);
    for (std::uint32_t y = 0; y < rows; ++y) {
        const std::size_t row = std::size_t{y} * width;
        std::uint32_t first = 0;
        while (first < width && !marked(row + first)) ++first;
        if (first == width) continue;
        // Needs no lower bound: the pixel at `first` is marked and stops the search.
        std::uint32_t last = width - 1;
        while (!marked(row + last)) --last;
        if (!any) top = y;
        any = true;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (!any) return {};
    // The edges are inclusive, hence the + 1: marked pixels at columns 1 and 3 give a width of 3.
    return {left, top, right - left + 1, bottom - top + 1};
}

}

TRectangle ChangedRectangle(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                            std::uint32_t width)
{
    // Both canvases must have the same size, as `before` is read at the positions of `after`.
    return RectangleWhere(after.size(), width, [&](std::size_t i) { return before[i] != after[i]; });
}

TRectangle PaintedRectangle(const std::vector<std::uint8_t>& canvas, std::uint32_t width)
{
    return RectangleWhere(canvas.size(), width, [&](std::size_t i) { return canvas[i] != 0; });
}

TRectangle Union(const TRectangle& a, const TRectangle& b)
{
    if (a.Width == 0) return b;
    if (b.Width == 0) return a;
    const std::uint32_t left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    // These edges lie one past the last pixel, so no + 1 follows: X 1, width 2 and X 5, width 3
    // give 8 - 1 = 7.
    const std::uint32_t right = std::max(a.X + a.Width, b.X + b.Width);
    const std::uint32_t bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return {left, top, right - left, bottom - top};
}
