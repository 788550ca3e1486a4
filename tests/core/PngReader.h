// An independent reading of a PNG file, by the other library of each
// platform: libspng's decoder on Linux, the system's on Windows.
#pragma once

#include "TestFiles.h"

#include <array>
#include <cstdint>
#include <vector>

struct TDecodedPng {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::vector<std::array<std::uint8_t, 4>> Pixels;  // red, green, blue, alpha; the top row first
    bool CarriesTransparency = false;                 // an alpha channel or a transparency chunk
};

TDecodedPng DecodePng(const TBytes& png);
