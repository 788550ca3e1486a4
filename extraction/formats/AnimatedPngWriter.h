// An animated PNG: the indexed PNG of PngWriter (PLTE of all 256 colours,
// and tRNS with index 0 see-through) with the animation chunks, acTL, fcTL
// and fdAT. The first frame is the default image, so that a viewer without
// animation shows it. Each frame after it replaces only the rectangle that
// changed, see-through pixels included, and leaves the rest. Its image data
// is deflated as it is made and goes out in chunks of at most a MiB.
#pragma once

#include "AnimationWriter.h"
#include "Deflate.h"

class TAnimatedPngWriter : public TAnimationWriter {
public:
    TAnimatedPngWriter(const TAnimationCanvas& canvas, TByteOutput& out);
    void Add(const TCanvasFrame& frame, std::uint32_t ticks) override;
    void Finish() override;

private:
    TAnimationCanvas canvas_;
    TBufferedOutput out_;
    TKeptFrame previous_;
    bool any_ = false;
    std::uint32_t sequence_ = 0;
    TDeflateStream deflate_;
    std::vector<std::uint8_t> rows_;  // the scanlines waiting for deflate
    std::vector<std::uint8_t> data_;  // a chunk's compressed data
};
