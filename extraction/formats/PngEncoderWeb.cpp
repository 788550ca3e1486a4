// PNG in WebAssembly: the chunks written here, the image data compressed by
// the module's deflate.
#include "Deflate.h"
#include "PngChunks.h"
#include "PngEncoder.h"

#include "Failures.h"

namespace {

// The rows made as they are compressed, each behind its filter byte, 0.
std::vector<std::uint8_t> ScaledImageData(const TIndexedPicture& picture)
{
    std::vector<std::uint8_t> data;
    TVectorOutput out(data);
    TDeflateStream deflate(out);
    const std::size_t line = std::size_t{picture.ScaledWidth()} + 1;
    std::vector<std::uint8_t> rows;
    for (std::uint32_t y = 0; y < picture.ScaledHeight(); ++y) {
        rows.resize(rows.size() + line);
        std::uint8_t* row = rows.data() + rows.size() - line;
        row[0] = 0;
        picture.ScaledRow(y, row + 1);
        if (rows.size() >= TBufferedOutput::Piece) {
            deflate.Write(rows);
            rows.clear();
        }
    }
    deflate.Write(rows);
    deflate.Finish();
    return data;
}

}

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    return OutOfMemoryTold([&] {
        std::vector<std::uint8_t> png;
        PutPngHeader(png, picture.ScaledWidth(), picture.ScaledHeight(), picture.Colours, picture.TransparentIndex0);
        PutChunk(png, "IDAT",
                 picture.Scale == 1 ? Deflate(Scanlines(picture.Indices, picture.Width, picture.Height, picture.Width))
                                    : ScaledImageData(picture));
        PutChunk(png, "IEND", {});
        return png;
    });
}
