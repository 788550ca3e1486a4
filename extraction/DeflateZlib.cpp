// Deflate from zlib: libspng's own on Linux, Debian's mingw-w64 build on Windows.
#include "Failures.h"
#include "PngChunks.h"

#include <zlib.h>

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes)
{
    // Fast, as the frames' PNG files are made: most of the size is gained at level 1.
    constexpr int Level = 1;
    try {
        uLongf length = compressBound(static_cast<uLong>(bytes.size()));
        std::vector<std::uint8_t> stream(length);
        if (compress2(stream.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), Level) != Z_OK)
            throw EOutOfMemory();
        stream.resize(length);
        return stream;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
