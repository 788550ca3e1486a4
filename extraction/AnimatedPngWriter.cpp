/*
 * Builds an animated PNG in memory, one canvas at a time. Add compares each canvas with the one
 * before, compresses the rectangle that differs and appends its chunks to a store of their own.
 * Finish then writes the signature, header, palette and animation chunk and puts the stored chunks
 * behind them. The palette has to wait until then, because its length depends on the highest index
 * seen in all the canvases.
 */
#include "AnimatedPngWriter.h"

#include "PngChunks.h"
#include "PngWriter.h"

#include <algorithm>

// The palette is kept by reference and read in Finish, so it must outlive the writer. Add must be
// called exactly `frames` times, since that number goes into acTL unchecked.
TAnimatedPngWriter::TAnimatedPngWriter(std::uint32_t width, std::uint32_t height, unsigned frames,
                                       const TBamPalette& palette, bool transparentRuns, unsigned fps)
    : width_(width), height_(height), frames_(frames), palette_(palette), transparent_(transparentRuns), fps_(fps)
{
}

void TAnimatedPngWriter::Add(const std::vector<std::uint8_t>& canvas)
{
    // The first frame covers the whole canvas, because a default image that is part of the
    // animation must have the size given in IHDR.
    TRectangle place{0, 0, width_, height_};
    if (sequence_ > 0) place = ChangedRectangle(previous_, canvas, width_);
    if (place.Width == 0) place = {0, 0, 1, 1};  // nothing changed: one pixel, as it was
    highest_ = std::max(highest_, *std::max_element(canvas.begin(), canvas.end()));

    // fcTL: its place, shown 1/fps s, left as it is after (dispose none),
    // its pixels replacing those under it, see-through ones too (blend source).
    std::vector<std::uint8_t> control;
    // fcTL and fdAT share one numbering without gaps, and IDAT has no number: the first frame uses
    // 0, the second 1 and 2, the third 3 and 4.
    PutBigEndian32(control, sequence_++);
    for (const std::uint32_t value : {place.Width, place.Height, place.X, place.Y}) PutBigEndian32(control, value);
    // The delay is the fraction 1/fps in two 16-bit numbers, high byte first: 300 fps gives the
    // bytes 0, 1, 1, 44.
    control.insert(control.end(), {0, 1, static_cast<std::uint8_t>(fps_ >> 8), static_cast<std::uint8_t>(fps_), 0, 0});
    PutChunk(chunks_, "fcTL", control);

    const std::uint8_t* first = canvas.data() + std::size_t{place.Y} * width_ + place.X;
    const std::vector<std::uint8_t> data = Deflate(Scanlines(first, place.Width, place.Height, width_));
    if (previous_.empty()) {
        PutChunk(chunks_, "IDAT", data);
    } else {
        std::vector<std::uint8_t> frameData;
        PutBigEndian32(frameData, sequence_++);
        frameData.insert(frameData.end(), data.begin(), data.end());
        PutChunk(chunks_, "fdAT", frameData);
    }
    // A copy, since the caller may refill the same canvas for its next frame.
    previous_ = canvas;
}

std::vector<std::uint8_t> TAnimatedPngWriter::Finish()
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian32(header, width_);
    PutBigEndian32(header, height_);
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed, deflate, no filter choice, no interlace
    PutChunk(png, "IHDR", header);
    std::vector<std::uint8_t> colours;
    // A highest index of 5 asks for 6 colours. The 1u makes the sum unsigned, so 255 gives 256 and
    // does not wrap to 0.
    for (const auto& colour : PngColours(palette_, highest_ + 1u))
        colours.insert(colours.end(), colour.begin(), colour.end());
    PutChunk(png, "PLTE", colours);
    const std::uint8_t seeThrough[] = {0};  // index 0 alone
    if (transparent_) PutChunk(png, "tRNS", seeThrough);
    std::vector<std::uint8_t> animation;
    PutBigEndian32(animation, frames_);
    PutBigEndian32(animation, 0);  // played forever
    PutChunk(png, "acTL", animation);
    png.insert(png.end(), chunks_.begin(), chunks_.end());
    PutChunk(png, "IEND", {});
    return png;
}
