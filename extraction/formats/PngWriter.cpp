#include "PngWriter.h"

#include "Deflate.h"
#include "Failures.h"
#include "PngChunks.h"
#include "PngImageData.h"

std::uint64_t TPngWriter::Write(const TIndexedPicture& picture, TByteOutput& out)
{
    return OutOfMemoryTold([&] {
        TBufferedOutput buffered(out);
        PutPngHeader(buffered.Bytes(), picture.ScaledWidth(), picture.ScaledHeight(), picture.Colours,
                     picture.TransparentIndex0);
        TImageDataChunks chunks(buffered, data_);
        deflate_.Begin(chunks);
        DeflateScanlines(
            deflate_, picture.ScaledWidth(), picture.ScaledHeight(),
            [&](std::uint32_t y, std::uint8_t* to) { picture.ScaledRow(y, to); }, rows_);
        chunks.Flush();
        PutChunk(buffered.Bytes(), "IEND", {});
        buffered.Flush();
        return buffered.Written();
    });
}

std::uint64_t WritePng(const TIndexedPicture& picture, TByteOutput& out) { return TPngWriter().Write(picture, out); }
