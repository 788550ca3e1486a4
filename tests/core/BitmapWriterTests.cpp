/*
 * Checks the bytes of 24-bit bitmaps, plain and scaled, against rows laid out by hand. Numbered
 * fills a buffer whose bytes tell their pixel, WrittenBitmap encodes it, and Pixels and
 * Concatenated build the expected bytes from the same numbering. Header fields are read back by
 * byte offset: 2 for the file size, 18 and 22 for width and height, 34 for the image size.
 */
#include "formats/BitmapWriter.h"

#include "TestFiles.h"
#include "formats/LittleEndian.h"

#include <gtest/gtest.h>

namespace {

// Pixel i of the buffer is (10 * i + 1, 10 * i + 2, 10 * i + 3): every byte of
// the output tells where it came from.
TPixelBuffer Numbered(std::uint16_t width, std::uint16_t height)
{
    TPixelBuffer buffer;
    buffer.Resize(width, height);
    // Pixel 4 of a frame 3 wide lands in row 1, column 1, as 41, 42, 43. Values stay distinct up
    // to pixel 25; the largest frame numbered here, 8 x 2, ends at 153.
    for (std::size_t i = 0; i < buffer.Count(); ++i) {
        std::uint8_t* pixel = buffer.Row(i / width) + 3 * (i % width);
        for (int b = 0; b < 3; ++b) pixel[b] = static_cast<std::uint8_t>(10 * i + b + 1);
    }
    return buffer;
}

TBytes WrittenBitmap(std::uint16_t width, std::uint16_t height)
{
    TPixelBuffer buffer = Numbered(width, height);
    // EncodeBitmap returns only a view, so the bytes are copied out while buffer still exists.
    const std::span<const std::uint8_t> bitmap = EncodeBitmap(buffer);
    return TBytes(bitmap.begin(), bitmap.end());
}

// Has to follow the same formula as Numbered; an index may repeat, as scaled rows need.
TBytes Pixels(std::initializer_list<int> indices)
{
    TBytes bytes;
    for (const int i : indices)
        for (const int b : {1, 2, 3}) bytes.push_back(static_cast<std::uint8_t>(10 * i + b));
    return bytes;
}

TBytes Concatenated(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(BitmapWriter, WritesTheHeaderThenRowsBottomUpEachLeftToRight)
{
    const TBytes header = {
        // clang-format off
        'B', 'M', 78, 0, 0, 0,  // bfType, bfSize = 54 + 2 rows of 12
        0, 0, 0, 0,             // bfReserved1, bfReserved2
        54, 0, 0, 0,            // bfOffBits
        40, 0, 0, 0,            // biSize
        3, 0, 0, 0,             // biWidth
        2, 0, 0, 0,             // biHeight
        1, 0, 24, 0,            // biPlanes, biBitCount
        0, 0, 0, 0,             // biCompression
        24, 0, 0, 0,            // biSizeImage
        0, 0, 0, 0, 0, 0, 0, 0, // biXPelsPerMeter, biYPelsPerMeter
        0, 0, 0, 0, 0, 0, 0, 0, // biClrUsed, biClrImportant
        // clang-format on
    };
    const TBytes pad(3, 0);
    EXPECT_EQ(WrittenBitmap(3, 2), Concatenated({header, Pixels({3, 4, 5}), pad, Pixels({0, 1, 2}), pad}));
}

TEST(BitmapWriter, PadsEveryRowToAMultipleOfFourBytes)
{
    for (const std::uint16_t width : {1, 2, 3, 4, 5, 8}) {
        // 3 * width + width % 4 is a multiple of four because 3 * width + width is: 5 pixels take
        // 15 + 1 = 16 bytes, 4 take 12 + 0.
        const std::size_t pad = width % 4;
        const std::size_t stride = 3u * width + pad;
        const TBytes bitmap = WrittenBitmap(width, 2);
        // Stops here on a wrong size, before the offsets below could reach past the end.
        ASSERT_EQ(bitmap.size(), 54 + 2 * stride) << width;
        EXPECT_EQ(LittleEndian32(&bitmap[2]), 54 + 2 * stride) << width;
        EXPECT_EQ(LittleEndian32(&bitmap[34]), 2 * stride) << width;
        for (std::size_t row = 0; row < 2; ++row) {
            const auto rowEnd = bitmap.begin() + static_cast<std::ptrdiff_t>(54 + (row + 1) * stride);
            EXPECT_EQ(TBytes(rowEnd - static_cast<std::ptrdiff_t>(pad), rowEnd), TBytes(pad, 0)) << width;
        }
    }
}

TEST(BitmapWriter, ASingleRowOrColumnKeepsItsOrder)
{
    const auto body = [](const TBytes& bitmap) { return TBytes(bitmap.begin() + 54, bitmap.end()); };
    EXPECT_EQ(body(WrittenBitmap(2, 1)), Concatenated({Pixels({0, 1}), TBytes(2, 0)}));
    // One pixel of 3 bytes leaves a single zero of padding after each row, and the bottom row,
    // pixel 2, comes first.
    EXPECT_EQ(body(WrittenBitmap(1, 3)), Concatenated({Pixels({2}), {0}, Pixels({1}), {0}, Pixels({0}), {0}}));
}

TEST(BitmapWriter, AnEmptyFrameIsTheHeaderAloneWithItsOtherSizeKept)
{
    for (const auto& [width, height] : {std::pair{0, 7}, std::pair{5, 0}, std::pair{0, 0}}) {
        const TBytes bitmap = WrittenBitmap(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
        ASSERT_EQ(bitmap.size(), 54u);
        EXPECT_EQ(LittleEndian32(&bitmap[2]), 54u);
        EXPECT_EQ(LittleEndian32(&bitmap[18]), static_cast<std::uint32_t>(width));
        EXPECT_EQ(LittleEndian32(&bitmap[22]), static_cast<std::uint32_t>(height));
        EXPECT_EQ(LittleEndian32(&bitmap[34]), 0u);
    }
}

TEST(BitmapWriter, TheLargestFramesSizeFitsTheHeader)
{
    // 26754 x 26754 is the largest square frame a run accepts.
    const TBitmapHeader header = MakeBitmapHeader(26754, 26754);
    // A row takes 80262 bytes plus 2 of padding, so the image is 80264 * 26754 = 2,147,383,056
    // bytes, just under 2^31.
    const std::uint64_t imageSize = 26754ull * RowStride(26754);
    EXPECT_EQ(LittleEndian32(&header[34]), imageSize);
    EXPECT_EQ(LittleEndian32(&header[2]), imageSize + 54);
}

}

TEST(BitmapWriter, ScaledEachPixelIsABlockAndEachRowPadded)
{
    TBytes written;
    TVectorOutput out(written);
    WriteScaledBitmap(Numbered(3, 2), 2, out);
    const TBitmapHeader header = MakeBitmapHeader(6, 4);
    // Six pixels take 18 bytes, so a scaled row needs 2 bytes of padding where the unscaled one
    // needs 3. Each source row is written twice, the bottom one first.
    const TBytes pad(2, 0), top = Pixels({0, 0, 1, 1, 2, 2}), bottom = Pixels({3, 3, 4, 4, 5, 5});
    EXPECT_EQ(written,
              Concatenated({TBytes(header.begin(), header.end()), bottom, pad, bottom, pad, top, pad, top, pad}));
}
