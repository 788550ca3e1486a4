#include "bam/FrameDecoder.h"

#include "BamMaker.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TPixel PaletteColour(std::uint8_t index)
{
    const TBytes entry = TestPaletteEntry(index);
    return {entry[0], entry[1], entry[2]};
}

constexpr TPixel Black{0, 0, 0};

// What the decoder makes of each palette index: 0 is a run's black.
std::vector<TPixel> PixelsOfIndices(const std::vector<std::uint8_t>& indices)
{
    std::vector<TPixel> pixels;
    pixels.reserve(indices.size());
    for (const std::uint8_t index : indices) pixels.push_back(index == 0 ? Black : PaletteColour(index));
    return pixels;
}

// In decoding order: the rows from the top, each from the left.
std::vector<TPixel> PixelsOf(const TPixelBuffer& buffer)
{
    std::vector<TPixel> pixels;
    for (std::size_t row = 0; row < buffer.Height(); ++row)
        for (const std::uint8_t* p = buffer.Row(row); p < buffer.Row(row) + 3 * buffer.Width(); p += 3)
            pixels.push_back({p[0], p[1], p[2]});
    return pixels;
}

// Reads the file's header and palette, then decodes each of its frames in
// turn into one buffer, as a run does.
class BamFileTest : public testing::Test {
protected:
    TCheckedFile& Open(const std::vector<TRawFrame>& frames) { return OpenBytes(RawBamFile(frames)); }
    TCheckedFile& OpenBytes(const TBytes& bytes)
    {
        WriteBytes(directory_ / "input.bam", bytes);
        file_.emplace(TCheckedFile::OpenForReading(directory_ / "input.bam"));
        ReadBamHeader(*file_, header_, palette_);
        return *file_;
    }
    void Decode(unsigned frameNumber)
    {
        DecodeFrame(*file_, ReadFrameEntry(*file_, header_, frameNumber), palette_, buffer_);
    }
    std::vector<TPixel> Pixels() const { return PixelsOf(buffer_); }

    TTemporaryDirectory directory_;
    std::optional<TCheckedFile> file_;
    TBamHeader header_;
    TBamPalette palette_;
    TPixelBuffer buffer_;
};

TEST_F(BamFileTest, ReadsTheHeaderFieldsAndIgnoresThePalettesFourthByte)
{
    Open({{1, 1, {9}}, {1, 1, {9}}});
    EXPECT_EQ(header_.FrameCount, 2);
    EXPECT_EQ(header_.FrameEntriesOffset, 24u);
    EXPECT_EQ(header_.PaletteOffset, 48u);
    for (const int i : {0, 1, 7, 255}) {
        const TPixel c = PaletteColour(static_cast<std::uint8_t>(i));
        EXPECT_EQ(palette_.Entries[i], (std::array<std::uint8_t, 4>{c.Blue, c.Green, c.Red, 0}));
    }
}

TEST_F(BamFileTest, DecodesPalettePixelsAndBlackRuns)
{
    // Palette entry 7 then a run of three, as in the format's own example.
    Open({{3, 2, {0x07, 0x00, 0x02, 0x07, 0x07}}});
    Decode(1);
    const TPixel c = PaletteColour(7);
    EXPECT_EQ(Pixels(), (std::vector<TPixel>{c, Black, Black, Black, c, c}));
}

TEST_F(BamFileTest, RowsWithoutPaddingKeepTheirNeighboursWhole)
{
    // Four pixels of 3 bytes fill a row of the bitmap exactly.
    Open({{4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}});
    Decode(1);
    std::vector<TPixel> expected;
    for (std::uint8_t i = 1; i <= 12; ++i) expected.push_back(PaletteColour(i));
    EXPECT_EQ(Pixels(), expected);
}

TEST_F(BamFileTest, TheIndicesTellPalettePixelsFromRuns)
{
    buffer_.KeepIndices();
    // A run of three going on into the second row, then two palette pixels.
    Open({{3, 2, {0x07, 0x00, 0x02, 0x08, 0x09}}, {2, 1, {0x00, 0x05}}});
    Decode(1);
    EXPECT_EQ(TBytes(buffer_.IndexRow(0), buffer_.IndexRow(0) + 3), (TBytes{7, 0, 0}));
    EXPECT_EQ(TBytes(buffer_.IndexRow(1), buffer_.IndexRow(1) + 3), (TBytes{0, 8, 9}));
    Decode(2);  // a run reaching past the end
    EXPECT_EQ(TBytes(buffer_.IndexRow(0), buffer_.IndexRow(0) + 2), (TBytes{0, 0}));
}

TEST_F(BamFileTest, StretchesAndRunsOfEveryLengthDecodeAsTheirIndicesSay)
{
    // Stretches of 1 to 24 palette pixels, each followed by a run of 1 to 20,
    // on rows of 37: short and long runs at every place in a row, near its
    // end too, and stretches and runs going on into the next row.
    constexpr std::uint16_t Width = 37;
    std::vector<std::uint8_t> indices;
    for (unsigned length = 1; length <= 24; ++length) {
        for (unsigned i = 0; i < length; ++i) indices.push_back(static_cast<std::uint8_t>(1 + (length * 7 + i) % 255));
        indices.insert(indices.end(), 1 + length % 20, 0);
    }
    indices.resize((indices.size() / Width + 1) * Width, 3);
    const auto height = static_cast<std::uint16_t>(indices.size() / Width);
    buffer_.KeepIndices();
    Open({{Width, height, EncodeRuns(indices)}});
    Decode(1);
    EXPECT_EQ(Pixels(), PixelsOfIndices(indices));
    EXPECT_EQ(TBytes(buffer_.IndexRow(0), buffer_.IndexRow(0) + indices.size()), indices);
}

TEST_F(BamFileTest, CodesOutnumberingThePixelsAreReadToTheEnd)
{
    // One-pixel runs between palette pixels: three bytes for every two
    // pixels, more than a first read sized by the pixel count brings.
    std::vector<std::uint8_t> indices;
    for (int i = 0; i < 3000; ++i) indices.insert(indices.end(), {0, static_cast<std::uint8_t>(1 + i % 200)});
    const TBytes codes = EncodeRuns(indices);
    ASSERT_GT(codes.size(), indices.size());
    Open({{2000, 3, codes}});
    Decode(1);
    EXPECT_EQ(Pixels(), PixelsOfIndices(indices));
}

TEST_F(BamFileTest, FramesEndAtTheirPixelCount)
{
    const TPixel c = PaletteColour(5);
    std::vector<TPixel> longRunThenColour(256, Black);
    longRunThenColour.push_back(c);
    const struct {
        const char* what;
        TRawFrame frame;
        std::vector<TPixel> pixels;
    } cases[] = {
        {"a run reaching past the end, at the end of the file", {2, 1, {0x05, 0x00, 0x09}}, {c, Black}},
        {"00 00 is one black pixel", {2, 1, {0x00, 0x00, 0x05}}, {Black, c}},
        {"00 FF is 256 black pixels", {257, 1, {0x00, 0xFF, 0x05}}, longRunThenColour},
        {"an empty frame reads one code", {0, 4, {0x05}}, {}},
        {"an empty frame reads a run's count too", {7, 0, {0x00, 0x03}}, {}},
    };
    for (const auto& t : cases) {
        Open({t.frame});
        Decode(1);
        EXPECT_EQ(Pixels(), t.pixels) << t.what;
    }
}

TEST_F(BamFileTest, DataEndingEarlyIsCode100)
{
    const TRawFrame cases[] = {
        {3, 1, {0x05, 0x05}}, {3, 1, {0x05, 0x00}}, {300, 1, {0x00, 0xFF}}, {0, 0, {0x00}}, {0, 0, {}},
    };
    for (const auto& frame : cases) {
        Open({frame});
        EXPECT_EQ(InOutCode([&] { Decode(1); }), 100) << frame.Width << "x" << frame.Height;
    }
}

TEST_F(BamFileTest, EachFrameOverwritesThePreviousOne)
{
    Open({{3, 1, {0x05, 0x06, 0x07}}, {3, 1, {0x00, 0x02}}});
    Decode(1);
    Decode(2);
    EXPECT_EQ(Pixels(), (std::vector<TPixel>(3, Black)));
}

TEST_F(BamFileTest, ShortOrMisplacedRecordsFail)
{
    TBytes onlyHeader(24);
    onlyHeader[16] = 24;  // the palette would start where the file ends
    EXPECT_EQ(InOutCode([&] { OpenBytes(onlyHeader); }), 100);
    EXPECT_EQ(InOutCode([&] { OpenBytes(TBytes(23)); }), 100);

    TBytes farPalette = RawBamFile({});
    farPalette[19] = 0x80;  // PaletteOffset 2^31 is negative for the file services
    EXPECT_EQ(InOutCode([&] { OpenBytes(farPalette); }), 131);
}

TEST_F(BamFileTest, FrameEntryPositionsWrapAroundIn32Bits)
{
    TBytes bytes = RawBamFile({{1, 1, {0x05}}});
    bytes[12] = 0xF4;  // FrameEntriesOffset 0xFFFFFFF4: frame 2's entry lies at 0
    bytes[13] = bytes[14] = bytes[15] = 0xFF;
    OpenBytes(bytes);
    EXPECT_EQ(InOutCode([&] { ReadFrameEntry(*file_, header_, 1); }), 131);
    const TBamFrameEntry wrapped = ReadFrameEntry(*file_, header_, 2);
    EXPECT_EQ(wrapped.Width, 0);
    EXPECT_EQ(wrapped.DataOffset, 1u);  // bytes 8 to 11 of the header: FrameCount 1, then 0
}

TEST_F(BamFileTest, OversizedFramesAreRefusedBeforeAnythingIsRead)
{
    // 26754 x 26754 pixels need 2,147,329,548 bytes, just within the limit;
    // 26755 x 26755 need more.
    const struct {
        std::uint16_t width, height;
        std::uint32_t dataOffset;
        bool rangeError;
        int code;
    } cases[] = {
        {65535, 65535, 0x80000000, true, 0},
        {26755, 26755, 0, true, 0},
        {26754, 26754, 0x80000000, false, 131},
        {26754, 26754, 0, false, 100},  // the file cannot hold that many pixels
    };
    for (const auto& c : cases) {
        Open({{1, 1, {0x05}}});
        const TBamFrameEntry entry{c.width, c.height, c.dataOffset};
        if (c.rangeError)
            EXPECT_THROW(DecodeFrame(*file_, entry, palette_, buffer_), ERangeError) << c.width;
        else
            EXPECT_EQ(InOutCode([&] { DecodeFrame(*file_, entry, palette_, buffer_); }), c.code) << c.width;
    }
}

}
