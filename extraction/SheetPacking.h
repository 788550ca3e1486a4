// Where each of a sheet's rectangles lies: packed tight, or in cells of one
// size. Only sizes go in and places come out; the pixels are the sheet's.
#pragma once

#include "formats/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Where a frame lies on the sheet.
using TSheetPlace = TRectangle;

struct TSheetLayout {
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    std::vector<TSheetPlace> Places;  // one for each size, in their order
};

// Rectangles' sizes: width, height.
using TSheetSizes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Tightest tries several packings (shelves in the given order, shelves of
// the tallest first, a skyline of the tallest first) at several widths and
// keeps the least area, then the shorter longer side, the first of equals:
// the same sizes always give the same places. InOrderShelves is rows in
// the given order alone, kept closest to square, as sheets were once laid
// out: the benchmark's yardstick.
enum class TPacking { Tightest, InOrderShelves };

// Rectangles of these sizes, each in a ring `extrude` wide and the rings
// `padding` apart. With `powerOfTwo`, both sides are powers of two, and the
// areas compared are those. Raises Exception when they cannot fit within
// MostSheetSide.
TSheetLayout LayOutSheet(const TSheetSizes& sizes, std::uint32_t padding, std::uint32_t extrude = 0,
                         bool powerOfTwo = false, TPacking packing = TPacking::Tightest);

// `count` cells of `cellWidth` x `cellHeight` in `columns` columns (0: as
// many as make the sheet's two sides closest to equal, the fewer on a tie),
// left to right, then top to bottom, each in a ring `extrude` wide and the
// rings `padding` apart. With `powerOfTwo`, both sides are rounded up to
// powers of two. Raises Exception when they cannot fit within MostSheetSide.
TSheetLayout LayOutGrid(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                        std::uint32_t padding, std::uint32_t extrude = 0, bool powerOfTwo = false);
