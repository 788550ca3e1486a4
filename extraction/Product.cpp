/*
 * Checks a user's choices and turns them into a product or a listing, and describes the tables of
 * formats, atlases, layouts and palettes to people and to the web module. Names are looked up in
 * those tables, and the sentences that refuse a wrong name are built from them too, so a new row
 * is accepted and named in messages without a change to the lookups. CheckedRun first refuses
 * choices that do not go together, then fills a TProduct whose defaults stand wherever nothing was
 * asked. The JSON functions write out the same tables and ranges that the checks use.
 */
#include "Product.h"

#include "Failures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TPictureFormat FormatNamed(const std::string& name)
{
    // The whole name must match, in the table's lower case: "PNG" is refused.
    for (const TFormatInfo& info : Formats)
        if (name == info.Name) return info.Format;
    throw EUsage("--format is " + FormatNames("or") + ", not \"" + name + "\"");
}

TAtlasFormat AtlasNamed(const std::string& name)
{
    for (const TAtlasInfo& info : Atlases)
        if (name == info.Name) return info.Format;
    throw EUsage("--atlas is " + AtlasNames("or") + ", not \"" + name + "\"");
}

TSheetArrangement ArrangementNamed(const std::string& name)
{
    std::vector<std::string> names;
    for (const TArrangementInfo& info : Arrangements) {
        if (name == info.Name) return info.Arrangement;
        // Gathered on the way, so that the list is complete by the time no row has matched and the
        // message needs it.
        names.push_back(info.Name);
    }
    throw EUsage("--layout is " + Listed(names, "or") + ", not \"" + name + "\"");
}

std::string PaletteNames(const char* last)
{
    std::vector<std::string> names;
    for (const TPaletteInfo& info : Palettes) names.push_back(info.Name);
    return Listed(names, last);
}

}

std::vector<TPaletteFormat> CheckedPalettes(const std::string& list)
{
    // One flag for each row of the table, rather than a list of the words as they come. This drops
    // repeats and sets the order: "act,gpl,act" marks rows 1 and 0, and the result is Gpl, Act.
    std::vector<bool> asked(std::size(Palettes));
    for (std::size_t from = 0;;) {
        const std::size_t comma = list.find(',', from);
        // Without a further comma the word runs to the end of the list. An empty word matches no
        // name, so "gpl," and an empty list are both refused; CheckedRun therefore calls this only
        // when a list was given.
        const std::string word = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const auto known = std::find_if(std::begin(Palettes), std::end(Palettes),
                                        [&](const TPaletteInfo& info) { return word == info.Name; });
        if (known == std::end(Palettes))
            throw EUsage("--palette is a list of " + PaletteNames("and") + ", not \"" + word + "\"");
        // The row's distance from the table's start is its flag's index.
        asked[static_cast<std::size_t>(known - std::begin(Palettes))] = true;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    std::vector<TPaletteFormat> formats;
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (asked[i]) formats.push_back(Palettes[i].Format);
    return formats;
}

namespace {

bool IsAnimation(TPictureFormat format) { return FormatInfo(format).Kind == TProductKind::Animation; }

nlohmann::ordered_json RangeJson(const TRange& range)
{
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array,
    // and ordered_json keeps the keys in the order written here.
    return {{"least", range.Least}, {"most", range.Most}, {"default", range.Default}};
}

}

// The order matters. The format is resolved first because the --fps check asks what kind it is;
// the product's kind must be settled before --canvas is judged, and a sheet's format set to PNG
// before --transparent is. The first rule broken is the one the user reads about.
std::variant<TProduct, TListing> CheckedRun(const TRequest& request)
{
    TProduct product;
    // With no format named, the product keeps its default, Bitmap. Later checks that must tell
    // "bmp" from no choice look at request.Format itself.
    if (!request.Format.empty()) product.Format = FormatNamed(request.Format);
    if (request.Sheet && request.Listing) throw EUsage("--sheet and --list do not go together");
    if (!request.Format.empty() && request.Listing) throw EUsage("--format and --list do not go together");
    if (request.Json && !request.Listing) throw EUsage("--json goes with --list");
    if (!request.Palettes.empty() && request.Listing) throw EUsage("--palette and --list do not go together");
    // For the optional numbers this asks whether one was given, not whether it is other than zero:
    // a padding of 0 without a sheet is refused as well.
    if (request.Padding && !request.Sheet) throw EUsage("--padding goes with --sheet");
    if (!request.Atlas.empty() && !request.Sheet) throw EUsage("--atlas goes with --sheet");
    if (request.Extrude && !request.Sheet) throw EUsage("--extrude goes with --sheet");
    if (request.PowerOfTwo && !request.Sheet) throw EUsage("--pot goes with --sheet");
    if (request.Opaque && !request.Sheet) throw EUsage("--opaque goes with --sheet");
    if (!request.Layout.empty() && !request.Sheet) throw EUsage("--layout goes with --sheet");
    if (request.Columns && !request.Sheet) throw EUsage("--columns goes with --sheet --layout grid");
    if (request.MaxSize && !request.Sheet) throw EUsage("--max-size goes with --sheet");
    if (request.Opaque && request.Transparent) throw EUsage("--opaque and --transparent do not go together");
    if (request.Fps && !request.Sheet && (!IsAnimation(product.Format) || request.Listing))
        throw EUsage("--fps goes with --sheet or --format " + FormatNames(TProductKind::Animation, "or"));
    if (request.Sheet) {
        // The default is Bitmap, so a sheet without --format would fail the first half alone; the
        // second half lets it through.
        if (product.Format != TPictureFormat::Png && !request.Format.empty())
            throw EUsage("--sheet is a PNG picture: it goes with --format png or none");
        product.Kind = TProductKind::Sheet;
        product.Format = TPictureFormat::Png;
        if (request.Padding) product.Padding = CheckedWhole(*request.Padding, PaddingRange, "--padding");
        if (!request.Atlas.empty()) product.Atlas = AtlasNamed(request.Atlas);
        if (request.Extrude) product.Extrude = CheckedWhole(*request.Extrude, ExtrudeRange, "--extrude");
        if (request.Fps) product.Fps = CheckedWhole(*request.Fps, FpsRange, "--fps");
        product.PowerOfTwo = request.PowerOfTwo;
        if (!request.Layout.empty()) product.Arrangement = ArrangementNamed(request.Layout);
        // Compared only after the layout has been read. The default is Packed, so --columns
        // without any --layout is refused too.
        if (request.Columns && product.Arrangement != TSheetArrangement::Grid)
            throw EUsage("--columns goes with --layout grid: a packed sheet has no columns, a strip one row");
        // A user's number starts at 1. The 0 that leaves the number of columns open lies outside
        // the range and is reached only by not choosing.
        if (request.Columns) product.Columns = CheckedWhole(*request.Columns, ColumnsRange, "--columns");
        if (request.MaxSize) product.MaxSize = CheckedWhole(*request.MaxSize, MaxSizeRange, "--max-size");
        // Widened to a power of two, a grid's rows would hold more cells than it has columns.
        if (product.PowerOfTwo && product.Arrangement == TSheetArrangement::Grid)
            throw EUsage("--pot goes with --layout packed or strip: engines count a grid's cells across the "
                         "sheet's whole width");
    } else if (IsAnimation(product.Format)) {
        product.Kind = TProductKind::Animation;
        if (request.Fps) product.Fps = CheckedWhole(*request.Fps, FpsRange, "--fps");
    }
    // A listing has to be named apart, because its product still has the default kind, Frames.
    if (request.Canvas && (product.Kind != TProductKind::Frames || request.Listing))
        throw EUsage("--canvas goes with the frames' formats, " + FormatNames(TProductKind::Frames, "or") +
                     ": a sheet's atlas and an animation place each frame on the canvas already");
    product.Canvas = request.Canvas;
    if (request.Scale && request.Listing) throw EUsage("--scale and --list do not go together");
    if (request.Scale) product.Scale = CheckedWhole(*request.Scale, ScaleRange, "--scale");
    if (!request.Palettes.empty()) product.Palettes = CheckedPalettes(request.Palettes);
    // A sheet passes, as its format is PNG by now. With no format named, the default Bitmap cannot
    // be see-through, so --transparent alone is refused.
    if (request.Transparent && !FormatInfo(product.Format).SeeThrough)
        throw EUsage("--transparent goes with --format " + SeeThroughNames() + ", or --sheet");
    // Sheets are made for engines, which want no black box around a sprite.
    product.TransparentRuns = request.Transparent || (request.Sheet && !request.Opaque);
    // Left until last, so that a listing goes through the same checks as a product before it is
    // returned.
    if (request.Listing) return TListing{request.Json};
    return product;
}

TProduct CheckedProduct(const TRequest& request)
{
    // Checked before CheckedRun, which returns a TListing only when Listing is set; the std::get
    // below therefore always finds a product. This is a caller's mistake and not a user's, hence
    // EProgramFault instead of EUsage.
    if (request.Listing) throw EProgramFault("a listing asked where pictures are made");
    return std::get<TProduct>(CheckedRun(request));
}

double DecimalNumber(const std::string& text)
{
    // strtod alone would also take signs, leading spaces, fractions, exponents and hexadecimal, so
    // anything but digits is turned away first. A number too long for a double becomes infinity,
    // which CheckedWhole refuses as above the range.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nan("");
    return std::strtod(text.c_str(), nullptr);
}

std::uint32_t CheckedWhole(double value, const TRange& range, const char* option)
{
    // Written as the negation of what is wanted, because every comparison with NaN is false: NaN
    // fails here, where a test for "too small or too large" would let it by. With 1 to 8 allowed,
    // 2.5 is in range but differs from its floor, 2, and is refused. The range check also keeps
    // the cast below defined.
    if (!(value >= range.Least && value <= range.Most && std::floor(value) == value))
        throw EUsage(std::string(option) + " is a whole number from " + std::to_string(range.Least) + " to " +
                     std::to_string(range.Most));
    return static_cast<std::uint32_t>(value);
}

const TFormatInfo& FormatInfo(TPictureFormat format)
{
    for (const TFormatInfo& info : Formats)
        if (info.Format == format) return info;
    throw EProgramFault("a picture format without its row in the table");
}

const TAtlasInfo& AtlasInfo(TAtlasFormat format)
{
    for (const TAtlasInfo& info : Atlases)
        if (info.Format == format) return info;
    throw EProgramFault("an atlas format without its row in the table");
}

const TPaletteInfo& PaletteInfo(TPaletteFormat format)
{
    for (const TPaletteInfo& info : Palettes)
        if (info.Format == format) return info;
    throw EProgramFault("a palette format without its row in the table");
}

const TArrangementInfo& ArrangementInfo(TSheetArrangement arrangement)
{
    for (const TArrangementInfo& info : Arrangements)
        if (info.Arrangement == arrangement) return info;
    throw EProgramFault("a sheet's layout without its row in the table");
}

std::string Listed(const std::vector<std::string>& words, const char* last)
{
    std::string text;
    // The first word gets nothing before it, the last one the joining word, those between a comma.
    // So one word stands alone, two give "a or b", three "a, b or c", and no words an empty text.
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? std::string(" ") + last + " " : ", ") + words[i];
    return text;
}

std::string AtlasNames(const char* last)
{
    std::vector<std::string> names;
    for (const TAtlasInfo& info : Atlases) names.push_back(info.Name);
    return Listed(names, last);
}

std::string FormatNames(TProductKind kind, const char* last)
{
    std::vector<std::string> names;
    for (const TFormatInfo& info : Formats)
        if (info.Kind == kind) names.push_back(info.Name);
    return Listed(names, last);
}

std::string FormatNames(const char* last)
{
    std::vector<std::string> names;
    for (const TFormatInfo& info : Formats) names.push_back(info.Name);
    return Listed(names, last);
}

std::string Counted(std::uint64_t count, const TProduct& product)
{
    // The sheet is asked for first, since its format is PNG, whose own noun would count it as a
    // "picture".
    const std::string noun = product.Kind == TProductKind::Sheet ? SheetNoun : FormatInfo(product.Format).Noun;
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool Takes(const TChoiceInfo& choice, std::string_view call)
{
    // Compares whole words, so "frame" does not match "frames". For "sheet" in "frames sheet", the
    // first word fails, the rest becomes "sheet", and that matches. After the last word the rest
    // is empty, which ends the loop.
    for (std::string_view takers = choice.Takers; !takers.empty();) {
        const std::size_t space = takers.find(' ');
        if (takers.substr(0, space) == call) return true;
        takers = space == std::string_view::npos ? std::string_view() : takers.substr(space + 1);
    }
    return false;
}

const char* CallOf(TProductKind kind)
{
    // These words must stay the same as those in the Takers of the Choices table, which Takes
    // compares letter by letter.
    switch (kind) {
    case TProductKind::Frames: return "frames";
    case TProductKind::Sheet: return "sheet";
    case TProductKind::Animation: return "animation";
    }
    throw EProgramFault("a product kind without its call");
}

namespace {

// Each choice as the module's API checks it: its name, its JavaScript type,
// the calls that take it and a number's range.
nlohmann::ordered_json ChoicesJson()
{
    using TJson = nlohmann::ordered_json;
    TJson choices = TJson::array();
    for (const TChoiceInfo& choice : Choices) {
        TJson takers = TJson::array();
        // The calls come out in this order, whatever the order in Takers. A call named only in the
        // table would be left out, so a new one has to be added here as well.
        for (const char* call : {"frames", "sheet", "animation", "listing", "preview", "layout", "palette"})
            if (Takes(choice, call)) takers.push_back(call);
        const char* type = choice.Type == TChoiceType::Boolean  ? "boolean"
                           : choice.Type == TChoiceType::Number ? "number"
                                                                : "string";
        TJson row = {{"name", choice.Name}, {"type", type}, {"takers", takers}};
        // The key is absent, not null, for a choice without a range, such as "format".
        if (choice.Range != nullptr) row["range"] = RangeJson(*choice.Range);
        choices.push_back(row);
    }
    return choices;
}

}

// Builds each table's array first and then puts them into one object. What the module is told
// about limits and defaults comes from the same constants and TProduct that CheckedRun uses, so
// the two cannot drift apart.
std::string ProductTableJson()
{
    using TJson = nlohmann::ordered_json;
    TJson formats = TJson::array();
    for (const TFormatInfo& info : Formats)
        formats.push_back({{"name", info.Name},
                           {"kind", info.Kind == TProductKind::Animation ? "animation" : "frames"},
                           {"title", info.Title},
                           {"note", info.Note},
                           {"noun", info.Noun},
                           {"extension", info.Extension},
                           {"mime", info.Mime},
                           {"seeThrough", info.SeeThrough},
                           {"compressed", info.Compressed}});
    TJson atlases = TJson::array();
    for (const TAtlasInfo& info : Atlases)
        atlases.push_back(
            {{"name", info.Name}, {"title", info.Title}, {"extension", info.Extension}, {"mime", info.Mime}});
    TJson layouts = TJson::array();
    for (const TArrangementInfo& info : Arrangements) layouts.push_back({{"name", info.Name}, {"title", info.Title}});
    TJson palettes = TJson::array();
    for (const TPaletteInfo& info : Palettes)
        palettes.push_back(
            {{"name", info.Name}, {"title", info.Title}, {"extension", info.Extension}, {"mime", info.Mime}});
    // A sheet has no row of its own among the formats; its name, extension and type are those of
    // PNG.
    const TFormatInfo& png = FormatInfo(TPictureFormat::Png);
    // The default atlas and layout are read from a freshly made TProduct, so changing its initial
    // values changes them here too.
    const TJson table = {{"formats", formats},
                         {"palettes", palettes},
                         {"defaultPaletteName", DefaultPaletteName},
                         {"sheet",
                          {{"format", png.Name},
                           {"noun", SheetNoun},
                           {"defaultName", DefaultSheetName},
                           {"extension", png.Extension},
                           {"mime", png.Mime},
                           {"atlases", atlases},
                           {"defaultAtlas", AtlasInfo(TProduct{}.Atlas).Name},
                           {"layouts", layouts},
                           {"defaultLayout", ArrangementInfo(TProduct{}.Arrangement).Name},
                           {"mostSide", MostSheetSide},
                           {"maxSize", RangeJson(MaxSizeRange)}}},
                         {"fps", RangeJson(FpsRange)},
                         {"padding", RangeJson(PaddingRange)},
                         {"extrude", RangeJson(ExtrudeRange)},
                         {"columns", RangeJson(ColumnsRange)},
                         {"scale", RangeJson(ScaleRange)},
                         {"frameNumbers", RangeJson(FrameNumbers)},
                         {"defaultAnimationName", DefaultAnimationName},
                         {"choices", ChoicesJson()}};
    // Without an indent argument, dump writes the text compactly on one line.
    return table.dump();
}

// The formats whose runs can be see-through: "png, gif or apng".
std::string SeeThroughNames()
{
    std::vector<std::string> names;
    for (const TFormatInfo& info : Formats)
        if (info.SeeThrough) names.push_back(info.Name);
    return Listed(names, "or");
}
