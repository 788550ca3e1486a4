// Every frame of an animation in one picture, a sprite sheet, with the atlas
// that says where each frame lies on it and on the animation's canvas, in
// the format of the engine that plays it.
#pragma once

#include "Atlas.h"
#include "Product.h"
#include "SheetPacking.h"
#include "bam/BamFile.h"
#include "formats/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An animation's frames placed on sheets, with the atlas that says where
// each lies. A sheet is drawn only when it is written, from the file, which
// stays open till then, so that a file of many sheets holds one at a time.
class TSpriteSheet {
public:
    // Reads every frame of the open animation file, from its header on.
    // Packed, frames alike in size and pixels share one rectangle, and a
    // frame of no pixels gets a rectangle of 1 x 1 of index 0; in a grid or
    // a strip, each frame has a cell of the canvas's size and lies in it
    // where the canvas puts it. `name` is the sheet's name without its
    // extension: the atlas names "<name>.png" and an animation "<name>";
    // several sheets "<name><dash>0.png", ...
    // Raises the failures of a run, and Exception when the frames cannot fit
    // or the name holds a backslash or is not UTF-8, before anything is
    // read. The product's padding, see-through runs, ring, sides, atlas
    // format and rate apply. `stopRequested` is asked before each frame is
    // decoded; once it says so, there is no sheet.
    static std::optional<TSpriteSheet> Make(
        TCheckedFile& input, const std::string& name, const std::string& dash, const TProduct& product,
        std::function<bool()> stopRequested = [] { return false; });
    TSpriteSheet(TSpriteSheet&&) noexcept;
    TSpriteSheet& operator=(TSpriteSheet&&) noexcept;
    ~TSpriteSheet();

    std::size_t Count() const;
    const TAtlas& Atlas() const;
    // The animation's colours, as its sheets' palettes hold them.
    TRgbPalette Colours() const;
    // Draws sheet k and writes it as a PNG, indexed under the animation's
    // palette as each frame's PNG is; returns its size. Nothing when a stop
    // came first, or when frames found alike differ after all (their hashes
    // met by chance, or the file changed): then each such frame has a
    // rectangle of its own, and the sheets, their count and the atlas are
    // planned anew, every sheet to be written again.
    std::optional<std::size_t> WritePng(std::size_t k, TByteOutput& out);
    bool Stopped() const;

private:
    struct TState;
    explicit TSpriteSheet(std::unique_ptr<TState> state);
    std::unique_ptr<TState> state_;
};

// The atlas in the file format of the engine that plays it, as it is made;
// for a format of one atlas a sheet, that of sheet `sheet`.
void WriteAtlas(TAtlasFormat format, const TAtlas& atlas, TByteOutput& out, std::size_t sheet = 0);
