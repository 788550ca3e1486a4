// A decoded frame as an uncompressed 24-bit BMP file.
#pragma once

#include "BamFile.h"
#include "CheckedFile.h"

#include <array>
#include <cstdint>

// BITMAPFILEHEADER (14 bytes) and BITMAPINFOHEADER (40 bytes), packed.
using TBitmapHeader = std::array<std::uint8_t, 54>;

TBitmapHeader MakeBitmapHeader(std::uint16_t width, std::uint16_t height);

// Writes into a file just created empty: the header, then the rows from the
// bottom of the picture up, each from left to right, as the buffer holds
// them. The header goes into the buffer's room for it, so that the whole
// file is one write.
void WriteFrameBitmap(TCheckedFile& file, const TBamFrameEntry& entry, TPixelBuffer& buffer);
