/*
 * Writes an atlas as the text of a Godot SpriteFrames resource with one animation. A first pass
 * over the frames collects the distinct sheet rectangles, because the header's count comes before
 * the textures. A second writes one AtlasTexture for each distinct rectangle and notes every
 * frame's texture number, by which the animation then lists the frames in order.
 */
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
    // The margin's size is what the region leaves of the canvas: 30 pixels wide at x 20 on a
    // canvas of 100 gives 20 and 70. The subtraction is unsigned, so a region must not exceed the
    // canvas.
    return "[sub_resource type=\"AtlasTexture\" id=\"AtlasTexture_" + std::to_string(id) + "\"]\n" +
           "atlas = ExtResource(\"1_sheet\")\n" + "region = " + Rect2(s.X, s.Y, s.Width, s.Height) + "\n" +
           "margin = " + Rect2(c.X, c.Y, atlas.CanvasWidth - c.Width, atlas.CanvasHeight - c.Height) + "\n\n";
}

}

void WriteGodotAtlas(const TAtlas& atlas, TByteOutput& out)
{
    // Frames that share a rectangle share its texture; the header counts them first.
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, std::size_t> ids;
    for (const TAtlasFrame& frame : atlas.Frames) {
        const TRectangle& s = frame.OnSheet;
        // 0 marks a rectangle whose texture is not yet written; real numbers start at 1.
        ids.emplace(std::make_tuple(s.X, s.Y, s.Width, s.Height), 0);
    }
    TBufferedOutput text(out);
    // The sheet and the resource itself add two: 3 distinct rectangles give 5 steps.
    text.Append("[gd_resource type=\"SpriteFrames\" load_steps=" + std::to_string(ids.size() + 2) + " format=3]\n\n" +
                "[ext_resource type=\"Texture2D\" path=" + Quoted(atlas.Image) + " id=\"1_sheet\"]\n\n");
    std::size_t made = 0;
    std::vector<std::size_t> textureOf;
    textureOf.reserve(atlas.Frames.size());
    for (const TAtlasFrame& frame : atlas.Frames) {
        const TRectangle& s = frame.OnSheet;
        std::size_t& id = ids[std::make_tuple(s.X, s.Y, s.Width, s.Height)];
        if (id == 0) {
            id = ++made;
            text.Append(AtlasTexture(atlas, frame, id));
        }
        textureOf.push_back(id);
    }
    text.Append("[resource]\nanimations = [{\n\"frames\": [");
    for (std::size_t k = 0; k < textureOf.size(); ++k)
        text.Append(std::string(k == 0 ? "" : ", ") +
                    "{\n\"duration\": 1.0,\n\"texture\": SubResource(\"AtlasTexture_" + std::to_string(textureOf[k]) +
                    "\")\n}");
    text.Append("],\n\"loop\": true,\n\"name\": &" + Quoted(atlas.Name) + ",\n\"speed\": " + std::to_string(atlas.Fps) +
                ".0\n}]\n");
    // Append hands text on only once a full piece is gathered, so the rest would be lost without
    // this.
    text.Flush();
}
