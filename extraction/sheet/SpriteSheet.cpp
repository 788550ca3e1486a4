#include "SpriteSheet.h"

#include "Atlas.h"
#include "Failures.h"
#include "OutputNames.h"
#include "bam/FrameDecoder.h"
#include "formats/PngWriter.h"
#include "formats/Scaling.h"
#include "system/NameRules.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

namespace {

// A frame of no pixels is one pixel of index 0 on the sheet; each pixel is a block of scale x scale.
std::pair<std::uint32_t, std::uint32_t> SheetSize(const TBamFrameEntry& entry, std::uint32_t scale)
{
    if (std::uint32_t{entry.Width} * entry.Height == 0) return {scale, scale};
    return {entry.Width * scale, entry.Height * scale};
}

// Where a side of `side` lies in one of `room`, both scaled: where the
// animation shows it, scaled, which for an odd difference is not the middle
// of the scaled room.
std::uint32_t Centred(std::uint32_t room, std::uint32_t side, std::uint32_t scale)
{
    return (room - side) / scale / 2 * scale;
}

// The frame's indices, one a pixel, the top row first.
std::string_view IndicesOf(const TPixelBuffer& buffer)
{
    static constexpr char Background = 0;
    if (buffer.Count() == 0) return {&Background, 1};
    return {reinterpret_cast<const char*>(buffer.IndexRow(0)), buffer.Count()};
}

// The frames and the rectangles they are drawn into: frames alike share one.
struct TSheetFrames {
    std::vector<TBamFrameEntry> Entries;    // each frame's, as first read
    std::vector<std::size_t> RectangleOf;   // each frame's rectangle
    std::vector<std::size_t> FirstFrameOf;  // each rectangle's first frame, which draws it

    std::vector<std::pair<std::uint32_t, std::uint32_t>> Sizes(std::uint32_t scale) const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
        sizes.reserve(FirstFrameOf.size());
        for (const std::size_t frame : FirstFrameOf) sizes.push_back(SheetSize(Entries[frame], scale));
        return sizes;
    }
    // The animation's canvas, the box of its largest frames, 1 x 1 at least, scaled.
    std::pair<std::uint32_t, std::uint32_t> Canvas(std::uint32_t scale) const
    {
        std::uint32_t width = 1, height = 1;
        for (const TBamFrameEntry& entry : Entries) {
            width = std::max<std::uint32_t>(width, entry.Width);
            height = std::max<std::uint32_t>(height, entry.Height);
        }
        return {width * scale, height * scale};
    }
};

// The first reading: each frame's entry, and which frames look alike by
// their size and a hash of their pixels.
std::optional<TSheetFrames> FindFramesAlike(TCheckedFile& input, const TBamHeader& header, const TBamPalette& palette,
                                            TPixelBuffer& buffer, const std::function<bool()>& stopRequested)
{
    TSheetFrames frames;
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::size_t>, std::size_t> rectangleByLook;
    for (unsigned number = 1; number <= header.FrameCount; ++number) {
        if (stopRequested()) return std::nullopt;
        const TBamFrameEntry entry = ReadFrameEntry(input, header, number);
        DecodeFrame(input, entry, palette, buffer);
        const auto [width, height] = SheetSize(entry, 1);
        const auto look = std::make_tuple(width, height, std::hash<std::string_view>{}(IndicesOf(buffer)));
        const auto [rectangle, added] = rectangleByLook.emplace(look, frames.FirstFrameOf.size());
        if (added) frames.FirstFrameOf.push_back(frames.Entries.size());
        frames.RectangleOf.push_back(rectangle->second);
        frames.Entries.push_back(entry);
    }
    return frames;
}

// Each frame in a cell of its own, the canvas's size: the frames' entries alone are read.
TSheetFrames EveryFrameAlone(TCheckedFile& input, const TBamHeader& header)
{
    TSheetFrames frames;
    for (unsigned number = 1; number <= header.FrameCount; ++number) {
        frames.RectangleOf.push_back(frames.Entries.size());
        frames.FirstFrameOf.push_back(frames.Entries.size());
        frames.Entries.push_back(ReadFrameEntry(input, header, number));
    }
    return frames;
}

// The ring around a drawn rectangle: its edge pixels repeated `extrude`
// times, the corners taking the corner pixel.
void DrawRing(std::vector<std::uint8_t>& sheet, std::uint32_t sheetWidth, const TSheetPlace& place,
              std::uint32_t extrude)
{
    if (extrude == 0) return;
    const std::size_t left = place.X - extrude, ringedWidth = place.Width + 2 * extrude;
    const auto row = [&](std::uint32_t y) { return sheet.data() + std::size_t{y} * sheetWidth; };
    for (std::uint32_t y = place.Y; y < place.Bottom(); ++y) {
        std::memset(row(y) + left, row(y)[place.X], extrude);
        std::memset(row(y) + place.Right(), row(y)[place.Right() - 1], extrude);
    }
    for (std::uint32_t ring = 1; ring <= extrude; ++ring) {
        std::memcpy(row(place.Y - ring) + left, row(place.Y) + left, ringedWidth);
        std::memcpy(row(place.Bottom() - 1 + ring) + left, row(place.Bottom() - 1) + left, ringedWidth);
    }
}

// The second reading, of the frames on a sheet (`onSheet`): each rectangle
// drawn by its first frame, scaled; every other frame of it compared with
// what is drawn. Returns the frames that differ after all (their hashes met
// by chance, or the file changed), and the highest index drawn; nothing
// when a stop came first.
std::optional<std::vector<std::size_t>> DrawFrames(TCheckedFile& input, const TBamPalette& palette,
                                                   const TSheetFrames& frames, const TSheetBook& book,
                                                   std::span<const std::size_t> onSheet, std::uint32_t sheetWidth,
                                                   const TProduct& product, std::vector<std::uint8_t>& sheet,
                                                   TPixelBuffer& buffer, std::uint8_t& highest,
                                                   const std::function<bool()>& stopRequested)
{
    const std::uint32_t scale = product.Scale;
    std::vector<std::uint8_t> scaledRow;
    std::vector<std::size_t> differing;
    for (const std::size_t frame : onSheet) {
        if (stopRequested()) return std::nullopt;
        DecodeFrame(input, frames.Entries[frame], palette, buffer);
        const std::string_view indices = IndicesOf(buffer);
        const std::size_t rectangle = frames.RectangleOf[frame];
        const TSheetPlace& place = book.Places[rectangle];
        const auto [width, height] = SheetSize(frames.Entries[frame], scale);
        // A cell's frame lies where the canvas puts it; a packed one fills its rectangle.
        const TRectangle drawn{place.X + Centred(place.Width, width, scale),
                               place.Y + Centred(place.Height, height, scale), width, height};
        const bool draws = frames.FirstFrameOf[rectangle] == frame;
        bool alike = true;
        scaledRow.resize(drawn.Width);
        for (std::uint32_t row = 0; row < drawn.Height; ++row) {
            std::uint8_t* to = sheet.data() + (std::size_t{drawn.Y} + row) * sheetWidth + drawn.X;
            const auto* from = reinterpret_cast<const std::uint8_t*>(indices.data()) +
                               std::size_t{row / scale} * (drawn.Width / scale);
            if (scale > 1) {
                ScaleRow<1>(from, drawn.Width / scale, scale, scaledRow.data());
                from = scaledRow.data();
            }
            if (draws)
                std::memcpy(to, from, drawn.Width);
            else
                alike = alike && std::memcmp(to, from, drawn.Width) == 0;
        }
        if (!alike) differing.push_back(frame);
        if (!draws) continue;
        DrawRing(sheet, sheetWidth, place, product.Extrude);
        for (const char index : indices) highest = std::max(highest, static_cast<std::uint8_t>(index));
    }
    return differing;
}

// Where each frame lies: on which sheet and where, and on the canvas, the
// box of the largest frame, centred in it.
TAtlas AtlasOf(const std::string& name, const std::string& dash, const TSheetFrames& frames, const TSheetBook& book,
               const TProduct& product)
{
    TAtlas atlas{.Name = name, .Sheets = {}, .Fps = product.Fps};
    for (std::size_t k = 0; k < book.Sheets.size(); ++k) {
        const std::string sheet = SheetName(name, k, book.Sheets.size(), dash);
        atlas.Sheets.push_back({sheet + FormatInfo(product.Format).Extension,
                                sheet + AtlasInfo(product.Atlas).Extension, book.Sheets[k].Width,
                                book.Sheets[k].Height});
    }
    std::tie(atlas.CanvasWidth, atlas.CanvasHeight) = frames.Canvas(product.Scale);
    for (std::size_t frame = 0; frame < frames.Entries.size(); ++frame) {
        const std::size_t rectangle = frames.RectangleOf[frame], sheet = book.SheetOf[rectangle];
        const TSheetPlace& place = book.Places[rectangle];
        atlas.Frames.push_back({place,
                                {Centred(atlas.CanvasWidth, place.Width, product.Scale),
                                 Centred(atlas.CanvasHeight, place.Height, product.Scale), place.Width, place.Height},
                                sheet});
        ++atlas.Sheets[sheet].FrameCount;
    }
    for (std::size_t k = 1; k < atlas.Sheets.size(); ++k)
        atlas.Sheets[k].FirstFrame = atlas.Sheets[k - 1].FirstFrame + atlas.Sheets[k - 1].FrameCount;
    atlas.FramesBySheet.resize(atlas.Frames.size());
    std::vector<std::size_t> filled(atlas.Sheets.size());
    for (std::size_t frame = 0; frame < atlas.Frames.size(); ++frame) {
        const std::size_t sheet = atlas.Frames[frame].Sheet;
        atlas.FramesBySheet[atlas.Sheets[sheet].FirstFrame + filled[sheet]++] = frame;
    }
    return atlas;
}

// An atlas that names one picture cannot say where frames on others lie.
void RequireAtlasOfSheets(std::size_t sheets, const TProduct& product)
{
    const TAtlasInfo& atlas = AtlasInfo(product.Atlas);
    switch (atlas.Sheets) {
    case TSheetsInAtlas::OneASheet:
    case TSheetsInAtlas::All: return;
    case TSheetsInAtlas::One: break;
    }
    if (sheets > 1)
        throw Exception("its frames need " + std::to_string(sheets) + " sheets of at most " +
                        std::to_string(product.MaxSize) + " x " + std::to_string(product.MaxSize) +
                        " pixels, and an atlas of --atlas " + atlas.Name + " names one picture");
}

// Every atlas names its picture, and its reader looks for it beside the
// atlas by that name: a backslash, which readers on Windows, Godot and a
// browser's URLs all take for a folder's end, would lead it elsewhere, and
// bytes that are not UTF-8 cannot stand in an atlas's text as they are.
void RequireOneName(const std::string& name)
{
    if (name.find('\\') != std::string::npos)
        throw Exception("the name \"" + name +
                        "\" cannot name a sheet's picture: engines read its \\ as a folder's end");
    if (!IsUtf8(name)) throw Exception("its name is not UTF-8 text, so no atlas could name the sheet's picture");
}

}

struct TSpriteSheet::TState {
    TCheckedFile& Input;
    const TProduct Product;
    std::string Name;
    std::string Dash;
    std::function<bool()> StopRequested;
    TBamPalette Palette;
    TPixelBuffer Buffer;
    TSheetFrames Frames;
    TSheetBook Book;
    TAtlas Atlas;
    bool Stopped = false;

    void Plan()
    {
        const bool packed = Product.Arrangement == TSheetArrangement::Packed;
        const auto [canvasWidth, canvasHeight] = Frames.Canvas(Product.Scale);
        Book = packed ? PlanSheets(Frames.Sizes(Product.Scale), Product.Padding, Product.Extrude, Product.PowerOfTwo,
                                   Product.MaxSize)
                      : PlanGridSheets(Frames.Entries.size(), canvasWidth, canvasHeight, Product.Columns,
                                       Product.Padding, Product.Extrude, Product.PowerOfTwo, Product.MaxSize,
                                       Product.Arrangement == TSheetArrangement::Strip);
        RequireAtlasOfSheets(Book.Sheets.size(), Product);
        Atlas = AtlasOf(Name, Dash, Frames, Book, Product);
    }

    // Sheet `on` drawn into `sheet`: the frames that differ after all, or nothing after a stop.
    std::optional<std::vector<std::size_t>> Draw(std::size_t on, std::vector<std::uint8_t>& sheet,
                                                 std::uint8_t& highest)
    {
        const TSheetSize& size = Book.Sheets[on];
        sheet.assign(std::size_t{size.Width} * size.Height, 0);
        auto differing = DrawFrames(Input, Palette, Frames, Book, FramesOn(Atlas, on), size.Width, Product, sheet,
                                    Buffer, highest, StopRequested);
        Stopped = !differing;
        return differing;
    }

    // Each frame that differs gets a rectangle of its own, once the later
    // sheets have told theirs too, so that the sheets are planned anew once.
    void Separate(std::vector<std::size_t> differing, std::size_t from)
    {
        std::vector<std::uint8_t> sheet;
        std::uint8_t highest = 0;
        for (std::size_t on = from; on < Book.Sheets.size(); ++on) {
            const auto more = Draw(on, sheet, highest);
            if (!more) return;
            differing.insert(differing.end(), more->begin(), more->end());
        }
        for (const std::size_t frame : differing) {
            Frames.RectangleOf[frame] = Frames.FirstFrameOf.size();
            Frames.FirstFrameOf.push_back(frame);
        }
        Plan();
    }
};

std::optional<TSpriteSheet> TSpriteSheet::Make(TCheckedFile& input, const std::string& name, const std::string& dash,
                                               const TProduct& product, std::function<bool()> stopRequested)
{
    RequireOneName(name);
    auto state =
        std::make_unique<TState>(TState{input, product, name, dash, std::move(stopRequested), {}, {}, {}, {}, {}});
    TBamHeader header;
    ReadBamHeader(input, header, state->Palette);
    state->Buffer.KeepIndices();
    std::optional<TSheetFrames> found =
        product.Arrangement == TSheetArrangement::Packed
            ? FindFramesAlike(input, header, state->Palette, state->Buffer, state->StopRequested)
            : EveryFrameAlone(input, header);
    if (!found) return std::nullopt;
    state->Frames = std::move(*found);
    state->Plan();
    return TSpriteSheet(std::move(state));
}

TSpriteSheet::TSpriteSheet(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TSpriteSheet::TSpriteSheet(TSpriteSheet&&) noexcept = default;
TSpriteSheet& TSpriteSheet::operator=(TSpriteSheet&&) noexcept = default;
TSpriteSheet::~TSpriteSheet() = default;

std::size_t TSpriteSheet::Count() const { return state_->Book.Sheets.size(); }
const TAtlas& TSpriteSheet::Atlas() const { return state_->Atlas; }
TRgbPalette TSpriteSheet::Colours() const { return RgbPalette(state_->Palette); }
bool TSpriteSheet::Stopped() const { return state_->Stopped; }

std::optional<std::size_t> TSpriteSheet::WritePng(std::size_t k, TByteOutput& out)
{
    std::vector<std::uint8_t> sheet;
    std::uint8_t highest = 0;
    const auto differing = state_->Draw(k, sheet, highest);
    if (!differing) return std::nullopt;
    if (!differing->empty()) {
        state_->Separate(*differing, k + 1);
        return std::nullopt;
    }
    const TSheetSize& size = state_->Book.Sheets[k];
    const TIndexedPicture picture{size.Width, size.Height, sheet.data(),
                                  FirstColours(RgbPalette(state_->Palette), highest + 1u),
                                  state_->Product.TransparentRuns};
    return ::WritePng(picture, out);
}

void WriteAtlas(TAtlasFormat format, const TAtlas& atlas, TByteOutput& out, std::size_t sheet)
{
    switch (format) {
    case TAtlasFormat::Hash: return WriteHashAtlas(atlas, sheet, out);
    case TAtlasFormat::Aseprite: return WriteAsepriteAtlas(atlas, out);
    case TAtlasFormat::Godot: return WriteGodotAtlas(atlas, out);
    case TAtlasFormat::Godot3: return WriteGodot3Atlas(atlas, out);
    case TAtlasFormat::Libgdx: return WriteLibgdxAtlas(atlas, out);
    }
}
