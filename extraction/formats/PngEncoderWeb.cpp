// PNG in WebAssembly: the chunks written here, the image data compressed by
// the module's deflate.
#include "Deflate.h"
#include "PngChunks.h"
#include "PngEncoder.h"

#include "Failures.h"

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    return OutOfMemoryTold([&] {
        std::vector<std::uint8_t> png;
        PutPngHeader(png, picture.Width, picture.Height, picture.Colours, picture.TransparentIndex0);
        PutChunk(png, "IDAT", Deflate(Scanlines(picture.Indices, picture.Width, picture.Height, picture.Width)));
        PutChunk(png, "IEND", {});
        return png;
    });
}
