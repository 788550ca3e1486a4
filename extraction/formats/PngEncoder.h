// The PNG encoder of the platform: libspng on Linux (PngEncoderSpng.cpp),
// the Windows Imaging Component on Windows (PngEncoderWic.cpp), and our own
// chunks around the module's deflate in WebAssembly (PngEncoderWeb.cpp).
#pragma once

#include "Palette.h"
#include "Scaling.h"

#include <cstdint>
#include <vector>

// An 8-bit indexed picture.
struct TIndexedPicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    const std::uint8_t* Indices = nullptr;  // Width a row, the top row first
    std::vector<TRgb> Colours;              // as many as the highest index needs
    bool TransparentIndex0 = false;
    std::uint32_t Scale = 1;  // each index a block of Scale x Scale in the PNG

    std::uint32_t ScaledWidth() const { return Width * Scale; }
    std::uint32_t ScaledHeight() const { return Height * Scale; }
    // Row y of the PNG, ScaledWidth indices.
    void ScaledRow(std::uint32_t y, std::uint8_t* row) const
    {
        ScaleRow<1>(Indices + std::size_t{y / Scale} * Width, Width, Scale, row);
    }
};

// Raises EOutOfMemory when it cannot get its memory.
std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture);
