// An animation's frames as one picture shows them: each placed on a canvas
// the size of the largest frame's box, centred as the page's player centres
// it, as palette indices with 0 the black of runs. A frame is decoded when
// it is asked for; the canvas itself is never held.
#pragma once

#include "BamFile.h"
#include "formats/AnimationWriter.h"

#include <algorithm>
#include <cstdint>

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
