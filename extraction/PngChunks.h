// The pieces of a PNG file that the encoders of our own write: chunks with
// their lengths and checksums, and the zlib stream of their image data.
#pragma once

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

// A zlib stream of the bytes, from the library the platform already uses
// for deflate: zlib, or in WebAssembly the deflate the module is created
// with. Raises EOutOfMemory when it cannot get its memory.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);
