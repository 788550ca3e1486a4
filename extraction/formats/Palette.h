// The colours of a palette-indexed picture as the picture formats take them:
// red, green and blue of each of the 256 indices, index 0 the black of runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using TRgb = std::array<std::uint8_t, 3>;
using TRgbPalette = std::array<TRgb, 256>;

// The first `count` entries, as a PNG palette holds only those it needs.
inline std::vector<TRgb> FirstColours(const TRgbPalette& palette, std::size_t count)
{
    return {palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count)};
}
