// Every frame of an animation in one picture, a sprite sheet, with the atlas
// that says where each frame lies on it and on the animation's canvas, in
// the format of the engine that plays it.
#pragma once

#include "Product.h"
#include "SheetPacking.h"
#include "bam/BamFile.h"
#include "formats/Atlas.h"
#include "formats/Rectangle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TSpriteSheet {
    // Each sheet's, indexed under the animation's palette, as each frame's PNG is.
    std::vector<std::vector<std::uint8_t>> Pngs;
    TAtlas Atlas;  // to be written in the product's atlas format
};

// The file name of sheet k of `count`, without its extension: NAME alone,
// or NAME-0, NAME-1, ... when there are several.
std::string SheetName(const std::string& name, std::size_t k, std::size_t count);

// Reads every frame of the open animation file, from its header on. Packed,
// frames alike in size and pixels share one rectangle, and a frame of no
// pixels gets a rectangle of 1 x 1 of index 0; in a grid or a strip, each
// frame has a cell of the canvas's size and lies in it where the canvas
// puts it. `name` is the sheet's name without its
// extension: the atlas names "<name>.png" and an animation "<name>". Raises
// the failures of a run, and Exception when the frames cannot fit or the
// name holds a backslash or is not UTF-8, before anything is read. The product's padding,
// see-through runs, ring, sides, atlas format and rate apply.
// `stopRequested` is asked before each frame is decoded; once it says so,
// there is no sheet.
std::optional<TSpriteSheet> MakeSpriteSheet(
    TCheckedFile& input, const std::string& name, const TProduct& product,
    const std::function<bool()>& stopRequested = [] { return false; });

// The atlas in the file format of the engine that plays it, as it is made;
// for a format of one atlas a sheet, that of sheet `sheet`.
void WriteAtlas(TAtlasFormat format, const TAtlas& atlas, TByteOutput& out, std::size_t sheet = 0);
