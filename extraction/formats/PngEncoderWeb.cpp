// PNG in WebAssembly: the chunks written here, the image data compressed by
// the module's deflate.
#include "Deflate.h"
#include "PngChunks.h"
#include "PngEncoder.h"

#include "Failures.h"

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    return OutOfMemoryTold([&] {
        std::vector<std::uint8_t> png, data, rows;
        PutPngHeader(png, picture.ScaledWidth(), picture.ScaledHeight(), picture.Colours, picture.TransparentIndex0);
        TVectorOutput out(data);
        TDeflateStream deflate(out);
        DeflateScanlines(
            deflate, picture.ScaledWidth(), picture.ScaledHeight(),
            [&](std::uint32_t y, std::uint8_t* to) { picture.ScaledRow(y, to); }, rows);
        PutChunk(png, "IDAT", data);
        PutChunk(png, "IEND", {});
        return png;
    });
}
