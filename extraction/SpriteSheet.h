// Every frame of an animation in one picture, a sprite sheet, with the atlas
// that says where each frame lies on it and on the animation's canvas, in
// the format of the engine that plays it.
#pragma once

#include "Product.h"
#include "bam/BamFile.h"
#include "formats/Atlas.h"
#include "formats/Rectangle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where a frame lies on the sheet.
using TSheetPlace = TRectangle;

struct TSheetLayout {
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    std::vector<TSheetPlace> Places;  // one for each size, in their order
};

// Rectangles of these sizes (width, height) in their order, left to right in
// rows, each in a ring `extrude` wide and the rings `padding` apart; the rows
// as wide as makes the sheet closest to square, or as wide as allowed when
// that is too tall. With `powerOfTwo`, both sides are powers of two, and the
// sheet closest to square of those. Raises Exception when they cannot fit
// within MostSheetSide.
TSheetLayout LayOutSheet(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sizes, std::uint32_t padding,
                         std::uint32_t extrude = 0, bool powerOfTwo = false);

// `count` cells of `cellWidth` x `cellHeight` in `columns` columns (0: as
// many as make the sheet's two sides closest to equal, the fewer on a tie),
// left to right, then top to bottom, each in a ring `extrude` wide and the
// rings `padding` apart. With `powerOfTwo`, both sides are rounded up to
// powers of two. Raises Exception when they cannot fit within MostSheetSide.
TSheetLayout LayOutGrid(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                        std::uint32_t padding, std::uint32_t extrude = 0, bool powerOfTwo = false);

struct TSpriteSheet {
    std::vector<std::uint8_t> Png;  // indexed under the animation's palette, as each frame's PNG is
    TAtlas Atlas;                   // to be written in the product's atlas format
};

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

// The atlas in the file format of the engine that plays it, as it is made.
void WriteAtlas(TAtlasFormat format, const TAtlas& atlas, TByteOutput& out);
