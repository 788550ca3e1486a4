// Nearest-neighbour scaling as pictures are written, a row at a time: each
// pixel of a row repeated `scale` times across, each row written `scale`
// times down, so that memory grows by a row and never by the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// `width` pixels of `PixelBytes` bytes each, every one `scale` times.
template <std::size_t PixelBytes>
void ScaleRow(const std::uint8_t* from, std::uint32_t width, std::uint32_t scale, std::uint8_t* to)
{
    if (scale == 1) {
        std::memcpy(to, from, std::size_t{width} * PixelBytes);
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x, from += PixelBytes)
        for (std::uint32_t k = 0; k < scale; ++k, to += PixelBytes) std::memcpy(to, from, PixelBytes);
}
