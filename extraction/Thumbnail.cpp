/*
 * Draws one frame, the first with both sides above zero, as a PNG fitted to a given size.
 * WriteThumbnail reads the header and palette, walks the frame entries from 1, and picks the way
 * by the frame's longer side. A frame that fits is decoded whole into a buffer and enlarged; a
 * larger one is streamed row by row through a box filter, so its full picture is never held.
 * WriteThumbnailFile builds the whole PNG in memory first, so a failure to read or decode comes
 * before the output is touched.
 */
#include "Thumbnail.h"

#include "Paths.h"
#include "bam/FrameDecoder.h"
#include "formats/BoxFilter.h"
#include "formats/FramePng.h"
#include "formats/PngWriter.h"
#include "system/TemporaryFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

void WriteEnlarged(TCheckedFile& input, const TBamFrameEntry& entry, const TBamPalette& palette, std::uint32_t scale,
                   TByteOutput& out)
{
    TPixelBuffer buffer;
    // Has to come before the decoding, which fills the palette indices only of a buffer that keeps
    // them.
    buffer.KeepIndices();
    DecodeFrame(input, entry, palette, buffer);
    TPngWriter writer;
    WriteFramePng(buffer, RgbPalette(palette), true, scale, writer, out);
}

// The longer side becomes `size`, the other its share of it, rounded, at least a pixel.
void WriteShrunk(TCheckedFile& input, const TBamFrameEntry& entry, const TBamPalette& palette, std::uint32_t size,
                 TByteOutput& out)
{
    const std::uint32_t longer = std::max(entry.Width, entry.Height);
    const auto share = [&](std::uint32_t side) {
        // Adding half the divisor rounds to the nearest: a 300 x 100 frame at size 128 gets the
        // height (12800 + 150) / 300 = 43. The product is taken in 64 bits so that it cannot
        // overflow.
        return std::max<std::uint32_t>(1,
                                       static_cast<std::uint32_t>((std::uint64_t{side} * size + longer / 2) / longer));
    };
    const std::uint32_t width = share(entry.Width), height = share(entry.Height);
    TBoxFilter filter(entry.Width, entry.Height, width, height);
    std::vector<std::uint8_t> rgba(std::size_t{entry.Width} * 4);
    DecodeFrameByRows(input, entry, palette,
                      [&](std::uint32_t, const std::uint8_t* pixels, const std::uint8_t* indices) {
                          for (std::size_t x = 0; x < entry.Width; ++x, pixels += 3) {
                              rgba[4 * x] = pixels[2];  // the frame's pixels are blue, green, red
                              rgba[4 * x + 1] = pixels[1];
                              rgba[4 * x + 2] = pixels[0];
                              // The index decides, not the colour: a black palette entry other
                              // than 0 stays opaque.
                              rgba[4 * x + 3] = indices[x] == 0 ? 0 : 255;
                          }
                          filter.AddRow(rgba.data());
                      });
    // Rows are taken from the filter only once every row of the frame has gone in.
    WritePng(TRgbaPicture{width, height, [&](std::uint32_t y) { return filter.Row(y); }}, out);
}

}

void WriteThumbnail(TCheckedFile& input, std::uint32_t size, TByteOutput& out)
{
    TBamHeader header;
    TBamPalette palette;
    ReadBamHeader(input, header, palette);
    for (unsigned frame = 1; frame <= header.FrameCount; ++frame) {
        const TBamFrameEntry entry = ReadFrameEntry(input, header, frame);
        const std::uint32_t longer = std::max(entry.Width, entry.Height);
        // Past this test `longer` is at least 1, which the divisions by it need.
        if (entry.Width == 0 || entry.Height == 0) continue;
        if (longer > size) return WriteShrunk(input, entry, palette, size, out);
        // The quotient is at least 1 here: a longer side of 100 at size 256 gives 2.
        return WriteEnlarged(input, entry, palette, std::min(ScaleRange.Most, size / longer), out);
    }
    TPngWriter writer;
    WriteFramePng(TPixelBuffer(), RgbPalette(palette), true, 1, writer, out);
}

void WriteThumbnailFile(const std::string& input, std::uint32_t size, const std::string& output)
{
    TCheckedFile file = TCheckedFile::OpenForReading(input);
    std::vector<std::uint8_t> png;
    TVectorOutput bytes(png);
    WriteThumbnail(file, size, bytes);
    // An empty file is one its caller made for the picture and reads back
    // through its own handle (tumbler does): only that very file will do.
    std::error_code error;
    // A failed query does not throw: it gives false or a size other than 0, and the temporary file
    // is used.
    if (std::filesystem::is_regular_file(PathOf(output), error) &&
        std::filesystem::file_size(PathOf(output), error) == 0) {
        TCheckedFile made = TCheckedFile::OpenToWrite(output);
        made.Write(png.data(), png.size());
        made.Close();
        return;
    }
    TTemporaryFile thumbnail(output);
    thumbnail.File().Write(png.data(), png.size());
    thumbnail.PutInPlace();
}
