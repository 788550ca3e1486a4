// The pieces of a PNG file that the encoders of our own write: chunks with
// their lengths and checksums, and the rows of their image data.
#pragma once

#include "Palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

// Length, type, data and the CRC-32 of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data);

// The rows of an indexed picture as PNG's image data takes them, each behind
// its filter byte, 0: no filter. `stride` bytes lie from one row to the next.
std::vector<std::uint8_t> Scanlines(const std::uint8_t* indices, std::uint32_t width, std::uint32_t height,
                                    std::size_t stride);

// The signature, IHDR of an 8-bit indexed picture, PLTE and, when index 0 is
// see-through, tRNS: what a still and an animated PNG begin with.
void PutPngHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                  const std::vector<TRgb>& colours, bool transparentIndex0);
