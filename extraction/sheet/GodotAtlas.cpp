#include "Atlas.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A string as Godot's text resources quote it.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// What differs between Godot 3's text resources and Godot 4's: the
// version, the names of types, how a resource is referred to, the spaces
// inside a constructor's parentheses, and how a frame is listed.
struct TGodotDialect {
    const char* Format;
    const char* TextureType;
    std::string (*SheetId)(std::size_t sheet);   // a sheet's id as its header gives it, from 1
    std::string (*SheetRef)(std::size_t sheet);  // and as a texture refers to it
    std::string (*TextureId)(std::size_t id);
    const char* Inside;  // after '(' and before ')'
    std::string (*Frame)(const std::string& texture);
    const char* FramesOpen;
    const char* FramesClose;
    const char* NameMark;  // before the animation's name: Godot 4 takes a StringName
};

const TGodotDialect Godot4{
    "3",
    "Texture2D",
    [](std::size_t sheet) { return Quoted(std::to_string(sheet) + "_sheet"); },
    [](std::size_t sheet) { return "ExtResource(" + Quoted(std::to_string(sheet) + "_sheet") + ")"; },
    [](std::size_t id) { return "\"AtlasTexture_" + std::to_string(id) + "\""; },
    "",
    [](const std::string& texture) { return "{\n\"duration\": 1.0,\n\"texture\": SubResource(" + texture + ")\n}"; },
    "[{\n\"frames\": [",
    "}]\n",
    "&"};
const TGodotDialect Godot3{"2",
                           "Texture",
                           [](std::size_t sheet) { return std::to_string(sheet); },
                           [](std::size_t sheet) { return "ExtResource( " + std::to_string(sheet) + " )"; },
                           [](std::size_t id) { return std::to_string(id); },
                           " ",
                           [](const std::string& texture) { return "SubResource( " + texture + " )"; },
                           "[ {\n\"frames\": [ ",
                           "} ]\n",
                           ""};

std::string Rect2(const TGodotDialect& dialect, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h)
{
    return std::string("Rect2(") + dialect.Inside + std::to_string(x) + ", " + std::to_string(y) + ", " +
           std::to_string(w) + ", " + std::to_string(h) + dialect.Inside + ")";
}

// An AtlasTexture: its region of the sheet, and the margin that puts the
// region at its place on the canvas, the rest of the canvas empty.
std::string AtlasTexture(const TGodotDialect& dialect, const TAtlas& atlas, const TAtlasFrame& frame, std::size_t id)
{
    const TRectangle& s = frame.OnSheet;
    const TRectangle& c = frame.OnCanvas;
    return "[sub_resource type=\"AtlasTexture\" id=" + dialect.TextureId(id) + "]\n" +
           "atlas = " + dialect.SheetRef(frame.Sheet + 1) + "\n" +
           "region = " + Rect2(dialect, s.X, s.Y, s.Width, s.Height) + "\n" +
           "margin = " + Rect2(dialect, c.X, c.Y, atlas.CanvasWidth - c.Width, atlas.CanvasHeight - c.Height) + "\n\n";
}

void WriteSpriteFrames(const TGodotDialect& dialect, const TAtlas& atlas, TByteOutput& out)
{
    // Frames that share a rectangle share its texture; the header counts them first.
    using TPlace = std::tuple<std::size_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    const auto placeOf = [](const TAtlasFrame& frame) {
        const TRectangle& s = frame.OnSheet;
        return TPlace(frame.Sheet, s.X, s.Y, s.Width, s.Height);
    };
    std::map<TPlace, std::size_t> ids;
    for (const TAtlasFrame& frame : atlas.Frames) ids.emplace(placeOf(frame), 0);
    TBufferedOutput text(out);
    text.Append("[gd_resource type=\"SpriteFrames\" load_steps=" +
                std::to_string(ids.size() + atlas.Sheets.size() + 1) + " format=" + dialect.Format + "]\n\n");
    for (std::size_t sheet = 0; sheet < atlas.Sheets.size(); ++sheet)
        text.Append("[ext_resource type=\"" + std::string(dialect.TextureType) +
                    "\" path=" + Quoted(atlas.Sheets[sheet].Image) + " id=" + dialect.SheetId(sheet + 1) + "]\n");
    text.Append("\n");
    std::size_t made = 0;
    std::vector<std::size_t> textureOf;
    textureOf.reserve(atlas.Frames.size());
    for (const TAtlasFrame& frame : atlas.Frames) {
        std::size_t& id = ids[placeOf(frame)];
        if (id == 0) {
            id = ++made;
            text.Append(AtlasTexture(dialect, atlas, frame, id));
        }
        textureOf.push_back(id);
    }
    text.Append(std::string("[resource]\nanimations = ") + dialect.FramesOpen);
    for (std::size_t k = 0; k < textureOf.size(); ++k)
        text.Append(std::string(k == 0 ? "" : ", ") + dialect.Frame(dialect.TextureId(textureOf[k])));
    text.Append(std::string(textureOf.empty() ? "" : dialect.Inside) +
                "],\n\"loop\": true,\n\"name\": " + dialect.NameMark + Quoted(atlas.Name) +
                ",\n\"speed\": " + std::to_string(atlas.Fps) + ".0\n" + dialect.FramesClose);
    text.Flush();
}

}

void WriteGodotAtlas(const TAtlas& atlas, TByteOutput& out) { WriteSpriteFrames(Godot4, atlas, out); }

void WriteGodot3Atlas(const TAtlas& atlas, TByteOutput& out) { WriteSpriteFrames(Godot3, atlas, out); }
