// Sprite sheets read back by an independent PNG decoder and cut by their
// atlas: every frame against its own PNG picture, pixel and alpha.
#include "ExtractionRun.h"
#include "PngReader.h"
#include "TestFiles.h"
#include "formats/JsonWriter.h"
#include "sheet/Atlas.h"
#include "sheet/SpriteSheet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using TRgba = std::array<std::uint8_t, 4>;
using TSizes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Frames of odd sizes and asymmetric pixels, two of them alike (2 and 5),
// one alike in size only (4), one of no pixels (6), and runs everywhere.
TBytes AnimationWithFramesAlike()
{
    const TRawFrame second{5, 3, {0x01, 0x00, 0x01, 0x07, 0x09, 0x00, 0x00, 0x0B, 0x0C, 0x0D, 0x00, 0x02, 0x00, 0x02}};
    TRawFrame fourth = second;
    fourth.Data[3] = 0x08;
    return RawBamFile({{3, 2, {0x05, 0x00, 0x00, 0x06, 0x07, 0xFE, 0x00, 0x00}},
                       second,
                       {1, 4, {0x00, 0x01, 0x10, 0x11}},
                       fourth,
                       second,
                       {0, 9, {0x00, 0x00}},
                       {7, 1, {0x20, 0x21, 0x00, 0x03, 0x22}}});
}

// Sizes from 1 to 64 a side, as a seed picks them, the same every run.
TSizes MixedSizes(std::size_t count, std::uint32_t seed)
{
    TSizes sizes;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        sizes.emplace_back(1 + (seed >> 16) % 64, 1 + (seed >> 8) % 64);
    }
    return sizes;
}

struct TCutFrame {
    TSheetPlace Place;
    std::vector<TRgba> Pixels;
};

// The sheet's frames, in order, cut out by the atlas.
std::vector<TCutFrame> CutOut(const TDecodedPng& sheet, const nlohmann::json& atlas)
{
    std::vector<TCutFrame> frames;
    for (std::size_t n = 1; atlas["frames"].contains(std::to_string(n)); ++n) {
        const nlohmann::json& frame = atlas["frames"][std::to_string(n)]["frame"];
        TCutFrame cut{{frame["x"], frame["y"], frame["w"], frame["h"]}, {}};
        for (std::uint32_t y = cut.Place.Y; y < cut.Place.Y + cut.Place.Height; ++y)
            for (std::uint32_t x = cut.Place.X; x < cut.Place.X + cut.Place.Width; ++x)
                cut.Pixels.push_back(sheet.Pixels.at(std::size_t{y} * sheet.Width + x));
        frames.push_back(cut);
    }
    return frames;
}

class SpriteSheetTest : public testing::Test {
protected:
    std::string Input(const TBytes& bytes)
    {
        WriteBytes(directory_ / "walk.bam", bytes);
        return directory_ / "walk.bam";
    }
    std::string Sheet() const { return directory_ / "sheets/walk"; }
    void MakeSheet(const std::string& input, bool transparent = false, double padding = 1)
    {
        TRequest request;
        request.Sheet = true;
        request.Transparent = transparent;
        request.Opaque = !transparent;
        request.Padding = padding;
        TInputFile entry;
        entry.picture = "walk";
        ExtractBam(input, directory_ / "sheets", entry, Making(request));
    }
    nlohmann::json Atlas() const { return nlohmann::json::parse(ReadBytes(Sheet() + ".json")); }

    // Each frame as its own PNG picture, read back.
    std::vector<TDecodedPng> FramePictures(const std::string& input, bool transparent)
    {
        const TRunOptions options = PngFrames(transparent);
        const std::size_t count = ExtractFrames(input, directory_ / "frames", options).Pictures;
        std::vector<TDecodedPng> pictures;
        for (unsigned n = 1; n <= count; ++n)
            pictures.push_back(DecodePng(ReadBytes(PictureFileName(directory_ / "frames", n, TPictureFormat::Png))));
        return pictures;
    }

    TTemporaryDirectory directory_;
};

TEST_F(SpriteSheetTest, EachFrameCutOutByTheAtlasIsItsOwnPicture)
{
    const std::string input = Input(AnimationWithFramesAlike());
    for (const bool transparent : {false, true}) {
        for (const std::uint32_t padding : {0u, 1u, 3u}) {
            MakeSheet(input, transparent, padding);
            const TDecodedPng sheet = DecodePng(ReadBytes(Sheet() + ".png"));
            const std::vector<TCutFrame> cut = CutOut(sheet, Atlas());
            const std::vector<TDecodedPng> pictures = FramePictures(input, transparent);
            ASSERT_EQ(cut.size(), pictures.size());
            for (std::size_t i = 0; i < cut.size(); ++i) {
                const std::string what = "frame " + std::to_string(i + 1) + ", padding " + std::to_string(padding) +
                                         (transparent ? ", see-through" : "");
                EXPECT_EQ(cut[i].Place.Width, pictures[i].Width) << what;
                EXPECT_EQ(cut[i].Place.Height, pictures[i].Height) << what;
                // A frame of no pixels is see-through as its own picture, black on an opaque sheet.
                if (transparent || i != 5) {
                    EXPECT_EQ(cut[i].Pixels, pictures[i].Pixels) << what;
                }
            }
            EXPECT_EQ(sheet.CarriesTransparency, transparent);
        }
    }
}

TEST_F(SpriteSheetTest, FramesAlikeShareARectangleAndTheRestKeepTheirPadding)
{
    MakeSheet(Input(AnimationWithFramesAlike()), false, 3);
    const nlohmann::json atlas = Atlas();
    std::vector<TSheetPlace> places;
    for (const TCutFrame& frame : CutOut(DecodePng(ReadBytes(Sheet() + ".png")), atlas)) places.push_back(frame.Place);
    ASSERT_EQ(places.size(), 7u);
    EXPECT_EQ(std::tie(places[1].X, places[1].Y), std::tie(places[4].X, places[4].Y));
    EXPECT_NE(std::tie(places[1].X, places[1].Y), std::tie(places[3].X, places[3].Y));
    std::set<std::pair<std::uint32_t, std::uint32_t>> corners;
    for (const TSheetPlace& place : places) corners.insert({place.X, place.Y});
    EXPECT_EQ(corners.size(), 6u);
    EXPECT_EQ(atlas["animations"]["walk"], nlohmann::json({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(atlas["meta"]["image"], "walk.png");
    // A frame of no pixels: one pixel of index 0, amid the canvas of 7 x 9.
    EXPECT_EQ(atlas["frames"]["6"]["frame"]["w"], 1);
    EXPECT_EQ(atlas["frames"]["6"]["spriteSourceSize"], nlohmann::json({{"x", 3}, {"y", 4}, {"w", 1}, {"h", 1}}));
    EXPECT_EQ(atlas["frames"]["6"]["sourceSize"], nlohmann::json({{"w", 7}, {"h", 9}}));
}

// A grid's cells are the canvas frames, one for each frame, frames alike
// too, and the atlas gives each its cell, all of it on the canvas.
TEST_F(SpriteSheetTest, EachGridCellIsItsFramesCanvasPicture)
{
    const std::string input = Input(AnimationWithFramesAlike());
    for (const char* layout : {"grid", "strip"}) {
        TRequest request;
        request.Sheet = true;
        request.Layout = layout;
        request.Extrude = 1;
        TInputFile entry;
        entry.picture = "walk";
        ExtractBam(input, directory_ / "sheets", entry, Making(request));
        const nlohmann::json atlas = Atlas();
        const std::vector<TCutFrame> cut = CutOut(DecodePng(ReadBytes(Sheet() + ".png")), atlas);
        request = {};
        request.Format = "png";
        request.Transparent = true;
        request.Canvas = true;
        ExtractFrames(input, directory_ / "frames", Making(request));
        ASSERT_EQ(cut.size(), 7u) << layout;
        std::set<std::pair<std::uint32_t, std::uint32_t>> corners;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            const TDecodedPng picture =
                DecodePng(ReadBytes(PictureFileName(directory_ / "frames", i + 1, TPictureFormat::Png)));
            const std::string what = std::string(layout) + " frame " + std::to_string(i + 1);
            EXPECT_EQ(std::make_pair(cut[i].Place.Width, cut[i].Place.Height), std::make_pair(7u, 9u)) << what;
            EXPECT_EQ(cut[i].Pixels, picture.Pixels) << what;
            const nlohmann::json& onCanvas = atlas["frames"][std::to_string(i + 1)]["spriteSourceSize"];
            EXPECT_EQ(onCanvas, nlohmann::json({{"x", 0}, {"y", 0}, {"w", 7}, {"h", 9}})) << what;
            corners.insert({cut[i].Place.X, cut[i].Place.Y});
        }
        EXPECT_EQ(corners.size(), 7u) << layout;
        // Cells in ringed steps of 7 + 2 + 1 by 9 + 2 + 1: three columns make the sheet closest to square, a strip one
        // row.
        const bool strip = std::string(layout) == "strip";
        EXPECT_EQ(std::make_pair(cut[6].Place.X, cut[6].Place.Y),
                  strip ? std::make_pair(61u, 1u) : std::make_pair(1u, 25u))
            << layout;
    }
}

// Cells in their order, in the columns asked for or in those that make the
// sheet closest to square, the fewer on a tie.
TEST(SheetLayout, GridCellsFillRowsOfTheColumnsAskedOrTheSquarest)
{
    const struct {
        std::size_t count;
        std::uint32_t width, height, columns, padding, extrude;
        bool powerOfTwo;
        std::uint32_t sheetWidth, sheetHeight, lastX, lastY;
    } cases[] = {
        {7, 7, 9, 0, 0, 0, false, 21, 27, 0, 18},  // 3 columns: 21 x 27 against 14 x 36 and 28 x 18
        {2, 1, 1, 0, 0, 0, false, 1, 2, 0, 1},     // 1 x 2 and 2 x 1 alike: the fewer columns
        {3, 2, 2, 4, 1, 1, false, 19, 4, 11, 1},   // columns asked beyond the cells: the row stays as wide
        {3, 3, 3, 0, 0, 0, true, 8, 8, 0, 3},      // 6 x 6, sides rounded up
        {5, 4, 2, 1, 3, 0, false, 4, 22, 0, 20},   // one column
        {0, 4, 2, 0, 3, 0, false, 1, 1, 0, 0},     // no frames: a pixel
    };
    for (const auto& c : cases) {
        const TSheetPlan layout = PlanGrid(c.count, c.width, c.height, c.columns, c.padding, c.extrude, c.powerOfTwo);
        const std::string what = std::to_string(c.count) + " cells of " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height) + ", columns " + std::to_string(c.columns);
        EXPECT_EQ(std::make_pair(layout.Width, layout.Height), std::make_pair(c.sheetWidth, c.sheetHeight)) << what;
        ASSERT_EQ(layout.Places.size(), c.count) << what;
        if (c.count == 0) continue;
        EXPECT_EQ(std::make_pair(layout.Places.back().X, layout.Places.back().Y), std::make_pair(c.lastX, c.lastY))
            << what;
    }
    EXPECT_THROW(PlanGrid(3, 9000, 1, 2, 0), Exception);
    EXPECT_THROW(PlanGrid(3, 1, 9000, 1, 0), Exception);
    EXPECT_NO_THROW(PlanGrid(3, 8192, 1, 2, 0));
}

// However many rectangles and whatever their padding: inside the sheet and
// never nearer each other than the padding, on rows at most twice as wide
// as the square root of their area.
TEST(SheetLayout, KeepsRectanglesApartOnTheSheet)
{
    const struct {
        TSizes sizes;
        std::uint32_t padding;
    } cases[] = {
        {TSizes(100, {400, 400}), 1},
        {TSizes(7, {1, 1}), 0},
        {{{3, 2}, {500, 1}, {1, 500}, {40, 40}, {41, 39}, {2, 300}, {90, 1}}, 3},
        {MixedSizes(500, 7), 2},
        {TSizes(1, {16384, 16384}), 1},
    };
    for (const auto& c : cases) {
        const TSheetPlan layout = PlanSheet(c.sizes, c.padding);
        ASSERT_EQ(layout.Places.size(), c.sizes.size());
        for (std::size_t i = 0; i < layout.Places.size(); ++i) {
            const TSheetPlace& a = layout.Places[i];
            EXPECT_EQ(std::make_pair(a.Width, a.Height), c.sizes[i]);
            EXPECT_LE(a.X + a.Width, layout.Width);
            EXPECT_LE(a.Y + a.Height, layout.Height);
            for (std::size_t j = 0; j < i; ++j) {
                const TSheetPlace& b = layout.Places[j];
                const bool apart = a.X >= b.X + b.Width + c.padding || b.X >= a.X + a.Width + c.padding ||
                                   a.Y >= b.Y + b.Height + c.padding || b.Y >= a.Y + a.Height + c.padding;
                EXPECT_TRUE(apart) << j << " and " << i;
            }
        }
        EXPECT_LE(std::max(layout.Width, layout.Height), 4 * std::min(layout.Width, layout.Height) + 4)
            << c.sizes.size() << " rectangles";
    }
}

// Of the layouts tried, the least area is kept: never more than rows in
// frame order, and much less where tall and flat frames take turns.
TEST(SheetLayout, PacksTighterThanRowsInFrameOrder)
{
    TSizes turns;
    for (int i = 0; i < 40; ++i) turns.push_back(i % 2 == 0 ? std::make_pair(10u, 60u) : std::make_pair(60u, 10u));
    for (const TSizes& sizes : {turns, MixedSizes(300, 1), MixedSizes(2000, 2), TSizes(9, {5, 7})}) {
        for (const bool powerOfTwo : {false, true}) {
            const TSheetPlan tight = PlanSheet(sizes, 1, 1, powerOfTwo);
            const TSheetPlan rows = PlanSheet(sizes, 1, 1, powerOfTwo, TPacking::InOrderShelves);
            EXPECT_LE(std::uint64_t{tight.Width} * tight.Height, std::uint64_t{rows.Width} * rows.Height)
                << sizes.size() << " rectangles" << (powerOfTwo ? ", powers of two" : "");
        }
    }
    const TSheetPlan tight = PlanSheet(turns, 1), rows = PlanSheet(turns, 1, 0, false, TPacking::InOrderShelves);
    EXPECT_LT(std::uint64_t{tight.Width} * tight.Height * 10, std::uint64_t{rows.Width} * rows.Height * 7)
        << tight.Width << " x " << tight.Height << " against " << rows.Width << " x " << rows.Height;
}

// Each rectangle's ring of repeated edges lies on the sheet, the rings the
// padding apart; asked for, both sides are powers of two and still close to
// square.
TEST(SheetLayout, RingsAndPowerOfTwoSidesStayOnTheSheet)
{
    const struct {
        TSizes sizes;
        std::uint32_t padding, extrude;
        bool powerOfTwo;
    } cases[] = {
        {TSizes(100, {400, 400}), 1, 0, true},
        {TSizes(7, {1, 1}), 0, 16, true},
        {{{3, 2}, {500, 1}, {1, 500}, {40, 40}, {41, 39}, {2, 300}, {90, 1}}, 3, 2, false},
        {{{3, 2}, {500, 1}, {1, 500}, {40, 40}, {41, 39}, {2, 300}, {90, 1}}, 0, 5, true},
    };
    const auto power = [](std::uint32_t side) { return (side & (side - 1)) == 0; };
    for (const auto& c : cases) {
        const TSheetPlan layout = PlanSheet(c.sizes, c.padding, c.extrude, c.powerOfTwo);
        const std::uint32_t gap = c.padding + 2 * c.extrude;
        for (std::size_t i = 0; i < layout.Places.size(); ++i) {
            const TSheetPlace& a = layout.Places[i];
            EXPECT_EQ(std::make_pair(a.Width, a.Height), c.sizes[i]);
            EXPECT_TRUE(a.X >= c.extrude && a.Y >= c.extrude) << i;
            EXPECT_TRUE(a.Right() + c.extrude <= layout.Width && a.Bottom() + c.extrude <= layout.Height) << i;
            for (std::size_t j = 0; j < i; ++j) {
                const TSheetPlace& b = layout.Places[j];
                EXPECT_TRUE(a.X >= b.Right() + gap || b.X >= a.Right() + gap || a.Y >= b.Bottom() + gap ||
                            b.Y >= a.Bottom() + gap)
                    << j << " and " << i;
            }
        }
        if (c.powerOfTwo) {
            EXPECT_TRUE(power(layout.Width) && power(layout.Height)) << layout.Width << " x " << layout.Height;
        }
        EXPECT_LE(std::max(layout.Width, layout.Height), 2 * std::min(layout.Width, layout.Height) + 2 * gap);
    }
}

// The atlases and the listing keep their bytes as they are written in
// pieces: the text is what nlohmann's dump made of the same document,
// escapes and bytes that are not UTF-8 included, indented or compact.
TEST(JsonWriter, WritesTheTextNlohmannDumpsForTheDocument)
{
    using TJson = nlohmann::ordered_json;
    const std::string odd = "caf\xe9 \"q\" \\ \t\n\x01\x7f \xc3\x9c";
    TJson many = TJson::array();
    for (unsigned n = 0; n < 30000; ++n) many.push_back(n);  // more than a piece of 64 KiB
    const TJson document = {{"frames", TJson::object()},
                            {"empty", TJson::array()},
                            {"many", many},
                            {odd, {{"n", 4294967295u}, {"t", true}, {"f", false}, {"z", nullptr}, {"s", odd}}}};
    for (const auto layout : {TJsonWriter::TStyle::Indented, TJsonWriter::TStyle::Compact}) {
        std::string text;
        TStringOutput out(text);
        TJsonWriter json(out, layout);
        json.BeginObject();
        json.Key("frames").BeginObject();
        json.EndObject();
        json.Key("empty").BeginArray();
        json.EndArray();
        json.Key("many").BeginArray();
        for (unsigned n = 0; n < 30000; ++n) json.Number(n);
        json.EndArray();
        json.Key(odd).BeginObject();
        json.Key("n").Number(4294967295u);
        json.Key("t").Bool(true);
        json.Key("f").Bool(false);
        json.Key("z").Null();
        json.Key("s").String(odd);
        json.EndObject();
        json.EndObject();
        json.Finish();
        const bool indented = layout == TJsonWriter::TStyle::Indented;
        const std::string dumped =
            document.dump(indented ? 2 : -1, ' ', false, TJson::error_handler_t::replace) + (indented ? "\n" : "");
        // Where they part, briefly: a diff of the whole would take minutes.
        const std::size_t at =
            std::mismatch(text.begin(), text.end(), dumped.begin(), dumped.end()).first - text.begin();
        EXPECT_EQ(text.substr(at, 40), dumped.substr(at, 40)) << "they part at byte " << at;
        EXPECT_EQ(text.size(), dumped.size());
    }
}

// A name that libGDX's reader would take for a field, or trim, is refused
// rather than written into an atlas that reads back otherwise.
TEST(LibgdxAtlas, RefusesNamesTheFormatCannotCarry)
{
    std::string text;
    TStringOutput out(text);
    for (const char* name : {"walk:left", "walk\nleft", " walk", "walk\t", ""}) {
        TAtlas atlas;
        atlas.Name = name;
        atlas.Sheets.front().Image = "walk.png";
        EXPECT_THROW(WriteLibgdxAtlas(atlas, out), Exception) << name;
        EXPECT_EQ(text, "") << name;
    }
    TAtlas atlas;
    atlas.Name = "walk left (2)";
    atlas.Sheets.front().Image = "walk left (2).png";
    EXPECT_NO_THROW(WriteLibgdxAtlas(atlas, out));
}

// The limit cuts the rows that the packing tries: each way is still tried
// at the limit's width, and a second sheet made only when none fits one.
TEST(SheetLayout, FramesThatFitOneSheetWithinTheLimitGetOne)
{
    // 220 frames of 3 to 7 pixels a side and a flat one: their ringed rows
    // are cut at the limit, which once left only rows in frame order, on two sheets.
    TSizes tiny;
    std::uint32_t seed = 11;
    for (int i = 0; i < 220; ++i) {
        seed = seed * 1103515245u + 12345u;
        tiny.emplace_back(3 + (seed >> 16) % 5, 3 + (seed >> 8) % 5);
    }
    tiny.emplace_back(66, 2);
    const struct {
        std::uint32_t padding, extrude, maxSide;
    } cases[] = {{0, 2, 140}, {0, 2, 141}, {0, 2, 400}};
    for (const auto& c : cases) {
        const TSheetBook book = PlanSheets(tiny, c.padding, c.extrude, false, c.maxSide);
        EXPECT_EQ(book.Sheets.size(), 1u)
            << "padding " << c.padding << ", extrude " << c.extrude << ", within " << c.maxSide << ": "
            << book.Sheets[0].Width << " x " << book.Sheets[0].Height;
    }
}

// Of layouts nearly as small as the least, the squarer is kept: a long side
// is what graphics processors limit. Each case: the sides of the sheet.
TEST(SheetLayout, KeepsTheSquarerOfLayoutsNearlyAsSmall)
{
    const struct {
        TSizes sizes;
        std::uint32_t padding;
        bool powerOfTwo;
        std::uint32_t width, height;
    } cases[] = {
        {TSizes(100, {400, 400}), 1, false, 4009, 4009},  // 8019 x 2004 is 0.01 % smaller
        {TSizes(100, {400, 400}), 1, true, 4096, 4096},
        {TSizes(2, {100, 50}), 0, false, 100, 100},   // a row of 200 x 50 is as small
        {TSizes(3, {100, 100}), 0, false, 100, 300},  // 200 x 200 is a third larger: least area wins
        {TSizes(9, {5, 7}), 1, false, 17, 23},
    };
    for (const auto& c : cases) {
        const TSheetPlan layout = PlanSheet(c.sizes, c.padding, 0, c.powerOfTwo);
        EXPECT_EQ(std::make_pair(layout.Width, layout.Height), std::make_pair(c.width, c.height))
            << c.sizes.size() << " of " << c.sizes[0].first << " x " << c.sizes[0].second;
    }
}

TEST(SheetLayout, RefusesFramesThatCannotFit)
{
    for (const auto& [sizes, padding] : std::vector<std::pair<TSizes, std::uint32_t>>{
             {{{16385, 1}}, 0},            // wider than a sheet may be
             {TSizes(300, {1, 1}), 1024},  // tiny frames, padding of a thousand
             {TSizes(2, {16384, 9000}), 0},
         })
        EXPECT_THROW(PlanSheet(sizes, padding), Exception) << sizes.size() << " rectangles";
    EXPECT_NO_THROW(PlanSheet(TSizes(250, {1, 1}), 1024));  // 16 in each of 16 rows
}

TEST_F(SpriteSheetTest, ADamagedFileWritesNoSheetAndLeavesTheEarlierOneWhole)
{
    const TBytes whole = AnimationWithFramesAlike();
    MakeSheet(Input(whole));
    const TBytes png = ReadBytes(Sheet() + ".png");
    const TBytes json = ReadBytes(Sheet() + ".json");

    const TBytes cut(whole.begin(), whole.end() - 3);  // the last frame's data ends early
    EXPECT_EQ(InOutCode([&] { MakeSheet(Input(cut)); }), 100);
    EXPECT_EQ(ReadBytes(Sheet() + ".png"), png);
    EXPECT_EQ(ReadBytes(Sheet() + ".json"), json);
    EXPECT_EQ(FileNamesIn(directory_ / "sheets"), (std::vector<std::string>{"walk.json", "walk.png"}));
}

// Every atlas names its picture; engines would take a backslash in that
// name for a folder's end and look for the picture elsewhere.
TEST(SpriteSheet, ANameWithABackslashGetsNoSheet)
{
    const TBytes bytes = AnimationWithFramesAlike();
    TCheckedFile input = TCheckedFile::OverBytes(bytes);
    EXPECT_THROW(TSpriteSheet::Make(input, "walk\\..\\..\\elsewhere", "-", TProduct{}), Exception);
}

// Frames found alike by their hash may differ when drawn, as when the file
// changed between the readings: the sheets are then laid out anew, each such
// frame in a rectangle of its own, and drawn again.
TEST(SpriteSheet, FramesAlikeThatDifferWhenDrawnGetRectanglesOfTheirOwn)
{
    TBytes bytes = AnimationWithFramesAlike();
    TCheckedFile input = TCheckedFile::OverBytes(bytes);
    std::optional<TSpriteSheet> sheet = TSpriteSheet::Make(input, "walk", "-", TProduct{});
    ASSERT_TRUE(sheet);
    const auto place = [&](std::size_t frame) { return sheet->Atlas().Frames.at(frame).OnSheet; };
    ASSERT_EQ(place(4), place(1));  // frames 2 and 5, alike

    // Frame 5's pixels become frame 4's, which differ from frame 2's in one.
    TBamHeader header;
    TBamPalette palette;
    TCheckedFile reading = TCheckedFile::OverBytes(bytes);
    ReadBamHeader(reading, header, palette);
    bytes.at(ReadFrameEntry(reading, header, 5).DataOffset + 3) = 0x08;
    TBytes png;
    TVectorOutput out(png);
    EXPECT_FALSE(sheet->WritePng(0, out));
    EXPECT_FALSE(sheet->Stopped());
    EXPECT_NE(place(4), place(1));

    png.clear();
    ASSERT_TRUE(sheet->WritePng(0, out));
    const TDecodedPng drawn = DecodePng(png);
    const auto cut = [&](std::size_t frame) {
        std::vector<TRgba> pixels;
        const TRectangle at = place(frame);
        for (std::uint32_t y = at.Y; y < at.Y + at.Height; ++y)
            for (std::uint32_t x = at.X; x < at.X + at.Width; ++x)
                pixels.push_back(drawn.Pixels.at(std::size_t{y} * drawn.Width + x));
        return pixels;
    };
    EXPECT_EQ(cut(4), cut(3));
    EXPECT_NE(cut(4), cut(1));
}

// Frames that do not fit one sheet of the size asked go on further sheets,
// NAME-0.png, NAME-1.png, ..., each with its JSON hash, the first naming
// the others; every frame cut out of its sheet by its atlas is its own
// picture. An atlas that names one picture refuses the file, writing nothing.
TEST_F(SpriteSheetTest, FramesBeyondOneSheetGoOnFurtherSheets)
{
    const std::string input = Input(AnimationWithFramesAlike());
    TRequest request;
    request.Sheet = true;
    request.MaxSize = 64;
    request.Padding = 40;
    TInputFile entry;
    entry.picture = "walk";
    const std::size_t sheets = ExtractBam(input, directory_ / "sheets", entry, Making(request)).Pictures;
    ASSERT_GT(sheets, 1u);
    std::vector<std::string> names;
    for (std::size_t k = 0; k < sheets; ++k)
        for (const char* extension : {".json", ".png"}) names.push_back("walk-" + std::to_string(k) + extension);
    EXPECT_EQ(FileNamesIn(directory_ / "sheets"), names);
    const std::vector<TDecodedPng> pictures = FramePictures(input, true);
    std::set<std::string> found;
    for (std::size_t k = 0; k < sheets; ++k) {
        const std::string sheet = "walk-" + std::to_string(k);
        const nlohmann::json atlas = nlohmann::json::parse(ReadBytes(directory_ / ("sheets/" + sheet + ".json")));
        const TDecodedPng png = DecodePng(ReadBytes(directory_ / ("sheets/" + sheet + ".png")));
        EXPECT_LE(std::max(png.Width, png.Height), 64u) << sheet;
        EXPECT_EQ(atlas["meta"]["image"], sheet + ".png");
        for (const auto& [key, frame] : atlas["frames"].items()) {
            const nlohmann::json& r = frame["frame"];
            std::vector<TRgba> cut;
            for (std::uint32_t y = r["y"]; y < r["y"].get<std::uint32_t>() + r["h"].get<std::uint32_t>(); ++y)
                for (std::uint32_t x = r["x"]; x < r["x"].get<std::uint32_t>() + r["w"].get<std::uint32_t>(); ++x)
                    cut.push_back(png.Pixels.at(std::size_t{y} * png.Width + x));
            EXPECT_EQ(cut, pictures.at(std::stoul(key) - 1).Pixels) << sheet << " frame " << key;
            found.insert(key);
        }
    }
    EXPECT_EQ(found.size(), 7u);
    nlohmann::json others = nlohmann::json::array();
    for (std::size_t k = 1; k < sheets; ++k) others.push_back("walk-" + std::to_string(k) + ".json");
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(directory_ / "sheets/walk-0.json"))["meta"]["related_multi_packs"],
              others);

    std::filesystem::remove_all(directory_ / "sheets");
    request.Atlas = "aseprite";
    EXPECT_THROW(ExtractBam(input, directory_ / "sheets", entry, Making(request)), Exception);
    EXPECT_EQ(FileNamesIn(directory_ / "sheets"), std::vector<std::string>{});
}

// However many sheets: each within the size (of a power of two within it,
// with powerOfTwo), every rectangle with its ring on one of them, apart from
// the others there; one sheet when they fit on one. A rectangle larger than
// a sheet is refused.
TEST(SheetLayout, SheetsWithinTheSizeHoldEveryRectangleApart)
{
    const struct {
        TSizes sizes;
        std::uint32_t padding, extrude;
        bool powerOfTwo;
        std::uint32_t maxSide, most;
        std::size_t sheets;
    } cases[] = {
        {MixedSizes(300, 3), 1, 1, false, 128, 128, 0},
        {MixedSizes(300, 4), 2, 0, true, 100, 64, 0},
        {TSizes(5, {50, 50}), 20, 0, false, 64, 64, 5},
        {TSizes(5, {10, 10}), 1, 0, false, 64, 64, 1},
    };
    for (const auto& c : cases) {
        const TSheetBook book = PlanSheets(c.sizes, c.padding, c.extrude, c.powerOfTwo, c.maxSide);
        const std::string what = std::to_string(c.sizes.size()) + " rectangles within " + std::to_string(c.maxSide);
        if (c.sheets > 0) {
            EXPECT_EQ(book.Sheets.size(), c.sheets) << what;
        }
        EXPECT_GT(book.Sheets.size(), c.sheets == 0 ? 1u : 0u) << what;
        ASSERT_EQ(book.SheetOf.size(), c.sizes.size());
        ASSERT_EQ(book.Places.size(), c.sizes.size());
        for (const TSheetSize& sheet : book.Sheets) EXPECT_LE(std::max(sheet.Width, sheet.Height), c.most) << what;
        const std::uint32_t gap = c.padding + 2 * c.extrude;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const TSheetSize& sheet = book.Sheets[book.SheetOf[i]];
            const TSheetPlace& a = book.Places[i];
            EXPECT_EQ(std::make_pair(a.Width, a.Height), c.sizes[i]) << what;
            EXPECT_TRUE(a.X >= c.extrude && a.Y >= c.extrude && a.Right() + c.extrude <= sheet.Width &&
                        a.Bottom() + c.extrude <= sheet.Height)
                << what << ", rectangle " << i;
            for (std::size_t j = 0; j < i; ++j) {
                if (book.SheetOf[j] != book.SheetOf[i]) continue;
                const TSheetPlace& b = book.Places[j];
                EXPECT_TRUE(a.X >= b.Right() + gap || b.X >= a.Right() + gap || a.Y >= b.Bottom() + gap ||
                            b.Y >= a.Bottom() + gap)
                    << what << ", " << j << " and " << i;
            }
        }
    }
    EXPECT_THROW(PlanSheets({{65, 1}}, 0, 0, false, 64), Exception);
    EXPECT_THROW(PlanSheets({{63, 1}}, 0, 1, false, 64), Exception);   // its ring passes the side
    EXPECT_THROW(PlanSheets({{100, 1}}, 0, 0, true, 127), Exception);  // 64, the power of two within
}

// Cells over sheets: as many full rows as fit on each, in the same columns;
// a strip one row a sheet. A last sheet of less than a row is as wide as
// its cells.
TEST(SheetLayout, GridCellsFillSheetsRowByRow)
{
    // Steps of 32 x 22 within 64: two columns of three rows a sheet.
    const TSheetBook grid = PlanGridSheets(10, 30, 20, 0, 2, 0, false, 64);
    EXPECT_EQ(grid.SheetOf, (std::vector<std::size_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(grid.Sheets.size(), 2u);
    EXPECT_EQ(std::make_pair(grid.Sheets[1].Width, grid.Sheets[1].Height), std::make_pair(62u, 42u));
    EXPECT_EQ(std::make_pair(grid.Places[9].X, grid.Places[9].Y), std::make_pair(32u, 22u));
    const struct {
        std::size_t count;
        std::uint32_t columns;
        bool strip, powerOfTwo;
        std::uint32_t lastWidth, lastHeight;
    } last[] = {
        {5, 0, true, false, 30, 20},    // a strip: one cell left
        {5, 0, true, true, 32, 32},     // the same, its sides powers of two
        {13, 0, false, false, 30, 20},  // a grid: one cell in the last row of a sheet of its own
        {7, 2, false, false, 30, 20},   // the columns asked, one cell left
        {8, 0, false, false, 62, 20},   // a full row is as wide as the others
    };
    for (const auto& c : last) {
        const TSheetBook book = PlanGridSheets(c.count, 30, 20, c.columns, 2, 0, c.powerOfTwo, 64, c.strip);
        EXPECT_EQ(std::make_pair(book.Sheets.back().Width, book.Sheets.back().Height),
                  std::make_pair(c.lastWidth, c.lastHeight))
            << c.count << (c.strip ? " in a strip" : " in a grid");
    }
    EXPECT_EQ(PlanGridSheets(4, 30, 20, 0, 2, 0, false, 64).Sheets.size(), 1u);
    EXPECT_THROW(PlanGridSheets(4, 30, 20, 3, 2, 0, false, 64), Exception);  // 3 columns of 32 pass 64
    EXPECT_THROW(PlanGridSheets(4, 65, 20, 0, 0, 0, false, 64), Exception);
}

}
