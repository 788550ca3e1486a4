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

struct TSheetPlan {
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
    std::vector<TSheetPlace> Places;  // one for each size, in their order
};

// Rectangles' sizes: width, height.
using TSheetSizes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Tightest tries several packings (shelves in the given order, shelves of
// the tallest first, a skyline of the tallest first) at several widths, none
// beyond the sheet's limit. Of those within NearlyLeastArea of the least
// area it keeps the shortest longer side, which graphics processors limit,
// then the least area, then the first: the same sizes always give the same
// places. InOrderShelves is rows in the given order alone, kept closest to
// square, as sheets were once planned: the benchmark's yardstick.
enum class TPacking { Tightest, InOrderShelves };
// Per cent more area than the least that a squarer plan may take.
constexpr std::uint64_t NearlyLeastArea = 3;

// Rectangles of these sizes, each in a ring `extrude` wide and the rings
// `padding` apart. With `powerOfTwo`, both sides are powers of two, and the
// areas compared are those. Raises Exception when they cannot fit within
// MostSheetSide.
TSheetPlan PlanSheet(const TSheetSizes& sizes, std::uint32_t padding, std::uint32_t extrude = 0,
                     bool powerOfTwo = false, TPacking packing = TPacking::Tightest);

struct TSheetSize {
    std::uint32_t Width = 1;
    std::uint32_t Height = 1;
};

// Rectangles spread over sheets: one place for each, on the sheet that
// SheetOf names, so that a book grows with its rectangles alone, however
// many sheets they fill.
struct TSheetBook {
    std::vector<TSheetSize> Sheets;
    std::vector<TSheetPlace> Places;   // each rectangle's, on its sheet
    std::vector<std::size_t> SheetOf;  // each rectangle's sheet
};

// As PlanSheet, on as few sheets of at most maxSide a side (with
// `powerOfTwo`, of the largest power of two within it) as the tightest
// plan on one, or else a skyline filling each in turn, needs. Raises
// Exception, naming it, for a rectangle that fits on no sheet.
TSheetBook PlanSheets(const TSheetSizes& sizes, std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo,
                      std::uint32_t maxSide);

// `count` cells of `cellWidth` x `cellHeight` in `columns` columns (0: as
// many as make the sheet's two sides closest to equal, the fewer on a tie),
// left to right, then top to bottom, each in a ring `extrude` wide and the
// rings `padding` apart. With `powerOfTwo`, both sides are rounded up to
// powers of two. Raises Exception when they cannot fit within MostSheetSide.
TSheetPlan PlanGrid(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                    std::uint32_t padding, std::uint32_t extrude = 0, bool powerOfTwo = false);

// As PlanGrid, on as few sheets of at most maxSide a side as it needs:
// one if they fit, or else sheets of as many full rows as fit, each in the
// columns asked for or as many as fit; a strip is one row a sheet. A last
// sheet of less than a row is only as wide as its cells. Raises
// Exception, naming it, for a cell that fits on no sheet, or columns that
// do not fit.
TSheetBook PlanGridSheets(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                          std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo, std::uint32_t maxSide,
                          bool strip = false);
