#include "AnimationFrames.h"

#include "Failures.h"

TAnimationFrames::TAnimationFrames(TCheckedFile& input) : input_(input)
{
    ReadBamHeader(input_, header_, palette_);
    for (unsigned n = 1; n <= header_.FrameCount; ++n) {
        const TBamFrameEntry entry = ReadFrameEntry(input_, header_, n);
        canvas_.Width = std::max<std::uint32_t>(canvas_.Width, entry.Width);
        canvas_.Height = std::max<std::uint32_t>(canvas_.Height, entry.Height);
    }
    // Within the limit of a frame, so that every program that reads the
    // picture whole can hold it as one.
    try {
        TPixelBuffer::RequireInRange(std::uint64_t{canvas_.Width} * canvas_.Height);
    } catch (const ERangeError&) {
        throw ERangeError("The animation's canvas, the box of its largest frames, is " + std::to_string(canvas_.Width) +
                          " x " + std::to_string(canvas_.Height) +
                          " pixels: it would take more than 2 GB at 3 bytes a pixel.");
    }
    canvas_.Colours = RgbPalette(palette_);
    canvas_.FrameCount = Count();
    buffer_.KeepIndices();
}

TCanvasFrame TAnimationFrames::Frame(unsigned frameNumber)
{
    if (frameNumber > header_.FrameCount) return {};
    const TBamFrameEntry entry = ReadFrameEntry(input_, header_, frameNumber);
    DecodeFrame(input_, entry, palette_, buffer_);
    if (buffer_.Count() == 0) return {};  // a frame of no pixels holds no rows
    return {{(canvas_.Width - entry.Width) / 2, (canvas_.Height - entry.Height) / 2, entry.Width, entry.Height},
            buffer_.IndexRow(0)};
}
