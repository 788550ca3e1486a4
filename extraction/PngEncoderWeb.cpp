// PNG in WebAssembly: the chunks written here, the image data compressed by
// the deflate the module is created with, its setting "deflate" (fflate's in
// tirvane.js), as the browser has no zlib to link.
#include "PngWriter.h"

#include "Failures.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// Compresses `length` bytes at `data` into a zlib stream, stored in memory
// from malloc at *compressed; returns its length, or 0 when memory ran out.
// clang-format off
EM_JS(std::size_t, Deflate, (const std::uint8_t* data, std::size_t length, std::uint8_t** compressed), {
    let stream;
    try {
        stream = Module["deflate"](HEAPU8.subarray(data, data + length));
    } catch (e) {
        return 0;
    }
    const at = _malloc(stream.length);
    if (!at) return 0;
    HEAPU8.set(stream, at);
    HEAPU32[compressed >> 2] = at;
    return stream.length;
});
// clang-format on

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::uint8_t* data, std::size_t length)
{
    PutBigEndian32(out, static_cast<std::uint32_t>(length));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + length);
    PutBigEndian32(out, Crc32(&out[start], out.size() - start));
}

// Each row behind its filter byte, 0: no filter.
std::vector<std::uint8_t> Scanlines(const TIndexedPicture& picture)
{
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t{picture.Height} * (picture.Width + 1u));
    for (std::uint32_t y = 0; y < picture.Height; ++y) {
        rows.push_back(0);
        const std::uint8_t* row = picture.Indices + std::size_t{y} * picture.Width;
        rows.insert(rows.end(), row, row + picture.Width);
    }
    return rows;
}

}

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    try {
        std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> header;
        PutBigEndian32(header, picture.Width);
        PutBigEndian32(header, picture.Height);
        header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed, deflate, no filter choice, no interlace
        PutChunk(png, "IHDR", header.data(), header.size());

        std::vector<std::uint8_t> colours;
        for (const auto& colour : picture.Colours) colours.insert(colours.end(), colour.begin(), colour.end());
        PutChunk(png, "PLTE", colours.data(), colours.size());
        const std::uint8_t seeThrough = 0;  // index 0 alone; the entries after it stay opaque
        if (picture.TransparentIndex0) PutChunk(png, "tRNS", &seeThrough, 1);

        std::uint8_t* compressed = nullptr;
        const std::vector<std::uint8_t> rows = Scanlines(picture);
        const std::size_t length = Deflate(rows.data(), rows.size(), &compressed);
        const std::unique_ptr<std::uint8_t, decltype(&std::free)> owned(compressed, &std::free);
        if (length == 0) throw EOutOfMemory();
        PutChunk(png, "IDAT", compressed, length);
        PutChunk(png, "IEND", nullptr, 0);
        return png;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
