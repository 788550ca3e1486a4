// A rectangle of pixels: its top left corner and its size. One of width 0
// holds nothing.
#pragma once

#include <algorithm>
#include <cstdint>

struct TRectangle {
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;

    bool Empty() const { return Width == 0 || Height == 0; }
    std::uint32_t Right() const { return X + Width; }
    std::uint32_t Bottom() const { return Y + Height; }
    bool HasRow(std::uint32_t y) const { return !Empty() && y >= Y && y < Bottom(); }

    friend bool operator==(const TRectangle&, const TRectangle&) = default;
};

// The smallest rectangle holding both.
inline TRectangle Union(const TRectangle& a, const TRectangle& b)
{
    if (a.Width == 0) return b;
    if (b.Width == 0) return a;
    const std::uint32_t left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}
