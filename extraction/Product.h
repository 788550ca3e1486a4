// What a run makes. Every front end (the window, tirvane-cli, the web module)
// turns its user's choices into a TRequest and has it checked here, so that
// one combination is refused everywhere with one sentence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The limits and defaults of the choices that take a number, stated once.
struct TRange {
    std::uint32_t Least;
    std::uint32_t Most;
    std::uint32_t Default;
};
constexpr TRange FpsRange{1, 50, 10};           // browsers show a GIF delay under 2 hundredths of a second as 10
constexpr TRange PaddingRange{0, 1024, 1};      // pixels between a sheet's frames
constexpr TRange ExtrudeRange{0, 16, 0};        // times a sheet's frame's edge is repeated around it
constexpr TRange FrameNumbers{1, 65535, 1};     // the format counts frames in 16 bits
constexpr std::uint32_t MostSheetSide = 16384;  // what current graphics processors load as one texture
// A grid's columns; by default (0) as many as make the sheet's sides closest to equal.
constexpr TRange ColumnsRange{1, MostSheetSide, 0};
// A sheet's longest side, as a target takes textures: frames beyond it go on further sheets.
constexpr TRange MaxSizeRange{64, MostSheetSide, MostSheetSide};
// Each pixel drawn as a block of N x N, as pixel art is shared and imported.
constexpr TRange ScaleRange{1, 8, 1};
constexpr const char* SheetNoun = "sheet";  // of one sheet with its atlas, as a count names it
// A sheet's or an animation's name where none is given, or its file's cannot be one.
constexpr const char* DefaultSheetName = "sheet";
constexpr const char* DefaultAnimationName = "animation";

// The choices as the user made them, unchecked; a choice not made is empty.
struct TRequest {
    bool Sheet = false;
    bool Listing = false;
    bool Json = false;   // the listing as JSON
    std::string Format;  // "bmp", "png", "gif" or "apng"
    bool Transparent = false;
    bool Opaque = false;  // of a sheet, which is see-through unless asked
    std::optional<double> Padding;
    std::optional<double> Fps;
    std::string Atlas;  // of a sheet: "hash", "aseprite", "godot", "godot3" or "libgdx"
    std::optional<double> Extrude;
    bool PowerOfTwo = false;
    bool Canvas = false;  // of frames: each the animation's canvas
    std::string Layout;   // of a sheet: "packed", "grid" or "strip"
    std::optional<double> Columns;
    std::optional<double> MaxSize;
    std::optional<double> Scale;
    std::string Palettes;  // comma-separated: "gpl,act", of the palette formats' names
};

enum class TProductKind { Frames, Sheet, Animation };

// The choices the web module's calls take by name, each with its JSON type,
// the calls that take it ("frames", "sheet", "animation", "listing",
// "preview", "layout", "palette"), its range when it is a number, and where it goes in a
// TRequest, when it is a product's rather than a placing's: the module reads
// its requests by this table, its API checks arguments by it, and the page
// passes choices on by it.
enum class TChoiceType { Boolean, Number, Text };
struct TChoiceInfo {
    const char* Name;
    TChoiceType Type;
    const char* Takers;  // space-separated
    const TRange* Range = nullptr;
    bool TRequest::*Flag = nullptr;
    std::optional<double> TRequest::*Number = nullptr;
    std::string TRequest::*Text = nullptr;
};
inline constexpr TChoiceInfo Choices[] = {
    {"format", TChoiceType::Text, "frames animation palette", nullptr, nullptr, nullptr, &TRequest::Format},
    // Of a sheet, which is see-through unless asked, "transparent": false is tirvane-cli's --opaque.
    {"transparent", TChoiceType::Boolean, "frames sheet animation", nullptr, &TRequest::Transparent},
    {"canvas", TChoiceType::Boolean, "frames", nullptr, &TRequest::Canvas},
    {"folder", TChoiceType::Text, "frames"},
    {"first", TChoiceType::Number, "frames listing", &FrameNumbers},
    {"last", TChoiceType::Number, "frames listing", &FrameNumbers},
    {"name", TChoiceType::Text, "frames sheet animation palette"},
    {"dash", TChoiceType::Text, "sheet"},
    {"padding", TChoiceType::Number, "sheet", &PaddingRange, nullptr, &TRequest::Padding},
    {"atlas", TChoiceType::Text, "sheet layout", nullptr, nullptr, nullptr, &TRequest::Atlas},
    {"extrude", TChoiceType::Number, "sheet", &ExtrudeRange, nullptr, &TRequest::Extrude},
    {"pot", TChoiceType::Boolean, "sheet", nullptr, &TRequest::PowerOfTwo},
    {"fps", TChoiceType::Number, "sheet animation", &FpsRange, nullptr, &TRequest::Fps},
    {"layout", TChoiceType::Text, "sheet", nullptr, nullptr, nullptr, &TRequest::Layout},
    {"columns", TChoiceType::Number, "sheet", &ColumnsRange, nullptr, &TRequest::Columns},
    {"maxSize", TChoiceType::Number, "sheet", &MaxSizeRange, nullptr, &TRequest::MaxSize},
    {"scale", TChoiceType::Number, "frames sheet animation", &ScaleRange, nullptr, &TRequest::Scale},
    {"palettes", TChoiceType::Text, "frames sheet animation", nullptr, nullptr, nullptr, &TRequest::Palettes},
    {"frame", TChoiceType::Number, "preview", &FrameNumbers},
    {"step", TChoiceType::Number, "preview", &FrameNumbers},
    // The product whose pictures the layout names: "frames", "sheet" or "animation".
    {"kind", TChoiceType::Text, "layout"},
};
// Whether the call (a taker's name) takes the choice.
bool Takes(const TChoiceInfo& choice, std::string_view call);
// The name of a product's call: "frames", "sheet" or "animation".
const char* CallOf(TProductKind kind);
enum class TPictureFormat { Bitmap, Png, Gif, AnimatedPng, Aseprite };

// Each picture format, named once: what it makes, and its pictures' file name
// extension and type. Every front end offers the formats from this table.
struct TFormatInfo {
    const char* Name;  // as --format and the module take it
    TPictureFormat Format;
    TProductKind Kind;      // Frames: a picture of each frame; Animation: one picture of each file
    const char* Title;      // as a person reads it
    const char* Note;       // said after the name where the name alone does not tell, or ""
    const char* Manual;     // what the manual page says of its pictures, or ""
    const char* Noun;       // of one picture, as a count names it: "8 bitmaps"
    const char* Extension;  // with its dot
    const char* Mime;
    bool SeeThrough;  // whether runs can be see-through in it
    bool Compressed;  // whether its bytes are compressed already, so that a ZIP only stores them
};
inline constexpr TFormatInfo Formats[] = {
    {"bmp", TPictureFormat::Bitmap, TProductKind::Frames, "BMP", "24-bit bitmaps", "24-bit bitmaps", "bitmap", ".bmp",
     "image/bmp", false, false},
    {"png", TPictureFormat::Png, TProductKind::Frames, "PNG", "", "indexed PNG files, lossless", "picture", ".png",
     "image/png", true, true},
    {"gif", TPictureFormat::Gif, TProductKind::Animation, "GIF", "", "", "animation", ".gif", "image/gif", true, true},
    {"apng", TPictureFormat::AnimatedPng, TProductKind::Animation, "animated PNG", "",
     "an animated PNG, whose first frame every PNG viewer shows", "animation", ".png", "image/apng", true, true},
    // Its transparent index is in the file, for the editor to show or hide: see-through by asking or not.
    {"aseprite", TPictureFormat::Aseprite, TProductKind::Animation, "Aseprite file", "",
     "an Aseprite file to edit, in the animation's own 256 colours, a cel a frame on one layer", "animation",
     ".aseprite", "image/x-aseprite", true, true},
};
const TFormatInfo& FormatInfo(TPictureFormat format);
// A sheet is a PNG picture with its atlas, in the format of the engine
// that plays it.
enum class TAtlasFormat { Hash, Aseprite, Godot, Godot3, Libgdx };
// Of several sheets, an atlas is one a sheet (the JSON hash, linked from the
// first), one for all of them, or impossible (Aseprite's names one picture).
enum class TSheetsInAtlas { OneASheet, All, One };
struct TAtlasInfo {
    const char* Name;  // as --atlas and the module take it
    TAtlasFormat Format;
    const char* Title;   // as a person reads it: the format and who reads it
    const char* Manual;  // what the manual page says of it
    const char* Extension;
    const char* Mime;
    bool Timed;  // whether it carries the animation's rate; the others leave it to the engine's code
    TSheetsInAtlas Sheets;
};
inline constexpr TAtlasInfo Atlases[] = {
    {"hash", TAtlasFormat::Hash, "JSON hash (PixiJS, Phaser)", "the JSON hash format that PixiJS and Phaser load",
     ".json", "application/json", false, TSheetsInAtlas::OneASheet},
    {"aseprite", TAtlasFormat::Aseprite, "Aseprite JSON (Phaser, PixiJS)",
     "Aseprite's data, with each frame's duration and the animation as a tag, for Phaser's load.aseprite", ".json",
     "application/json", true, TSheetsInAtlas::One},
    {"godot", TAtlasFormat::Godot, "Godot 4 SpriteFrames", "a Godot 4 SpriteFrames resource", ".tres", "text/plain",
     true, TSheetsInAtlas::All},
    {"godot3", TAtlasFormat::Godot3, "Godot 3 SpriteFrames", "the same for Godot 3", ".tres", "text/plain", true,
     TSheetsInAtlas::All},
    {"libgdx", TAtlasFormat::Libgdx, "libGDX atlas (libGDX, Spine)",
     "libGDX's text atlas, which Spine's runtimes read too", ".atlas", "text/plain", false, TSheetsInAtlas::All},
};
const TAtlasInfo& AtlasInfo(TAtlasFormat format);

// A palette of the animation's 256 colours beside its pictures, in the
// format of the paint program that takes it.
enum class TPaletteFormat { Gpl, Act, Pal, Hex };
struct TPaletteInfo {
    const char* Name;  // as --palette and the module take it
    TPaletteFormat Format;
    const char* Title;  // as a person reads it: the format and who reads it
    const char* Extension;
    const char* Mime;
};
inline constexpr TPaletteInfo Palettes[] = {
    {"gpl", TPaletteFormat::Gpl, "GIMP palette (GIMP, Inkscape, Krita, Aseprite)", ".gpl", "text/plain"},
    {"act", TPaletteFormat::Act, "Adobe colour table (Photoshop)", ".act", "application/octet-stream"},
    {"pal", TPaletteFormat::Pal, "JASC palette (Paint Shop Pro, Aseprite)", ".pal", "text/plain"},
    {"hex", TPaletteFormat::Hex, "hex list (Lospec)", ".hex", "text/plain"},
};
const TPaletteInfo& PaletteInfo(TPaletteFormat format);
// A list of the palettes' names, "gpl,act", as their formats, each once, in
// the table's order; EUsage, naming the word, for one it does not know.
std::vector<TPaletteFormat> CheckedPalettes(const std::string& list);
// A palette's name where none is given, or its file's cannot be one.
constexpr const char* DefaultPaletteName = "palette";

// How a sheet's frames are placed.
enum class TSheetArrangement { Packed, Grid, Strip };
struct TArrangementInfo {
    const char* Name;  // as --layout and the module take it
    TSheetArrangement Arrangement;
    const char* Title;  // as a person reads it
};
inline constexpr TArrangementInfo Arrangements[] = {
    {"packed", TSheetArrangement::Packed, "packed tight, frames alike sharing a place"},
    {"grid", TSheetArrangement::Grid, "a grid of cells the canvas's size, one for each frame"},
    {"strip", TSheetArrangement::Strip, "one row of cells the canvas's size"},
};
const TArrangementInfo& ArrangementInfo(TSheetArrangement arrangement);
// "hash, aseprite, godot or libgdx" with `last` "or".
std::string AtlasNames(const char* last);

// Words as a sentence lists them: "a, b or c" with `last` "or".
std::string Listed(const std::vector<std::string>& words, const char* last);

// The names of the formats of a kind, as a sentence lists them: "bmp or
// png" with `last` "or".
std::string FormatNames(TProductKind kind, const char* last);
// Of every format: "bmp, png, gif or apng".
std::string FormatNames(const char* last);

// The formats whose runs can be see-through: "png, gif or apng".
std::string SeeThroughNames();

// The whole table as JSON text: the formats, the limits and defaults.
std::string ProductTableJson();

// The choices checked, with the defaults filled in.
struct TProduct {
    TProductKind Kind = TProductKind::Frames;
    TPictureFormat Format = TPictureFormat::Bitmap;  // of each frame, or of the animation; a sheet is a PNG
    bool TransparentRuns = false;                    // index 0, the black of runs, see-through
    std::uint32_t Padding =
        PaddingRange.Default;              // of a sheet: pixels between frames, so that filtering does not bleed
    std::uint32_t Fps = FpsRange.Default;  // of an animation or a sheet's atlas: frames a second
    TAtlasFormat Atlas = TAtlasFormat::Hash;
    std::uint32_t Extrude = ExtrudeRange.Default;  // of a sheet: the edge repeated, so that filtering does not bleed
    bool PowerOfTwo = false;                       // of a sheet: both its sides
    bool Canvas = false;  // of frames: each the size of the animation's canvas, where the animation shows it
    TSheetArrangement Arrangement = TSheetArrangement::Packed;
    std::uint32_t Columns = ColumnsRange.Default;  // of a grid
    std::uint32_t MaxSize = MaxSizeRange.Default;  // of a sheet's sides
    std::uint32_t Scale = ScaleRange.Default;      // of every picture but the window's bitmaps
    std::vector<TPaletteFormat> Palettes;          // beside the pictures, each once, in the table's order
};

// Each file's header and frames listed instead of any picture (--list):
// decoded as an extraction would, nothing written.
struct TListing {
    bool Json = false;
};

// What the choices ask for, checked: a product, or a listing. Raises
// EUsage, in tirvane-cli's words, for a combination that cannot be made.
std::variant<TProduct, TListing> CheckedRun(const TRequest& request);
// The same of choices that ask for no listing, as the window and the web
// module make them.
TProduct CheckedProduct(const TRequest& request);

// The whole number a user wrote in decimal digits, or NaN for any other
// text ("0x2", "2.0", "1e1"), which its option then refuses.
double DecimalNumber(const std::string& text);
// A whole number in the range, or EUsage in the core's words naming the
// option: "--padding is a whole number from 0 to 1024". NaN is none.
std::uint32_t CheckedWhole(double value, const TRange& range, const char* option);

// "1 bitmap", "8 bitmaps", "8 pictures" (PNG files), "2 sheets": what a
// run of the product makes, counted.
std::string Counted(std::uint64_t count, const TProduct& product);
