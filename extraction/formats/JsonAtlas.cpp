/*
 * Builds two JSON descriptions of one sprite sheet, each as a whole document in memory that is
 * then dumped to text. Both take a frame's boxes and the sheet's data from the same helpers and
 * differ in how they number the frames and group them into an animation. The ordered JSON type
 * keeps members in the order they are added, so frames come out in playing order.
 */
#include "Atlas.h"

#include "Durations.h"

#include <nlohmann/json.hpp>

namespace {

using TJson = nlohmann::ordered_json;

TJson Box(const TRectangle& r) { return {{"x", r.X}, {"y", r.Y}, {"w", r.Width}, {"h", r.Height}}; }

// The fields both JSON atlases give each frame: trimmed when it is smaller
// than the canvas, which it then lies on at its place.
TJson Frame(const TAtlas& atlas, const TAtlasFrame& frame)
{
    // Sizes alone decide: a 30 x 40 frame on a 32 x 40 canvas is trimmed, wherever it lies.
    const bool trimmed = frame.OnCanvas.Width != atlas.CanvasWidth || frame.OnCanvas.Height != atlas.CanvasHeight;
    return {{"frame", Box(frame.OnSheet)},
            {"rotated", false},
            {"trimmed", trimmed},
            {"spriteSourceSize", Box(frame.OnCanvas)},
            {"sourceSize", {{"w", atlas.CanvasWidth}, {"h", atlas.CanvasHeight}}}};
}

TJson Meta(const TAtlas& atlas, const char* format)
{
    return {{"app", "tirvane"},
            {"version", TIRVANE_VERSION},
            {"image", atlas.Image},
            {"format", format},
            {"size", {{"w", atlas.SheetWidth}, {"h", atlas.SheetHeight}}},
            {"scale", "1"}};
}

// With the default handler dump would throw on a name that is not UTF-8.
std::string Text(const TJson& json) { return json.dump(2, ' ', false, TJson::error_handler_t::replace) + "\n"; }

}

std::string HashAtlas(const TAtlas& atlas)
{
    // Made an object at once, so that an atlas without frames gives {} and not null.
    TJson frames = TJson::object();
    TJson animation = TJson::array();
    for (std::size_t k = 0; k < atlas.Frames.size(); ++k) {
        const std::string number = std::to_string(k + 1);  // as the pictures are named
        frames[number] = Frame(atlas, atlas.Frames[k]);
        animation.push_back(number);
    }
    // The doubled braces make an object with one member, named after the atlas.
    return Text({{"frames", frames}, {"animations", {{atlas.Name, animation}}}, {"meta", Meta(atlas, "RGBA8888")}});
}

std::string AsepriteAtlas(const TAtlas& atlas)
{
    TJson frames = TJson::object();
    for (std::size_t k = 0; k < atlas.Frames.size(); ++k) {
        TJson frame = Frame(atlas, atlas.Frames[k]);
        frame["duration"] = Duration(k, k + 1, atlas.Fps, 1000);  // in milliseconds, as the GIF's hundredths add up
        // Keys count from 0 here, as the tag's from and to do.
        frames[std::to_string(k)] = frame;
    }
    TJson meta = Meta(atlas, "I8");
    meta["frameTags"] = TJson::array();
    // Without frames size() - 1 would wrap round; with three, the tag runs from 0 to 2 inclusive.
    if (!atlas.Frames.empty())
        meta["frameTags"].push_back(
            {{"name", atlas.Name}, {"from", 0}, {"to", atlas.Frames.size() - 1}, {"direction", "forward"}});
    return Text({{"frames", frames}, {"meta", meta}});
}
