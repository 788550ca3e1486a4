// A rectangle of pixels: its top left corner and its size.
#pragma once

#include <cstdint>

struct TRectangle {
    std::uint32_t X = 0;
    std::uint32_t Y = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};
