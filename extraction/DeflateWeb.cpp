// Deflate in WebAssembly: the browser has no zlib to link, so the module is
// created with a deflate of its own, its setting "deflate" (fflate's in
// tirvane.js).
#include "Failures.h"
#include "PngChunks.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// Compresses `length` bytes at `data` into a zlib stream, stored in memory
// from malloc at *compressed; returns its length, or 0 when memory ran out.
// clang-format off
EM_JS(std::size_t, DeflateInto, (const std::uint8_t* data, std::size_t length, std::uint8_t** compressed), {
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

}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes)
{
    std::uint8_t* compressed = nullptr;
    const std::size_t length = DeflateInto(bytes.data(), bytes.size(), &compressed);
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owned(compressed, &std::free);
    if (length == 0) throw EOutOfMemory();
    try {
        return {compressed, compressed + length};
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
