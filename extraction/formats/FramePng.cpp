/*
 * Picks the picture and the palette for a frame, then leaves the encoding to the PNG writer passed
 * in.
 */
#include "FramePng.h"

#include "PngWriter.h"

#include <algorithm>

std::uint64_t WriteFramePng(const TPixelBuffer& buffer, const TRgbPalette& palette, bool transparentRuns,
                            std::uint32_t scale, TPngWriter& writer, TByteOutput& out)
{
    static constexpr std::uint8_t SeeThrough = 0;
    TIndexedPicture picture;
    if (buffer.Count() == 0) {
        picture = {1, 1, &SeeThrough, FirstColours(palette, 1), true};
    } else {
        // The rows of indices lie one after the other.
        const std::uint8_t* indices = buffer.IndexRow(0);
        // The palette ends at the highest index in use: a highest of 7 asks for 8 colours.
        const std::uint8_t highest = *std::max_element(indices, indices + buffer.Count());
        picture = {buffer.Width(), buffer.Height(), indices, FirstColours(palette, highest + 1u), transparentRuns};
    }
    picture.Scale = scale;
    return writer.Write(picture, out);
}
