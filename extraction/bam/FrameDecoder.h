// A frame's run-length coded pixels decoded: a byte other than 0 is one
// pixel of that palette entry; a 0 and the byte n after it leave the next
// n + 1 pixels black, going on into the rows below.
#pragma once

#include "BamFile.h"

#include <cstdint>
#include <functional>

// Resizes the buffer to the frame and fills every pixel, and each pixel's
// palette index when the buffer keeps them.
void DecodeFrame(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette, TPixelBuffer& buffer);

// Row y of a frame: its pixels (blue, green, red) and their palette indices.
using TFrameRow = std::function<void(std::uint32_t y, const std::uint8_t* pixels, const std::uint8_t* indices)>;

// As DecodeFrame, with the same checks and failures, but a row at a time into
// memory of one row, each handed to `row`, if there is one: a frame of any
// size is read or shown from a bounded amount of memory.
void DecodeFrameByRows(TCheckedFile& file, const TBamFrameEntry& entry, const TBamPalette& palette,
                       const TFrameRow& row);
