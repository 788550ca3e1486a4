// An animation's frames as one picture shows them: each placed on a canvas
// the size of the largest frame's box, centred as the page's player centres
// it, as palette indices with 0 the black of runs.
#pragma once

#include "BamFile.h"
#include "Rectangle.h"

#include <cstdint>
#include <vector>

class TAnimationFrames {
public:
    // Reads the header, the palette and every frame entry of the open file.
    // Raises ERangeError for a canvas larger than a frame may be.
    explicit TAnimationFrames(TCheckedFile& input);

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    // At least one: a file of no frames shows one canvas of index 0.
    unsigned Count() const { return std::max(1u, unsigned{header_.FrameCount}); }
    const TBamPalette& Palette() const { return palette_; }

    // Frame n, from 1, decoded and placed on the canvas: Width() a row, the
    // top row first. Stays until the next call.
    const std::vector<std::uint8_t>& Canvas(unsigned frameNumber);

private:
    TCheckedFile& input_;
    TBamHeader header_;
    TBamPalette palette_;
    std::uint32_t width_ = 1;
    std::uint32_t height_ = 1;
    TPixelBuffer buffer_;
    std::vector<std::uint8_t> canvas_;
};

// The smallest rectangle holding every pixel where the two canvases differ;
// of width 0 when none does.
TRectangle ChangedRectangle(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                            std::uint32_t width);

// The smallest rectangle holding every pixel other than index 0; of width 0
// when there is none.
TRectangle PaintedRectangle(const std::vector<std::uint8_t>& canvas, std::uint32_t width);

// The smallest rectangle holding both; one of width 0 holds nothing.
TRectangle Union(const TRectangle& a, const TRectangle& b);
