#include "ExtractionRun.h"

#include "BamMaker.h"
#include "PngReader.h"
#include "TestFiles.h"
#include "formats/LittleEndian.h"
#include "system/CheckedFile.h"
#include "system/OutputDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The blue, green and red of pixel (x, y), y counted from the top, as any
// reader of a bottom-up 24-bit bitmap finds it.
TBytes PixelAt(const TBytes& bitmap, int x, int y)
{
    const auto width = static_cast<int>(LittleEndian32(&bitmap[18]));
    const auto height = static_cast<int>(LittleEndian32(&bitmap[22]));
    const int stride = (3 * width + 3) / 4 * 4;
    const auto at = bitmap.begin() + 54 + (height - 1 - y) * stride + 3 * x;
    return TBytes(at, at + 3);
}

TBamDescription ThreeColourFrames()
{
    TBamDescription description = ParseBamDescription(R"(
        colour r 200 10 20
        colour g 30 180 40
        colour b 50 60 170
        frame
        r.g
        bb.
        frame
        rrgg.
        frame
        g
        .
        b
    )");
    return description;
}

class ExtractionRunTest : public testing::Test {
protected:
    std::string Input(const TBytes& bytes)
    {
        WriteBytes(directory_ / "input.bam", bytes);
        return directory_ / "input.bam";
    }
    std::string Output() const { return directory_ / "out"; }
    std::string Bitmap(unsigned n) const { return PictureFileName(Output(), n); }

    TTemporaryDirectory directory_;
};

// The first pixel of the frame's bitmap, from the top row, that is not as the
// description has it, or "none".
std::string FirstPixelUnlike(const TBytes& bitmap, const TBamDescription& description, const TFrameDescription& frame)
{
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            const std::uint8_t index = frame.Indices[y * frame.Width + x];
            const auto& colour = description.Palette[index];
            const TBytes expected = index == 0 ? TBytes{0, 0, 0} : TBytes{colour[0], colour[1], colour[2]};
            if (PixelAt(bitmap, x, y) != expected) return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "none";
}

TEST_F(ExtractionRunTest, WritesEveryFrameAsItLooks)
{
    const TBamDescription description = ThreeColourFrames();
    EXPECT_EQ(ExtractFrames(Input(MakeBamFile(description)), Output()).Pictures, 3u);
    EXPECT_EQ(FileNamesIn(Output()), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
    for (unsigned n = 1; n <= 3; ++n)
        EXPECT_EQ(FirstPixelUnlike(ReadBytes(Bitmap(n)), description, description.Frames[n - 1]), "none")
            << "frame " << n;
}

// Given a spare processor, large frames are decoded while the one before is
// written, the largest only once it is asked for; small ones before the first
// large one by the run itself. Without one, the run decodes every frame.
// Whichever way, each comes out as it looks.
TEST_F(ExtractionRunTest, FramesLargeAndSmallInAnyOrderComeOutAsTheyLook)
{
    TBamDescription description;
    for (int i = 0; i < 256; ++i) {
        const TBytes entry = TestPaletteEntry(static_cast<std::uint8_t>(i));
        description.Palette[i] = {entry[0], entry[1], entry[2], 0};
    }
    const std::pair<std::uint16_t, std::uint16_t> sizes[] = {
        {3, 2}, {200, 180}, {5, 5}, {1000, 800}, {190, 190}, {181, 181},
    };
    for (const auto& [width, height] : sizes) {
        TFrameDescription frame{width, height, {}};
        const auto n = static_cast<unsigned>(description.Frames.size());
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                frame.Indices.push_back(
                    (x * y + n) % 7 == 0 ? 0 : static_cast<std::uint8_t>(1 + (x + 3 * y + 17 * n) % 255));
        description.Frames.push_back(frame);
    }
    const std::string input = Input(MakeBamFile(description));
    for (const bool spareProcessor : {true, false}) {
        std::filesystem::remove_all(Output());
        TRunOptions options;
        options.SpareProcessor = spareProcessor;
        EXPECT_EQ(ExtractFrames(input, Output(), options).Pictures, std::size(sizes));
        for (unsigned n = 1; n <= std::size(sizes); ++n)
            EXPECT_EQ(FirstPixelUnlike(ReadBytes(Bitmap(n)), description, description.Frames[n - 1]), "none")
                << "frame " << n << (spareProcessor ? ", decoded ahead" : "");
    }
}

// A picture as letters, the top row first: '.' for black in a bitmap or
// see-through in a PNG file, r and g for the colours below, '?' otherwise;
// "" when it is not 5 x 4.
char LetterOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (red == 200 && green == 10 && blue == 20) return 'r';
    if (red == 30 && green == 180 && blue == 40) return 'g';
    return red + green + blue == 0 ? '.' : '?';
}

std::string BitmapLetters(const TBytes& bitmap)
{
    if (LittleEndian32(&bitmap[18]) != 5 || LittleEndian32(&bitmap[22]) != 4) return "";
    std::string letters;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const TBytes pixel = PixelAt(bitmap, x, y);
            letters += LetterOf(pixel[2], pixel[1], pixel[0]);
        }
    return letters;
}

std::string PngLetters(const TBytes& file)
{
    const TDecodedPng png = DecodePng(file);
    if (png.Width != 5 || png.Height != 4) return "";
    std::string letters;
    for (const auto& [red, green, blue, alpha] : png.Pixels)
        letters += alpha == 0                                          ? '.'
                   : alpha == 255 && LetterOf(red, green, blue) != '.' ? LetterOf(red, green, blue)
                                                                       : '?';
    return letters;
}

// Each frame on the canvas of 5 x 4 where the animation shows it, rounded
// to the left and up; an empty frame is the bare canvas. Bitmaps keep
// the black of runs, see-through PNG files make it their only clear colour.
TEST_F(ExtractionRunTest, CanvasFramesAllTakeTheCanvasWithEachFrameWhereTheAnimationShowsIt)
{
    TBamDescription description = ParseBamDescription(R"(
        colour r 200 10 20
        colour g 30 180 40
        frame
        rrrrr
        r...r
        rgggr
        frame
        gg
        frame
        r
        g
        r
        g
    )");
    description.Frames.push_back({});  // no pixels
    const std::string input = Input(MakeBamFile(description));
    const char* expected[] = {"rrrrr"
                              "r...r"
                              "rgggr"
                              ".....",
                              "....."
                              ".gg.."
                              "....."
                              ".....",
                              "..r.."
                              "..g.."
                              "..r.."
                              "..g..",
                              "....."
                              "....."
                              "....."
                              "....."};
    for (const bool png : {false, true}) {
        TRequest request;
        request.Canvas = true;
        request.Format = png ? "png" : "bmp";
        request.Transparent = png;
        TRunOptions options = Making(request);
        options.SpareProcessor = png;
        std::filesystem::remove_all(Output());
        ASSERT_EQ(ExtractFrames(input, Output(), options).Pictures, 4u);
        for (unsigned n = 1; n <= 4; ++n) {
            const TBytes file = ReadBytes(PictureFileName(Output(), n, options.Product.Format));
            EXPECT_EQ(png ? PngLetters(file) : BitmapLetters(file), expected[n - 1]) << "frame " << n;
        }
    }
}

TEST_F(ExtractionRunTest, ConvertingTwiceGivesTheSameBytes)
{
    const std::string input = Input(MakeBamFile(ThreeColourFrames()));
    ExtractFrames(input, Output());
    const TBytes first = ReadBytes(Bitmap(1));
    ExtractFrames(input, Output());
    EXPECT_EQ(ReadBytes(Bitmap(1)), first);
}

TEST_F(ExtractionRunTest, NamesFramesByNumberWithoutLeadingZeros)
{
    std::vector<TRawFrame> frames(12, TRawFrame{1, 1, {0x05}});
    ExtractFrames(Input(RawBamFile(frames)), Output());
    std::vector<std::string> expected;
    for (int n = 1; n <= 12; ++n) expected.push_back(std::to_string(n) + ".bmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNamesIn(Output()), expected);
}

TEST_F(ExtractionRunTest, BitmapsOfAnEarlierLongerFileStay)
{
    ExtractFrames(Input(RawBamFile(std::vector<TRawFrame>(4, TRawFrame{1, 1, {0x05}}))), Output());
    const TBytes earlierFourth = ReadBytes(Bitmap(4));
    ExtractFrames(Input(RawBamFile({{2, 1, {0x06, 0x07}}})), Output());
    EXPECT_EQ(FileNamesIn(Output()), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp", "4.bmp"}));
    EXPECT_EQ(ReadBytes(Bitmap(1)).size(), 54u + 8);
    EXPECT_EQ(ReadBytes(Bitmap(4)), earlierFourth);
}

TEST_F(ExtractionRunTest, FramesMayShareTheirData)
{
    TBytes bytes = RawBamFile({{2, 2, {0x05, 0x06, 0x07, 0x08}}, {2, 2, {}}});
    std::copy(bytes.begin() + 32, bytes.begin() + 36, bytes.begin() + 44);  // frame 2's DataOffset = frame 1's
    ExtractFrames(Input(bytes), Output());
    EXPECT_EQ(ReadBytes(Bitmap(2)), ReadBytes(Bitmap(1)));
}

// Deep collections: over 300 characters, past what Windows allows a path
// unless the path is marked as long. Written and read through the program's
// own file services, which mark it.
TEST_F(ExtractionRunTest, PathsLongerThan260CharactersWork)
{
    std::string deep = Output();
    while (deep.size() < 300) deep += "/a folder of forty characters, and deep";
    EnsureOutputDirectory(deep);
    const TBytes animation = MakeBamFile(ThreeColourFrames());
    TCheckedFile input = TCheckedFile::CreateNew(deep + "/input.bam");
    input.Write(animation.data(), animation.size());
    input.Close();

    EXPECT_EQ(ExtractFrames(deep + "/input.bam", deep + "/frames").Pictures, 3u);
    TCheckedFile bitmap = TCheckedFile::OpenForReading(deep + "/frames/3.bmp");
    TBytes bytes(static_cast<std::size_t>(bitmap.Size()));
    bitmap.Read(bytes.data(), bytes.size());
    ExtractFrames(Input(animation), Output());
    EXPECT_EQ(bytes, ReadBytes(Bitmap(3)));
}

TEST_F(ExtractionRunTest, AFileWithoutFramesStillMakesTheDirectory)
{
    EXPECT_EQ(ExtractFrames(Input(RawBamFile({})), Output() + "/deeper/still").Pictures, 0u);
    EXPECT_TRUE(FileNamesIn(Output() + "/deeper/still").empty());
}

TEST_F(ExtractionRunTest, AFileThatCannotBeOpenedIsReportedAfterTheDirectoryIsMade)
{
    EXPECT_EQ(InOutCode([&] { ExtractFrames(directory_ / "missing.bam", Output()); }), 2);
    EXPECT_TRUE(FileNamesIn(Output()).empty());
}

// One entry point makes each product where the layout placed the file: the
// frames in its folder, a sheet or an animation at its picture's path.
TEST(ExtractBam, PutsEachProductWhereTheLayoutPlacedTheFile)
{
    TInputFile entry;
    entry.folder = "sprites/walk";
    entry.picture = "sheets/walk";
    const auto asked = [](const char* format, bool sheet = false) {
        TRequest request;
        request.Format = format;
        request.Sheet = sheet;
        return request;
    };
    const struct {
        TRequest request;
        std::size_t pictures;  // as the run counts them: a sheet with its atlas is one
        std::vector<std::string> names;
    } cases[] = {
        {asked("bmp"), 3, {"sprites/walk/1.bmp", "sprites/walk/2.bmp", "sprites/walk/3.bmp"}},
        {asked("", true), 1, {"sheets/walk.png", "sheets/walk.json"}},
        {asked("gif"), 1, {"sheets/walk.gif"}},
        {asked("apng"), 1, {"sheets/walk.png"}},
    };
    const TBytes bytes = MakeBamFile(ThreeColourFrames());
    for (const auto& c : cases) {
        TRunOptions options;
        options.Product = CheckedProduct(c.request);
        TMemorySink sink;
        TCheckedFile input = TCheckedFile::OverBytes(bytes);
        EXPECT_EQ(ExtractBam(input, entry, sink, options).Pictures, c.pictures);
        std::vector<std::string> names;
        for (const auto& picture : sink.Pictures()) names.push_back(picture.first);
        EXPECT_EQ(names, c.names) << c.request.Format;
    }
}

TEST_F(ExtractionRunTest, AFilesFolderOfFramesIsMadeEvenWhenTheFileTurnsOutDamaged)
{
    TInputFile entry;
    entry.folder = "deep/cut";
    const TBytes whole = MakeBamFile(ThreeColourFrames());
    const std::string input = Input(TBytes(whole.begin(), whole.begin() + 10));
    EXPECT_EQ(InOutCode([&] { ExtractBam(input, Output(), entry, {}); }), 100);
    EXPECT_TRUE(std::filesystem::is_directory(Output() + "/deep/cut"));
    EXPECT_TRUE(FileNamesIn(Output() + "/deep/cut").empty());
}

TEST_F(ExtractionRunTest, AFrameCutShortLeavesEarlierBitmapsAndReplacesNone)
{
    // Bitmaps of an earlier run under the same names.
    MakeDirectory(Output());
    WriteBytes(Bitmap(2), {'o', 'l', 'd'});

    // Frame 2 needs three pixels, and its data, the last in the file, holds two.
    TBytes bytes = RawBamFile({{2, 1, {0x05, 0x06}}, {3, 1, {0x07, 0x08}}, {2, 1, {}}});
    std::copy(bytes.begin() + 32, bytes.begin() + 36, bytes.begin() + 56);  // frame 3 reuses frame 1's data
    EXPECT_EQ(InOutCode([&] { ExtractFrames(Input(bytes), Output()); }), 100);

    EXPECT_EQ(FileNamesIn(Output()), (std::vector<std::string>{"1.bmp", "2.bmp"}));
    EXPECT_EQ(ReadBytes(Bitmap(1)).size(), 62u);
    EXPECT_EQ(ReadBytes(Bitmap(2)), (TBytes{'o', 'l', 'd'}));
}

TEST_F(ExtractionRunTest, ALargeFrameCutShortFailsAfterEveryFrameBeforeIt)
{
    MakeDirectory(Output());
    WriteBytes(Bitmap(3), {'o', 'l', 'd'});
    // 40,000 pixels each; frame 3, the last in the file, holds a tenth of its runs.
    const TRawFrame whole{200, 200, BlackRuns(157)};
    const std::string input = Input(RawBamFile({whole, whole, {200, 200, BlackRuns(15)}}));
    EXPECT_EQ(InOutCode([&] { ExtractFrames(input, Output(), DecodingAhead()); }), 100);
    EXPECT_EQ(FileNamesIn(Output()), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
    EXPECT_EQ(ReadBytes(Bitmap(2)).size(), 54u + 200 * 600);
    EXPECT_EQ(ReadBytes(Bitmap(3)), (TBytes{'o', 'l', 'd'}));
}

TEST_F(ExtractionRunTest, OutputThatCannotBeMadeFailsAfterTheFrameIsDecoded)
{
    WriteBytes(Output(), {'x'});  // a file where the directory should be
    EXPECT_EQ(InOutCode([&] { ExtractFrames(Input(RawBamFile({{1, 1, {0x05}}})), Output()); }), 3);
    EXPECT_EQ(InOutCode([&] { ExtractFrames(Input(RawBamFile({{1, 1, {}}})), Output()); }), 100);
}

TEST_F(ExtractionRunTest, ABitmapNameTakenByADirectoryIsRefusedAndLeavesNoTemporaryFile)
{
    MakeDirectory(Output());
    MakeDirectory(Bitmap(1));
    EXPECT_EQ(InOutCode([&] { ExtractFrames(Input(RawBamFile({{1, 1, {0x05}}})), Output()); }), 5);
    EXPECT_EQ(FileNamesIn(Output()), (std::vector<std::string>{"1.bmp"}));
}

// Every cut of a good file fails where its data ends: the bitmaps before the
// cut are whole and exact, and nothing of the frame it falls in is left.
TEST_F(ExtractionRunTest, EveryCutOfAFileFailsWith100AndLeavesOnlyWholeBitmaps)
{
    const TBytes whole = MakeBamFile(ThreeColourFrames());
    ExtractFrames(Input(whole), Output());
    std::vector<TBytes> reference;
    for (unsigned n = 1; n <= 3; ++n) reference.push_back(ReadBytes(Bitmap(n)));

    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::filesystem::remove_all(Output());
        const TBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(InOutCode([&] { ExtractFrames(Input(cut), Output()); }), 100) << length;
        const std::vector<std::string> names = FileNamesIn(Output());
        for (std::size_t n = 1; n <= names.size(); ++n)
            ASSERT_EQ(ReadBytes(Bitmap(static_cast<unsigned>(n))), reference[n - 1]) << length;
    }
}

// Another program cuts the file short and writes the rest back, again and
// again, while it is read: every run ends with the right bitmaps or with
// code 100, however the two meet.
TEST_F(ExtractionRunTest, AFileChangingWhileReadEndsInRightBitmapsOrCode100)
{
    const TBytes whole = MakeBamFile(ThreeColourFrames());
    const std::string input = Input(whole);
    ExtractFrames(input, Output());
    const TBytes lastBitmap = ReadBytes(Bitmap(3));

    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (std::size_t cut = 0; !done; cut = (cut + 97) % whole.size()) {
            std::filesystem::resize_file(input, cut);
            std::ofstream tail(input, std::ios::binary | std::ios::app);
            tail.write(reinterpret_cast<const char*>(whole.data() + cut),
                       static_cast<std::streamsize>(whole.size() - cut));
        }
    });
    int completed = 0;
    for (int run = 0; run < 300; ++run) {
        std::filesystem::remove_all(Output());
        const int code = InOutCode([&] { ExtractFrames(input, Output()); });
        EXPECT_TRUE(code == 0 || code == 100) << code;
        if (code == 0) {
            ++completed;
            EXPECT_EQ(ReadBytes(Bitmap(3)), lastBitmap);
        }
    }
    done = true;
    changer.join();
    std::printf("%d of 300 runs met the whole file\n", completed);
}

TEST(OutputDirectory, AnEmptyPathIsRefused)
{
    try {
        EnsureOutputDirectory("");
        FAIL() << "no exception";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), "Das Verzeichnis kann nicht erstellt werden");
    }
}

}
