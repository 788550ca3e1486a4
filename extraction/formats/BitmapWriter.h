// A decoded frame as an uncompressed 24-bit BMP file.
#pragma once

#include "ByteOutput.h"
#include "PixelBuffer.h"

#include <array>
#include <cstdint>
#include <span>

// BITMAPFILEHEADER (14 bytes) and BITMAPINFOHEADER (40 bytes), packed.
using TBitmapHeader = std::array<std::uint8_t, 54>;

TBitmapHeader MakeBitmapHeader(std::uint32_t width, std::uint32_t height);

// The whole bitmap file: the header goes into the buffer's room for it, and
// the bytes are the buffer's own (the rows from the bottom of the picture up,
// each from left to right), valid until the buffer changes.
std::span<const std::uint8_t> EncodeBitmap(TPixelBuffer& buffer);

// The bitmap file of the buffer with each pixel a block of scale x scale,
// made a row at a time as it is written; for a size RequireScaledInRange
// let through.
void WriteScaledBitmap(const TPixelBuffer& buffer, std::uint32_t scale, TByteOutput& out);
