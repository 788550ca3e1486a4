// A decoded frame as a PNG file: the same picture, upright, 8 bits a
// channel, lossless. Its pixels are the frame's palette indices under a
// palette of the animation's colours, so that a pixel takes one byte before
// compression: index i is palette entry i, and index 0, which no palette
// pixel uses, is the black of runs. With transparent runs, index 0 alone is
// see-through; a palette pixel never is, even where its entry is black.
#pragma once

#include "BamFile.h"
#include "PixelBuffer.h"

#include <array>
#include <cstdint>
#include <vector>

struct TIndexedPicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    const std::uint8_t* Indices = nullptr;             // Width a row, the top row first
    std::vector<std::array<std::uint8_t, 3>> Colours;  // red, green, blue; as many as the highest index needs
    bool TransparentIndex0 = false;
};

// The encoder of the platform: a well-kept library's, or the system's own.
// Raises EOutOfMemory when it cannot get its memory.
std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture);

// The animation's colours as a PNG palette of `count` entries, index 0 the
// black of runs.
std::vector<std::array<std::uint8_t, 3>> PngColours(const TBamPalette& palette, std::size_t count);

// The whole PNG file of a frame whose buffer kept its indices. A frame of no
// pixels has no PNG form: it becomes one see-through pixel, so that the
// numbering stays whole.
std::vector<std::uint8_t> EncodeFramePng(const TPixelBuffer& buffer, const TBamPalette& palette, bool transparentRuns);
