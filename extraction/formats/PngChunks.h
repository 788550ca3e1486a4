// The frame of a PNG file, still or animated: chunks with their lengths and
// checksums, and the chunks a picture begins with.
#pragma once

#include "ByteOutput.h"
#include "Palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

// Length, type, data and the CRC-32 of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data);
// The same with the data after a prefix, the data passed on without a copy.
void PutChunk(TBufferedOutput& out, std::string_view type, std::span<const std::uint8_t> prefix,
              std::span<const std::uint8_t> data);

// The signature, IHDR of an 8-bit indexed picture, PLTE and, when index 0 is
// see-through, tRNS: what a still and an animated PNG begin with.
void PutPngHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                  const std::vector<TRgb>& colours, bool transparentIndex0);
// The signature and IHDR of an 8-bit RGBA picture.
void PutRgbaPngHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height);
