// An Aseprite file (.aseprite), as Aseprite's published file format
// describes it, for people who edit their frames: indexed colour of all 256
// entries, the animation's own colours without loss, index 0 (the black of
// runs) the transparent one; one layer, visible and editable, not a
// background, so that index 0 stays see-through; a cel of each frame with
// pixels where the canvas shows it, zlib-compressed, a frame like the one
// before it linked to that one's cel; each frame's duration in
// milliseconds; one tag over all the frames, named after the animation.
// Written as its frames come: memory holds a frame with its compressed cel.
// The header begins with the file's size, which is known only at the end:
// its four bytes are written again then, so the output must take that
// (TByteOutput::Overwrite).
#pragma once

#include "AnimationWriter.h"
#include "Deflate.h"

#include <string>

class TAsepriteWriter : public TAnimationWriter {
public:
    // `name` names the tag. Raises Exception for a scaled canvas wider or
    // taller than the format can say.
    TAsepriteWriter(const TAnimationCanvas& canvas, std::string name, TByteOutput& out);
    // Each frame's duration in whole milliseconds, rounded so that they add up exactly.
    void Add(const TCanvasFrame& frame, std::uint32_t ticks) override;
    // Raises Exception for a file whose size passes what its header can say.
    void Finish() override;

private:
    void PutFirstFrameChunks();
    void PutCel(const TCanvasFrame& frame);
    void BeginChunk(std::uint16_t type);
    void EndChunk();

    TAnimationCanvas canvas_;
    std::string name_;
    TByteOutput& out_;
    TBufferedOutput buffered_;
    TDeflateStream deflate_;
    std::vector<std::uint8_t> frame_;  // the chunks of the frame under way
    std::size_t chunkStart_ = 0;
    std::uint32_t chunks_ = 0;
    unsigned framesWritten_ = 0;
    std::uint64_t elapsedTicks_ = 0;
    std::uint64_t size_ = 0;  // of the file so far
    TKeptFrame previous_;     // the frame before, to link a frame like it
    bool previousHasCel_ = false;
    unsigned celOfPrevious_ = 0;  // the frame whose cel the one before shows
};
