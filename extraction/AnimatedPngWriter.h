// An animated PNG of palette-indexed canvases: the indexed PNG of the frame
// encoders (PLTE, and tRNS with index 0 see-through) with the animation
// chunks, acTL, fcTL and fdAT, that libspng and the Windows Imaging Component
// do not write. The first canvas is the default image, so that a viewer
// without animation shows it. Each frame after it replaces only the
// rectangle that changed, see-through pixels included, and leaves the rest.
#pragma once

#include "AnimationFrames.h"

#include <cstdint>
#include <vector>

class TAnimatedPngWriter {
public:
    TAnimatedPngWriter(std::uint32_t width, std::uint32_t height, unsigned frames, const TBamPalette& palette,
                       bool transparentRuns, unsigned fps);
    void Add(const std::vector<std::uint8_t>& canvas);
    std::vector<std::uint8_t> Finish();

private:
    std::uint32_t width_;
    std::uint32_t height_;
    unsigned frames_;
    const TBamPalette& palette_;
    bool transparent_;
    unsigned fps_;
    std::vector<std::uint8_t> chunks_;  // every frame's fcTL and image data
    std::vector<std::uint8_t> previous_;
    std::uint32_t sequence_ = 0;
    std::uint8_t highest_ = 0;
};
