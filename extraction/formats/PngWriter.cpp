/*
 * Both public overloads hand the private template a header writer and a row maker, and it sends
 * the rows through deflate, chunk framing and a buffer to the output. The deflate stream and the
 * two vectors are members, so a writer used again keeps their memory.
 */
#include "PngWriter.h"

#include "Deflate.h"
#include "Failures.h"
#include "PngChunks.h"
#include "PngImageData.h"

#include <algorithm>

template <class TPutHeader, class TRow>
std::uint64_t TPngWriter::Write(TByteOutput& out, TPutHeader putHeader, std::size_t rowBytes, std::uint32_t height,
                                TRow row)
{
    return OutOfMemoryTold([&] {
        TBufferedOutput buffered(out);
        putHeader(buffered.Bytes());
        TImageDataChunks chunks(buffered, data_);
        deflate_.Begin(chunks);
        DeflateScanlines(deflate_, rowBytes, height, row, rows_);
        // The deflate stream is finished by now, so this writes the last, partly filled IDAT,
        // which must precede IEND.
        chunks.Flush();
        PutChunk(buffered.Bytes(), "IEND", {});
        buffered.Flush();
        return buffered.Written();
    });
}

std::uint64_t TPngWriter::Write(const TIndexedPicture& picture, TByteOutput& out)
{
    return Write(
        out,
        [&](std::vector<std::uint8_t>& bytes) {
            PutPngHeader(bytes, picture.ScaledWidth(), picture.ScaledHeight(), picture.Colours,
                         picture.TransparentIndex0);
        },
        picture.ScaledWidth(), picture.ScaledHeight(),
        [&](std::uint32_t y, std::uint8_t* to) { picture.ScaledRow(y, to); });
}

std::uint64_t TPngWriter::Write(const TRgbaPicture& picture, TByteOutput& out)
{
    const std::size_t rowBytes = std::size_t{picture.Width} * 4;
    return Write(
        out, [&](std::vector<std::uint8_t>& bytes) { PutRgbaPngHeader(bytes, picture.Width, picture.Height); },
        rowBytes, picture.Height,
        [&](std::uint32_t y, std::uint8_t* to) {
            // Row's pointer is done with before the next row is asked for, so one buffer can serve
            // every row.
            const std::uint8_t* row = picture.Row(y);
            std::copy(row, row + rowBytes, to);
        });
}

std::uint64_t WritePng(const TIndexedPicture& picture, TByteOutput& out) { return TPngWriter().Write(picture, out); }
std::uint64_t WritePng(const TRgbaPicture& picture, TByteOutput& out) { return TPngWriter().Write(picture, out); }
