// An animated GIF of palette-indexed canvases, exact: the palette as the
// global colour table, no quantiser, no dither; each frame only the rectangle
// that must change, LZW-compressed (the standard clear code, codes of up to
// 12 bits), looping forever. Our own, short, and the same bytes on every
// platform and in the module: Debian packages a GIF encoder for Linux only,
// and LZW over indices that need no quantising is small. The fuzz target
// runs it on every input.
#pragma once

#include "AnimationFrames.h"

#include <cstdint>
#include <vector>

class TGifWriter {
public:
    // With transparentRuns, index 0 is see-through.
    TGifWriter(std::uint32_t width, std::uint32_t height, const TBamPalette& palette, bool transparentRuns);

    // The canvases in order, each shown for its delay in hundredths of a
    // second; a frame is written once the next is known, which decides how
    // it is taken off the screen.
    void Add(const std::vector<std::uint8_t>& canvas, std::uint16_t delay);
    // The whole file; the first canvas comes again after the last.
    std::vector<std::uint8_t> Finish();

private:
    void Write(const std::vector<std::uint8_t>* next);

    std::uint32_t width_;
    std::uint32_t height_;
    bool transparent_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> shown_;    // what a decoder shows before the pending frame, or empty when clear
    std::vector<std::uint8_t> pending_;  // the canvas not yet written
    std::vector<std::uint8_t> first_;
    std::uint16_t pendingDelay_ = 0;
    bool any_ = false;
};

// How long frame k (from 0) of an animation of `fps` frames a second lasts
// in hundredths of a second, so that the delays add up exactly.
std::uint16_t GifDelay(unsigned frame, unsigned fps);
