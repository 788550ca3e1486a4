// An animated GIF, exact: the canvas's colours as the global colour table,
// no quantiser, no dither; each frame only the rectangle that must change,
// LZW-compressed (the standard clear code, codes of up to 12 bits), looping
// forever. Our own, short, and the same bytes on every platform and in the
// module: Debian packages a GIF encoder for Linux only, and LZW over indices
// that need no quantising is small.
#pragma once

#include "AnimationWriter.h"

class TGifWriter : public TAnimationWriter {
public:
    // With TransparentIndex0, index 0 is see-through. Raises Exception for
    // a scaled canvas wider or taller than a GIF can say.
    TGifWriter(const TAnimationCanvas& canvas, TByteOutput& out);

    // A frame is written once the next is known, which decides how it is
    // taken off the screen. A GIF counts hundredths of a second: each delay
    // is rounded so that the delays add up exactly.
    void Add(const TCanvasFrame& frame, std::uint32_t ticks) override;
    // The first frame comes again after the last.
    void Finish() override;

private:
    void Write(const TCanvasFrame& next);
    std::uint16_t Hundredths(std::uint32_t ticks);

    TAnimationCanvas canvas_;
    TBufferedOutput out_;
    TKeptFrame shown_;  // what a decoder shows before the pending frame, unless it was cleared
    bool showing_ = false;
    TKeptFrame pending_;  // the frame not yet written
    TKeptFrame first_;
    std::uint16_t pendingDelay_ = 0;
    std::uint64_t elapsedTicks_ = 0;
    bool any_ = false;
};
