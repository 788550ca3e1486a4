// Frames extracted as PNG and read back by an independent decoder: every
// pixel's colour and alpha against the frame, with and without see-through runs.
#include "ExtractionRun.h"
#include "PngReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using TRgba = std::array<std::uint8_t, 4>;

constexpr std::uint8_t BlackEntry = 9;  // a palette entry made black, which is never see-through

// One frame of the given size: palette pixels 1, BlackEntry, 2, ... with
// runs of one black pixel between them, and a last run past the end.
TBytes OneFrameFile(std::uint16_t width, std::uint16_t height, std::vector<TRgba>& expected, bool transparent)
{
    TBytes data;
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        const bool run = i % 2 == 1;
        const std::uint8_t index = i % 4 == 2 ? BlackEntry : static_cast<std::uint8_t>(1 + i % 200);
        if (run) {
            data.insert(data.end(), {0x00, 0x00});
            expected.push_back({0, 0, 0, static_cast<std::uint8_t>(transparent ? 0 : 255)});
        } else {
            data.push_back(index);
            const TBytes entry = index == BlackEntry ? TBytes{0, 0, 0} : TestPaletteEntry(index);
            expected.push_back({entry[2], entry[1], entry[0], 255});  // the palette holds blue, green, red
        }
    }
    TBytes file = RawBamFile({{width, height, data}});
    const std::size_t paletteOffset = 24 + 12;
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(paletteOffset + 4 * BlackEntry), 3, 0);
    return file;
}

TDecodedPng Extracted(const TBytes& file, bool transparent, std::uint32_t scale = 1)
{
    TTemporaryDirectory directory;
    WriteBytes(directory / "input.bam", file);
    TRunOptions options = PngFrames(transparent);
    options.Product.Scale = scale;
    EXPECT_EQ(ExtractFrames(directory / "input.bam", directory / "out", options).Pictures, 1u);
    return DecodePng(ReadBytes(directory / "out/1.png"));
}

}

TEST(FramePng, HoldsEveryPixelAndOnlyRunsAreSeeThrough)
{
    for (const bool transparent : {false, true}) {
        for (std::uint16_t width = 1; width <= 5; ++width) {
            std::vector<TRgba> expected;
            const TBytes file = OneFrameFile(width, 3, expected, transparent);
            const TDecodedPng png = Extracted(file, transparent);
            EXPECT_EQ(png.Width, width);
            EXPECT_EQ(png.Height, 3u);
            EXPECT_EQ(png.Pixels, expected) << "width " << width << (transparent ? ", transparent" : "");
            EXPECT_EQ(png.CarriesTransparency, transparent) << width;
        }
    }
}

TEST(FramePng, AFrameOfNoPixelsIsOneSeeThroughPixel)
{
    for (const bool transparent : {false, true}) {
        const TDecodedPng png = Extracted(RawBamFile({{0, 7, {0x05}}}), transparent);
        EXPECT_EQ(png.Width, 1u);
        EXPECT_EQ(png.Height, 1u);
        EXPECT_EQ(png.Pixels, (std::vector<TRgba>{{0, 0, 0, 0}}));
    }
}

// Made a row at a time by each platform's encoder: every pixel a block.
TEST(FramePng, ScaledEachPixelIsABlockOfScaleByScale)
{
    for (const std::uint32_t scale : {2u, 3u}) {
        for (std::uint16_t width = 1; width <= 5; width += 2) {
            std::vector<TRgba> pixels, expected;
            const TBytes file = OneFrameFile(width, 3, pixels, true);
            for (std::uint32_t y = 0; y < 3 * scale; ++y)
                for (std::uint32_t x = 0; x < width * scale; ++x)
                    expected.push_back(pixels[y / scale * width + x / scale]);
            const TDecodedPng png = Extracted(file, true, scale);
            EXPECT_EQ(png.Width, width * scale);
            EXPECT_EQ(png.Height, 3 * scale);
            EXPECT_EQ(png.Pixels, expected) << "width " << width << ", scale " << scale;
        }
    }
}
