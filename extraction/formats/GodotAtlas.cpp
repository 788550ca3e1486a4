#include "Atlas.h"

#include <cstdio>
#include <map>
#include <tuple>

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

std::string Rect2(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h)
{
    return "Rect2(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
           std::to_string(h) + ")";
}

// An AtlasTexture: its region of the sheet, and the margin that puts the
// region at its place on the canvas, the rest of the canvas empty.
std::string AtlasTexture(const TAtlas& atlas, const TAtlasFrame& frame, std::size_t id)
{
    const TRectangle& s = frame.OnSheet;
    const TRectangle& c = frame.OnCanvas;
    return "[sub_resource type=\"AtlasTexture\" id=\"AtlasTexture_" + std::to_string(id) + "\"]\n" +
           "atlas = ExtResource(\"1_sheet\")\n" + "region = " + Rect2(s.X, s.Y, s.Width, s.Height) + "\n" +
           "margin = " + Rect2(c.X, c.Y, atlas.CanvasWidth - c.Width, atlas.CanvasHeight - c.Height) + "\n\n";
}

}

std::string GodotAtlas(const TAtlas& atlas)
{
    // Frames that share a rectangle share its texture.
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, std::size_t> ids;
    std::string textures, frames;
    for (const TAtlasFrame& frame : atlas.Frames) {
        const TRectangle& s = frame.OnSheet;
        const auto [known, added] = ids.emplace(std::make_tuple(s.X, s.Y, s.Width, s.Height), ids.size() + 1);
        if (added) textures += AtlasTexture(atlas, frame, known->second);
        frames += std::string(frames.empty() ? "" : ", ") +
                  "{\n\"duration\": 1.0,\n\"texture\": SubResource(\"AtlasTexture_" + std::to_string(known->second) +
                  "\")\n}";
    }
    return "[gd_resource type=\"SpriteFrames\" load_steps=" + std::to_string(ids.size() + 2) + " format=3]\n\n" +
           "[ext_resource type=\"Texture2D\" path=" + Quoted(atlas.Image) + " id=\"1_sheet\"]\n\n" + textures +
           "[resource]\nanimations = [{\n\"frames\": [" + frames + "],\n\"loop\": true,\n\"name\": &" +
           Quoted(atlas.Name) + ",\n\"speed\": " + std::to_string(atlas.Fps) + ".0\n}]\n";
}
