// An animation's frames as one picture shows them: each placed on a canvas
// the size of the largest frame's box, centred as the page's player centres
// it, as palette indices with 0 the black of runs. A frame is decoded when
// it is asked for; the canvas itself is never held.
#pragma once

#include "BamFile.h"
#include "formats/AnimationWriter.h"

#include <algorithm>
#include <cstdint>

// The box of the largest frames: each side its largest frame's, 1 at
// least. Reads the header's frame entries. Raises ERangeError, with its
// meaning, for a canvas larger than a frame may be.
TAnimationCanvas CanvasOf(TCheckedFile& input, const TBamHeader& header);

// Where a frame of that size lies on the canvas: centred, rounded to the left and up.
inline TRectangle PlaceOnCanvas(const TAnimationCanvas& canvas, std::uint32_t width, std::uint32_t height)
{
    return {(canvas.Width - width) / 2, (canvas.Height - height) / 2, width, height};
}

class TAnimationFrames {
public:
    // Reads the header, the palette and every frame entry of the open file.
    // Raises ERangeError, with its meaning, for a canvas larger than a frame
    // may be.
    explicit TAnimationFrames(TCheckedFile& input);

    // At least one: a file of no frames shows one canvas of index 0.
    unsigned Count() const { return std::max(1u, unsigned{header_.FrameCount}); }
    // Its size and colours; see-through and the time unit are the caller's.
    const TAnimationCanvas& Canvas() const { return canvas_; }

    // Frame n, from 1, decoded and placed on the canvas. Stays until the next call.
    TCanvasFrame Frame(unsigned frameNumber);

private:
    TCheckedFile& input_;
    TBamHeader header_;
    TBamPalette palette_;
    TAnimationCanvas canvas_;
    TPixelBuffer buffer_;
};
