/*
 * Finds the canvas that holds every frame of an animation and decodes single frames for it on
 * request. The constructor reads the header, the palette and all frame entries, so a canvas too
 * large is refused before any pixel is decoded. Each call of Frame decodes into the same buffer,
 * overwriting the frame before.
 */
#include "AnimationFrames.h"

#include "Failures.h"
#include "FrameDecoder.h"

TAnimationCanvas CanvasOf(TCheckedFile& input, const TBamHeader& header)
{
    TAnimationCanvas canvas;
    for (unsigned n = 1; n <= header.FrameCount; ++n) {
        const TBamFrameEntry entry = ReadFrameEntry(input, header, n);
        // The two sides may come from different frames: 100 x 20 and 30 x 80 give 100 x 80, more
        // pixels than either has.
        canvas.Width = std::max<std::uint32_t>(canvas.Width, entry.Width);
        canvas.Height = std::max<std::uint32_t>(canvas.Height, entry.Height);
    }
    // Within the limit of a frame, so that every program that reads the
    // picture whole can hold it as one.
    try {
        TPixelBuffer::RequireInRange(std::uint64_t{canvas.Width} * canvas.Height);
    } catch (const ERangeError&) {
        throw ERangeError("The animation's canvas, the box of its largest frames, is " + std::to_string(canvas.Width) +
                          " x " + std::to_string(canvas.Height) +
                          " pixels: it would take more than 2 GB at 3 bytes a pixel.");
    }
    return canvas;
}

TAnimationFrames::TAnimationFrames(TCheckedFile& input) : input_(input)
{
    ReadBamHeader(input_, header_, palette_);
    canvas_ = CanvasOf(input_, header_);
    canvas_.Colours = RgbPalette(palette_);
    canvas_.FrameCount = Count();
    buffer_.KeepIndices();
}

TCanvasFrame TAnimationFrames::Frame(unsigned frameNumber)
{
    // Count() is 1 even for a file of no frames, so frame 1 may be asked for without an entry to
    // read.
    if (frameNumber > header_.FrameCount) return {};
    const TBamFrameEntry entry = ReadFrameEntry(input_, header_, frameNumber);
    DecodeFrame(input_, entry, palette_, buffer_);
    if (buffer_.Count() == 0) return {};  // a frame of no pixels holds no rows
    return {PlaceOnCanvas(canvas_, entry.Width, entry.Height), buffer_.IndexRow(0)};
}
