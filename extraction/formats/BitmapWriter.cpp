#include "BitmapWriter.h"

#include "LittleEndian.h"
#include "Scaling.h"

#include <algorithm>
#include <vector>

static_assert(sizeof(TBitmapHeader) == TPixelBuffer::HeaderSize);

TBitmapHeader MakeBitmapHeader(std::uint32_t width, std::uint32_t height)
{
    // Fits in 32 bits: a frame of more than 2^31 bytes never gets this far.
    const auto imageSize = static_cast<std::uint32_t>(std::uint64_t{height} * RowStride(width));
    TBitmapHeader header{};
    TLittleEndianWriter out(header.data());
    // clang-format off
    out.Put16(0x4D42);             // bfType: "BM"
    out.Put32(54 + imageSize);     // bfSize
    out.Put16(0);                  // bfReserved1
    out.Put16(0);                  // bfReserved2
    out.Put32(54);                 // bfOffBits: no colour table
    out.Put32(40);                 // biSize
    out.Put32(width);              // biWidth
    out.Put32(height);             // biHeight: positive, so rows run bottom-up
    out.Put16(1);                  // biPlanes
    out.Put16(24);                 // biBitCount
    out.Put32(0);                  // biCompression: BI_RGB
    out.Put32(imageSize);          // biSizeImage
    out.Put32(0);                  // biXPelsPerMeter
    out.Put32(0);                  // biYPelsPerMeter
    out.Put32(0);                  // biClrUsed
    out.Put32(0);                  // biClrImportant
    // clang-format on
    return header;
}

std::span<const std::uint8_t> EncodeBitmap(TPixelBuffer& buffer)
{
    const TBitmapHeader header = MakeBitmapHeader(buffer.Width(), buffer.Height());
    std::copy(header.begin(), header.end(), buffer.FileBytes());
    return {buffer.FileBytes(), buffer.FileSize()};
}

void WriteScaledBitmap(const TPixelBuffer& buffer, std::uint32_t scale, TByteOutput& out)
{
    const std::uint32_t width = buffer.Width() * scale, height = buffer.Height() * scale;
    TBufferedOutput bytes(out);
    const TBitmapHeader header = MakeBitmapHeader(width, height);
    bytes.Bytes().assign(header.begin(), header.end());
    std::vector<std::uint8_t> row(RowStride(width), 0);  // the padding stays zero
    for (std::uint32_t y = buffer.Height(); y-- > 0;) {
        ScaleRow<sizeof(TPixel)>(buffer.Row(y), buffer.Width(), scale, row.data());
        for (std::uint32_t k = 0; k < scale; ++k) {
            bytes.Bytes().insert(bytes.Bytes().end(), row.begin(), row.end());
            bytes.Spill();
        }
    }
    bytes.Flush();
}
