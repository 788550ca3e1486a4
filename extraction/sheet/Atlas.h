// A sprite sheet's atlas: where each frame lies on the sheet, and where on
// the animation's canvas (the box of its largest frame, each frame centred
// in it as the animated pictures show it), in the file format of the engine
// that plays it. An engine that draws each frame at its place on the canvas
// plays the animation without jitter. Each atlas is written into its output
// as it is made: its text grows with the frames.
#pragma once

#include "formats/ByteOutput.h"
#include "formats/Rectangle.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TAtlasFrame {
    TRectangle OnSheet;
    TRectangle OnCanvas;    // the same size, at the frame's place
    std::size_t Sheet = 0;  // which of the sheets holds it
};

struct TAtlasSheet {
    std::string Image{};  // its picture's file name, beside the atlas
    std::string Data{};   // its own atlas's file name, for a format of one atlas a sheet
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    std::size_t FirstFrame = 0;  // where its frames begin in the atlas's FramesBySheet
    std::size_t FrameCount = 0;
};

struct TAtlas {
    std::string Name{};  // the animation's: its file's name without the extension
    std::vector<TAtlasSheet> Sheets{{}};
    std::uint32_t CanvasWidth = 1;
    std::uint32_t CanvasHeight = 1;
    std::uint32_t Fps{};                // the product's rate, which the caller gives
    std::vector<TAtlasFrame> Frames{};  // in order
    // Each sheet's frames in order, sheet after sheet, as indices into
    // Frames: a sheet's own are found without a look at every frame.
    std::vector<std::size_t> FramesBySheet{};
};

// The indices of the frames on sheet k, in order.
inline std::span<const std::size_t> FramesOn(const TAtlas& atlas, std::size_t sheet)
{
    const TAtlasSheet& on = atlas.Sheets[sheet];
    return std::span(atlas.FramesBySheet).subspan(on.FirstFrame, on.FrameCount);
}

// JSON hash, as PixiJS and Phaser load a texture atlas: frames keyed "1",
// "2", ... as the pictures are named, and the animation by its name. One a
// sheet, of its frames; the first names the others as PixiJS's
// related_multi_packs.
void WriteHashAtlas(const TAtlas& atlas, std::size_t sheet, TByteOutput& out);

// Aseprite's JSON (its --data output): frames keyed "0", "1", ..., each with
// its duration in milliseconds, and the animation as a frame tag. It names
// one picture: the caller refuses more than one sheet.
void WriteAsepriteAtlas(const TAtlas& atlas, TByteOutput& out);

// A Godot 4 SpriteFrames text resource: an AtlasTexture of each rectangle,
// its margin placing it on the canvas, on the sheet of its own, and one
// looping animation.
void WriteGodotAtlas(const TAtlas& atlas, TByteOutput& out);
// The same in Godot 3's text format, which Godot 3 projects load.
void WriteGodot3Atlas(const TAtlas& atlas, TByteOutput& out);

// libGDX's text atlas in its classic form, which Spine's runtimes read too:
// a page for each sheet, and a region of each frame on its page, named after
// the animation and numbered from 0. Raises Exception, before anything is written, for a
// name the format cannot carry.
void WriteLibgdxAtlas(const TAtlas& atlas, TByteOutput& out);
