// Thumbnails read back by an independent decoder: which frame is shown, at
// what size, enlarged block for block or shrunk by area means; a file
// without pixels; a damaged file.
#include "PngReader.h"
#include "TestFiles.h"
#include "Thumbnail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using TRgba = std::array<std::uint8_t, 4>;

// Index 0 is a run's pixel, see-through; every other is its palette entry.
TRgba Colour(std::uint8_t index)
{
    if (index == 0) return {0, 0, 0, 0};
    const TBytes entry = TestPaletteEntry(index);
    return {entry[2], entry[1], entry[0], 255};  // the palette holds blue, green, red
}

// A frame of every index from 1 to 6 in turn, with a run of one pixel
// wherever the pattern gives 0; `pixels` gets its colours.
TRawFrame PatternFrame(std::uint16_t width, std::uint16_t height, std::vector<TRgba>& pixels)
{
    std::vector<std::uint8_t> indices;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>((x + 3 * y) % 7));
    for (const std::uint8_t index : indices) pixels.push_back(Colour(index));
    return {width, height, EncodeRuns(indices)};
}

TDecodedPng Thumbnail(const TBytes& file, std::uint32_t size)
{
    TTemporaryDirectory directory;
    WriteBytes(directory / "in.bam", file);
    WriteThumbnailFile(directory / "in.bam", size, directory / "thumbnail.png");
    EXPECT_EQ(FileNamesIn(directory.Path()), (std::vector<std::string>{"in.bam", "thumbnail.png"}));
    return DecodePng(ReadBytes(directory / "thumbnail.png"));
}

}

TEST(Thumbnail, AFrameThatFitsIsEnlargedByTheLargestWholeFactorUpTo8)
{
    struct TCase {
        std::uint16_t width, height;
        std::uint32_t size, factor;
    };
    for (const TCase& c : {TCase{3, 2, 16, 5}, TCase{5, 7, 256, 8}, TCase{20, 10, 20, 1}, TCase{16, 16, 128, 8},
                           TCase{17, 1, 128, 7}, TCase{1, 1, 1, 1}}) {
        std::vector<TRgba> pixels;
        const TDecodedPng png = Thumbnail(RawBamFile({PatternFrame(c.width, c.height, pixels)}), c.size);
        ASSERT_EQ(png.Width, c.width * c.factor) << c.width << " x " << c.height << " in " << c.size;
        ASSERT_EQ(png.Height, c.height * c.factor);
        for (std::uint32_t y = 0; y < png.Height; ++y)
            for (std::uint32_t x = 0; x < png.Width; ++x)
                ASSERT_EQ(png.Pixels[std::size_t{y} * png.Width + x],
                          pixels[std::size_t{y / c.factor} * c.width + x / c.factor])
                    << x << ", " << y << " of " << c.width << " x " << c.height;
    }
}

// Only that frame is decoded: a damaged frame behind it goes unread.
TEST(Thumbnail, TheFirstFrameWithPixelsIsShownAndNoFrameAfterIt)
{
    std::vector<TRgba> pixels, unused;
    const TBytes file = RawBamFile({{0, 3, {0x05}},
                                    {4, 0, {0x00, 0x00}},
                                    PatternFrame(2, 3, pixels),
                                    PatternFrame(4, 4, unused),
                                    {200, 200, {0x01}}});
    const TDecodedPng png = Thumbnail(file, 6);
    EXPECT_EQ(png.Width, 4u);
    EXPECT_EQ(png.Height, 6u);
    EXPECT_EQ(png.Pixels[0], pixels[0]);
    EXPECT_EQ(png.Pixels[2 * 4 + 3], pixels[1 * 2 + 1]);
}

TEST(Thumbnail, AFileWithoutPixelsIsOneSeeThroughPixel)
{
    for (const TBytes& file : {RawBamFile({}), RawBamFile({{0, 5, {0x01}}, {9, 0, {0x00, 0x00}}})}) {
        const TDecodedPng png = Thumbnail(file, 128);
        EXPECT_EQ(png.Width, 1u);
        EXPECT_EQ(png.Height, 1u);
        EXPECT_EQ(png.Pixels, (std::vector<TRgba>{{0, 0, 0, 0}}));
    }
}

TEST(Thumbnail, ALargerFrameIsShrunkUntilItsLongerSideIsTheSize)
{
    struct TCase {
        std::uint16_t width, height;
        std::uint32_t size, toWidth, toHeight;
    };
    for (const TCase& c : {TCase{400, 300, 256, 256, 192}, TCase{7, 1000, 256, 2, 256}, TCase{1000, 1, 128, 128, 1},
                           TCase{300, 9, 256, 256, 8}, TCase{129, 129, 128, 128, 128}}) {
        std::vector<TRgba> pixels;
        const TDecodedPng png = Thumbnail(RawBamFile({PatternFrame(c.width, c.height, pixels)}), c.size);
        EXPECT_EQ(png.Width, c.toWidth) << c.width << " x " << c.height << " in " << c.size;
        EXPECT_EQ(png.Height, c.toHeight) << c.width << " x " << c.height << " in " << c.size;
    }
}

// A 4 x 2 frame into 2 x 1: each pixel is the mean of a 2 x 2 box. In the
// second box two pixels are runs: they make it half see-through and lend it
// none of their black.
TEST(Thumbnail, ShrunkEachPixelIsTheMeanOfItsBoxWeightedByOpacity)
{
    TBytes file = RawBamFile({{4, 2, EncodeRuns({1, 2, 3, 0, 4, 5, 0, 6})}});
    const std::size_t palette = 24 + 12;
    const auto setRed = [&](std::uint8_t index, std::uint8_t red) { file[palette + 4 * index + 2] = red; };
    for (const auto& [index, red] : {std::pair{1, 10}, {2, 30}, {4, 50}, {5, 70}, {3, 100}, {6, 200}})
        setRed(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(red));
    const TDecodedPng png = Thumbnail(file, 2);
    ASSERT_EQ(png.Width, 2u);
    ASSERT_EQ(png.Height, 1u);
    EXPECT_EQ(png.Pixels[0][0], 40);
    EXPECT_EQ(png.Pixels[0][3], 255);
    EXPECT_EQ(png.Pixels[1][3], 128);
    EXPECT_NEAR(png.Pixels[1][0], 150, 1);
}

TEST(Thumbnail, ADamagedFileFailsAndLeavesNoPicture)
{
    const TBytes whole = RawBamFile({{3, 3, EncodeRuns({1, 2, 3, 4, 5, 6, 7, 8, 9})}});
    for (const TBytes& file : {TBytes(whole.begin(), whole.begin() + 20), TBytes(whole.begin(), whole.end() - 2)}) {
        TTemporaryDirectory directory;
        WriteBytes(directory / "in.bam", file);
        EXPECT_THROW(WriteThumbnailFile(directory / "in.bam", 128, directory / "thumbnail.png"), EInOutError)
            << file.size() << " bytes";
        EXPECT_EQ(FileNamesIn(directory.Path()), std::vector<std::string>{"in.bam"});
    }
}

// A caller that made the output empty reads it back through its own handle,
// as tumbler does; a file of the name with something in it is replaced.
TEST(Thumbnail, AnEmptyOutputIsWrittenIntoAndAnyOtherReplaced)
{
    std::vector<TRgba> pixels;
    TTemporaryDirectory directory;
    WriteBytes(directory / "in.bam", RawBamFile({PatternFrame(2, 2, pixels)}));
    WriteBytes(directory / "made.png", {});
    std::ifstream held(PathOf(directory / "made.png"), std::ios::binary);
    WriteThumbnailFile(directory / "in.bam", 4, directory / "made.png");
    const TBytes seen{std::istreambuf_iterator<char>(held), {}};
    EXPECT_EQ(DecodePng(seen).Width, 4u);
    EXPECT_EQ(seen, ReadBytes(directory / "made.png"));

    WriteBytes(directory / "old.png", {'o', 'l', 'd'});
    WriteThumbnailFile(directory / "in.bam", 4, directory / "old.png");
    EXPECT_EQ(ReadBytes(directory / "old.png"), seen);
    EXPECT_EQ(FileNamesIn(directory.Path()), (std::vector<std::string>{"in.bam", "made.png", "old.png"}));
}
