// Deflate from zlib: libspng's own on Linux, Debian's mingw-w64 build on Windows.
#include "Failures.h"
#include "PngChunks.h"

#include <zlib.h>

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes)
{
    try {
        uLongf length = compressBound(static_cast<uLong>(bytes.size()));
        std::vector<std::uint8_t> stream(length);
        if (compress2(stream.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) !=
            Z_OK)
            throw EOutOfMemory();
        stream.resize(length);
        return stream;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
