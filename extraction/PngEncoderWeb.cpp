// PNG in WebAssembly: the chunks written here, the image data compressed by
// the module's deflate.
#include "PngChunks.h"
#include "PngWriter.h"

#include "Failures.h"

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    try {
        std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> header;
        PutBigEndian32(header, picture.Width);
        PutBigEndian32(header, picture.Height);
        header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed, deflate, no filter choice, no interlace
        PutChunk(png, "IHDR", header);

        std::vector<std::uint8_t> colours;
        for (const auto& colour : picture.Colours) colours.insert(colours.end(), colour.begin(), colour.end());
        PutChunk(png, "PLTE", colours);
        const std::uint8_t seeThrough[] = {0};  // index 0 alone; the entries after it stay opaque
        if (picture.TransparentIndex0) PutChunk(png, "tRNS", seeThrough);
        PutChunk(png, "IDAT", Deflate(Scanlines(picture.Indices, picture.Width, picture.Height, picture.Width)));
        PutChunk(png, "IEND", {});
        return png;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
