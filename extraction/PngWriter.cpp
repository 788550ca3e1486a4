/*
 * Turns a decoded frame's index buffer and its palette into the indexed picture that EncodePng
 * takes, with the palette's blue, green, red entries turned round to red, green, blue.
 */
#include "PngWriter.h"

#include <algorithm>

std::vector<std::array<std::uint8_t, 3>> PngColours(const TBamPalette& palette, std::size_t count)
{
    std::vector<std::array<std::uint8_t, 3>> colours(count);  // index 0 stays black
    for (std::size_t i = 1; i < count; ++i) {
        const auto& entry = palette.Entries[i];  // blue, green, red
        colours[i] = {entry[2], entry[1], entry[0]};
    }
    return colours;
}

std::vector<std::uint8_t> EncodeFramePng(const TPixelBuffer& buffer, const TBamPalette& palette, bool transparentRuns)
{
    static constexpr std::uint8_t SeeThrough = 0;
    TIndexedPicture picture;
    if (buffer.Count() == 0) {
        picture = {1, 1, &SeeThrough, PngColours(palette, 1), true};
    } else {
        // The rows of indices lie one after the other.
        const std::uint8_t* indices = buffer.IndexRow(0);
        // The palette stops at the highest index used: with 12 as the highest it holds 13 colours.
        // Adding 1u widens first, so index 255 gives 256 and not 0.
        const std::uint8_t highest = *std::max_element(indices, indices + buffer.Count());
        picture = {buffer.Width(), buffer.Height(), indices, PngColours(palette, highest + 1u), transparentRuns};
    }
    return EncodePng(picture);
}
