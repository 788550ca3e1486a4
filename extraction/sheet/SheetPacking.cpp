#include "SheetPacking.h"

#include "Failures.h"
#include "Product.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>

namespace {

std::uint64_t CeilingOfSquareRoot(std::uint64_t value)
{
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root < value) ++root;
    while (root > 0 && (root - 1) * (root - 1) >= value) --root;
    return root;
}

std::uint32_t PowerOfTwoAtLeast(std::uint32_t value)
{
    std::uint32_t power = 1;
    while (power < value) power *= 2;
    return power;
}

// The plan on a sheet whose sides are powers of two; no larger than
// MostSheetSide, itself one.
TSheetPlan PowerOfTwoSides(TSheetPlan plan)
{
    plan.Width = PowerOfTwoAtLeast(plan.Width);
    plan.Height = PowerOfTwoAtLeast(plan.Height);
    return plan;
}

// The order in which rectangles are placed: indices into the sizes.
using TOrder = std::vector<std::size_t>;

TOrder GivenOrder(const TSheetSizes& sizes)
{
    TOrder order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

// The tallest first, then the widest, equals in their given order.
TOrder TallestFirst(const TSheetSizes& sizes)
{
    TOrder order = GivenOrder(sizes);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::make_pair(sizes[a].second, sizes[a].first) > std::make_pair(sizes[b].second, sizes[b].first);
    });
    return order;
}

// Left to right in rows no wider than rowWidth, in that order; nothing when
// a side would pass `most`.
std::optional<TSheetPlan> Shelves(const TSheetSizes& sizes, const TOrder& order, std::uint32_t padding,
                                  std::uint64_t rowWidth, std::uint32_t most)
{
    TSheetPlan plan;
    plan.Places.resize(sizes.size());
    std::uint64_t x = 0, y = 0, rowHeight = 0, width = 1;
    for (const std::size_t i : order) {
        const auto [w, h] = sizes[i];
        if (x > 0 && x + w > rowWidth) {
            y += rowHeight + padding;
            x = rowHeight = 0;
        }
        if (x + w > most || y + h > most) return std::nullopt;
        plan.Places[i] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), w, h};
        width = std::max(width, x + w);
        rowHeight = std::max<std::uint64_t>(rowHeight, h);
        x += w + padding;
    }
    plan.Width = static_cast<std::uint32_t>(width);
    plan.Height = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, y + rowHeight));
    return plan;
}

// A stretch of the skyline: the top of what is placed from x to x + width.
struct TSkylineStretch {
    std::uint64_t X, Y, Width;
};

// Where a rectangle of w x h comes to rest on the skyline: the lowest top,
// the leftmost of those; the index of its first stretch, or none.
struct TRest {
    std::size_t First = std::numeric_limits<std::size_t>::max();
    std::uint64_t X = 0, Y = std::numeric_limits<std::uint64_t>::max();
};

TRest LowestRest(const std::vector<TSkylineStretch>& skyline, std::uint64_t w, std::uint64_t room)
{
    TRest best;
    for (std::size_t i = 0; i < skyline.size() && skyline[i].X + w <= room; ++i) {
        std::uint64_t y = 0;
        for (std::size_t j = i; j < skyline.size() && skyline[j].X < skyline[i].X + w && y < best.Y; ++j)
            y = std::max(y, skyline[j].Y);
        if (y < best.Y) best = {i, skyline[i].X, y};
    }
    return best;
}

// The skyline with a rectangle's top from x to x + w at `top`, stretches of
// one height joined.
void RaiseSkyline(std::vector<TSkylineStretch>& skyline, std::uint64_t x, std::uint64_t w, std::uint64_t top)
{
    std::vector<TSkylineStretch> raised;
    raised.reserve(skyline.size() + 2);
    const auto add = [&](TSkylineStretch stretch) {
        if (!raised.empty() && raised.back().Y == stretch.Y)
            raised.back().Width += stretch.Width;
        else
            raised.push_back(stretch);
    };
    bool placed = false;
    for (const TSkylineStretch& s : skyline) {
        const std::uint64_t end = s.X + s.Width;
        if (s.X < x) add({s.X, s.Y, std::min(end, x) - s.X});
        if (!placed && end > x) {
            add({x, top, w});
            placed = true;
        }
        if (end > x + w) add({std::max(s.X, x + w), s.Y, end - std::max(s.X, x + w)});
    }
    skyline = std::move(raised);
}

// Each rectangle, in that order, at the lowest place it can rest on what is
// placed already, within rows of binWidth, on a sheet of at most `most` a
// side, its place written into `places`; nothing when one does not fit.
// Returns the sheet's sides.
std::optional<TSheetSize> Skyline(const TSheetSizes& sizes, const TOrder& order, std::uint32_t padding,
                                  std::uint64_t binWidth, std::uint32_t most, std::vector<TSheetPlace>& places)
{
    // Each rectangle takes its padding on its right and below it.
    const std::uint64_t room = binWidth + padding;
    std::vector<TSkylineStretch> skyline{{0, 0, room}};
    std::uint64_t width = 1, height = 1;
    for (const std::size_t i : order) {
        const auto [w, h] = sizes[i];
        const TRest rest = LowestRest(skyline, std::uint64_t{w} + padding, room);
        if (rest.First == TRest{}.First || rest.X + w > most || rest.Y + h > most) return std::nullopt;
        places[i] = {static_cast<std::uint32_t>(rest.X), static_cast<std::uint32_t>(rest.Y), w, h};
        width = std::max(width, rest.X + w);
        height = std::max(height, rest.Y + h);
        RaiseSkyline(skyline, rest.X, std::uint64_t{w} + padding, rest.Y + h + padding);
    }
    return TSheetSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// Whether no rectangle of `least` (padding included in its width) could
// rest anywhere on the skyline within `most`: a sheet then is full.
bool NoRoomFor(const std::vector<TSkylineStretch>& skyline, std::pair<std::uint64_t, std::uint64_t> least,
               std::uint32_t most)
{
    std::uint64_t run = 0;
    for (const TSkylineStretch& stretch : skyline) {
        run = stretch.Y + least.second <= most ? run + stretch.Width : 0;
        if (run >= least.first) return false;
    }
    return true;
}

// Of each position in `order`, and past its end, the least width and height from there on.
using TLeast = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
TLeast LeastFrom(const TSheetSizes& sizes, const TOrder& order)
{
    TLeast least(order.size() + 1, {UINT64_MAX, UINT64_MAX});
    for (std::size_t k = order.size(); k-- > 0;)
        least[k] = {std::min<std::uint64_t>(least[k + 1].first, sizes[order[k]].first),
                    std::min<std::uint64_t>(least[k + 1].second, sizes[order[k]].second)};
    return least;
}

// One sheet of a book, filled by a skyline of `most` a side: first with the
// rectangles the last sheet passed over, then with `order` from `next` on
// (leastAfter its LeastFrom), till nothing left could rest on it. The
// rectangles it passes over, in order, are the next sheet's to try first.
TOrder FillSheet(const TSheetSizes& sizes, const TOrder& passedBefore, const TOrder& order, const TLeast& leastAfter,
                 std::size_t& next, std::uint32_t padding, std::uint32_t most, TSheetBook& book)
{
    const std::uint64_t room = std::uint64_t{most} + padding;
    std::vector<TSkylineStretch> skyline{{0, 0, room}};
    std::uint64_t width = 1, height = 1;
    TOrder passed;
    const auto place = [&](std::size_t i) {
        const auto [w, h] = sizes[i];
        const TRest rest = LowestRest(skyline, std::uint64_t{w} + padding, room);
        if (rest.First == TRest{}.First || rest.X + w > most || rest.Y + h > most) return passed.push_back(i);
        book.Places[i] = {static_cast<std::uint32_t>(rest.X), static_cast<std::uint32_t>(rest.Y), w, h};
        book.SheetOf[i] = book.Sheets.size();
        width = std::max(width, rest.X + w);
        height = std::max(height, rest.Y + h);
        RaiseSkyline(skyline, rest.X, std::uint64_t{w} + padding, rest.Y + h + padding);
    };
    const auto full = [&](std::pair<std::uint64_t, std::uint64_t> least) {
        return NoRoomFor(skyline, {least.first + padding, least.second}, most);
    };
    const TLeast leastBefore = LeastFrom(sizes, passedBefore);
    for (std::size_t k = 0; k < passedBefore.size(); ++k) {
        if (full({std::min(leastBefore[k].first, leastAfter[next].first),
                  std::min(leastBefore[k].second, leastAfter[next].second)})) {
            passed.insert(passed.end(), passedBefore.begin() + static_cast<std::ptrdiff_t>(k), passedBefore.end());
            break;
        }
        place(passedBefore[k]);
    }
    for (; next < order.size() && !full(leastAfter[next]); ++next) place(order[next]);
    book.Sheets.push_back({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
    return passed;
}

// The sides a sheet will have.
TSheetSize Sides(std::uint32_t width, std::uint32_t height, bool powerOfTwo)
{
    return powerOfTwo ? TSheetSize{PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height)} : TSheetSize{width, height};
}

// A way to lay out one sheet: a packing, and the width of its rows.
enum class TWay { ShelvesInOrder, ShelvesTallestFirst, SkylineTallestFirst };
struct TTry {
    TWay Way;
    std::uint64_t RowWidth;
};

// What a way made, as the choice between them sees it.
struct TTried {
    TTry Try;
    std::uint64_t Area;
    std::uint32_t Longer;
};

// The try that Tightest keeps: of those within NearlyLeastArea per cent of
// the least area, the shortest longer side, then the least area, the first
// of equals.
const TTried& Tightest(const std::vector<TTried>& tried)
{
    std::uint64_t least = tried.front().Area;
    for (const TTried& each : tried) least = std::min(least, each.Area);
    const TTried* best = nullptr;
    for (const TTried& each : tried) {
        if (each.Area * 100 > least * (100 + NearlyLeastArea)) continue;
        if (best == nullptr || std::tie(each.Longer, each.Area) < std::tie(best->Longer, best->Area)) best = &each;
    }
    return *best;
}

// The try that InOrderShelves keeps: the shortest longer side, then (of
// powers of two, many alike in the longer side) the smaller sheet.
const TTried& Squarest(const std::vector<TTried>& tried, bool powerOfTwo)
{
    const auto squareness = [&](const TTried& each) { return std::make_pair(each.Longer, powerOfTwo ? each.Area : 0); };
    const TTried* best = &tried.front();
    for (const TTried& each : tried)
        if (squareness(each) < squareness(*best)) best = &each;
    return *best;
}

}

namespace {

// The grid's columns: those asked, or those that make its two sides closest
// to equal, the fewer on a tie.
std::uint64_t GridColumns(std::size_t count, std::uint64_t stepX, std::uint64_t stepY, std::uint32_t padding,
                          std::uint32_t columns)
{
    const auto sides = [&](std::uint64_t across) {
        const std::uint64_t down = (count + across - 1) / across;
        return std::make_pair(across * stepX - padding, down * stepY - padding);
    };
    std::uint64_t across = std::max<std::uint64_t>(1, columns);
    if (columns == 0)
        for (std::uint64_t more = 2; more <= count; ++more) {
            const auto [w, h] = sides(more);
            const auto [bestW, bestH] = sides(across);
            if ((w > h ? w - h : h - w) < (bestW > bestH ? bestW - bestH : bestH - bestW)) across = more;
        }
    return across;
}

// `count` cells in `across` columns, the rings E wide, the steps between
// cells' corners stepX and stepY; nothing when a side would pass `most`.
std::optional<TSheetPlan> Grid(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight,
                               std::uint64_t across, std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo,
                               std::uint32_t most)
{
    const std::uint64_t stepX = std::uint64_t{cellWidth} + 2 * extrude + padding;
    const std::uint64_t stepY = std::uint64_t{cellHeight} + 2 * extrude + padding;
    TSheetPlan plan;
    if (count == 0) return plan;
    const std::uint64_t width = across * stepX - padding, height = (count + across - 1) / across * stepY - padding;
    if (width > most || height > most) return std::nullopt;
    plan.Width = static_cast<std::uint32_t>(width);
    plan.Height = static_cast<std::uint32_t>(height);
    for (std::size_t cell = 0; cell < count; ++cell)
        plan.Places.push_back({static_cast<std::uint32_t>(cell % across * stepX + extrude),
                               static_cast<std::uint32_t>(cell / across * stepY + extrude), cellWidth, cellHeight});
    return powerOfTwo ? PowerOfTwoSides(plan) : plan;
}

}

TSheetPlan PlanGrid(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                    std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo)
{
    const std::uint64_t stepX = std::uint64_t{cellWidth} + 2 * extrude + padding;
    const std::uint64_t stepY = std::uint64_t{cellHeight} + 2 * extrude + padding;
    const std::uint64_t across = GridColumns(count, stepX, stepY, padding, columns);
    const std::optional<TSheetPlan> grid =
        Grid(count, cellWidth, cellHeight, across, padding, extrude, powerOfTwo, MostSheetSide);
    if (!grid)
        throw Exception("the frames' cells of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                        " pixels do not fit on a sheet of " + std::to_string(MostSheetSide) + " x " +
                        std::to_string(MostSheetSide) + " pixels in " + std::to_string(across) + " columns");
    return *grid;
}

namespace {

TSheetSizes Ringed(const TSheetSizes& sizes, std::uint32_t extrude)
{
    TSheetSizes ringed;
    ringed.reserve(sizes.size());
    for (const auto& [w, h] : sizes) ringed.emplace_back(w + 2 * extrude, h + 2 * extrude);
    return ringed;
}

// A place without its ring.
TSheetPlace Unringed(const TSheetPlace& place, std::uint32_t extrude)
{
    return {place.X + extrude, place.Y + extrude, place.Width - 2 * extrude, place.Height - 2 * extrude};
}

// Each place without its ring, and the sheet's sides as asked.
TSheetPlan Unringed(TSheetPlan plan, std::uint32_t extrude, bool powerOfTwo)
{
    for (TSheetPlace& place : plan.Places) place = Unringed(place, extrude);
    return powerOfTwo ? PowerOfTwoSides(plan) : plan;
}

// The orders that the ways take the rectangles in.
struct TOrders {
    TOrder Given, Tallest;
};

// The ringed rectangles planned one way, on a sheet of at most `most` a
// side; nothing when they do not fit.
std::optional<TSheetPlan> Planned(const TSheetSizes& ringed, const TOrders& orders, const TTry& way,
                                  std::uint32_t padding, std::uint32_t most)
{
    switch (way.Way) {
    case TWay::ShelvesInOrder: return Shelves(ringed, orders.Given, padding, way.RowWidth, most);
    case TWay::ShelvesTallestFirst: return Shelves(ringed, orders.Tallest, padding, way.RowWidth, most);
    case TWay::SkylineTallestFirst: break;
    }
    TSheetPlan plan;
    plan.Places.resize(ringed.size());
    const std::optional<TSheetSize> sides = Skyline(ringed, orders.Tallest, padding, way.RowWidth, most, plan.Places);
    if (!sides) return std::nullopt;
    plan.Width = sides->Width;
    plan.Height = sides->Height;
    return plan;
}

// The best of the plans tried for ringed rectangles on one sheet of at
// most `most` a side; nothing when none fits. Each try is measured, and the
// one kept planned again, so that the tries hold no places.
std::optional<TSheetPlan> OneSheet(const TSheetSizes& ringed, std::uint32_t padding, bool powerOfTwo, TPacking packing,
                                   std::uint32_t most)
{
    std::uint64_t area = 0, widest = 1;
    for (const auto& [w, h] : ringed) {
        area += (std::uint64_t{w} + padding) * (std::uint64_t{h} + padding);
        widest = std::max<std::uint64_t>(widest, w);
    }
    std::vector<TWay> ways{TWay::ShelvesInOrder};
    if (packing == TPacking::Tightest) ways.insert(ways.end(), {TWay::ShelvesTallestFirst, TWay::SkylineTallestFirst});
    const TOrders orders{GivenOrder(ringed), TallestFirst(ringed)};
    std::vector<TTried> tried;
    const auto measure = [&](std::uint64_t rowWidth) {
        for (const TWay way : ways)
            if (const std::optional<TSheetPlan> plan = Planned(ringed, orders, {way, rowWidth}, padding, most)) {
                const TSheetSize sides = Sides(plan->Width, plan->Height, powerOfTwo);
                tried.push_back(
                    {{way, rowWidth}, std::uint64_t{sides.Width} * sides.Height, std::max(sides.Width, sides.Height)});
            }
    };
    // Rows from the square root of the area to twice as wide, none wider
    // than the limit; as wide as the limit when every such sheet is too tall.
    const std::uint64_t square = std::max(widest, CeilingOfSquareRoot(area));
    std::uint64_t last = 0;
    for (std::uint64_t step = 0; step <= 20; ++step) {
        const std::uint64_t rowWidth = std::min<std::uint64_t>(square + square * step / 20, most);
        if (rowWidth != last) measure(rowWidth);
        last = rowWidth;
    }
    if (tried.empty() && last != most) measure(most);
    if (tried.empty()) return std::nullopt;
    const TTried& kept = packing == TPacking::Tightest ? Tightest(tried) : Squarest(tried, powerOfTwo);
    return Planned(ringed, orders, kept.Try, padding, most);
}

std::uint32_t PowerOfTwoAtMost(std::uint32_t value)
{
    std::uint32_t power = 1;
    while (power * 2 <= value) power *= 2;
    return power;
}

std::string SheetOf(std::uint32_t side)
{
    return "a sheet of " + std::to_string(side) + " x " + std::to_string(side) + " pixels";
}

}

TSheetPlan PlanSheet(const TSheetSizes& sizes, std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo,
                     TPacking packing)
{
    const std::optional<TSheetPlan> best =
        OneSheet(Ringed(sizes, extrude), padding, powerOfTwo, packing, MostSheetSide);
    if (!best) throw Exception("the frames do not fit on " + SheetOf(MostSheetSide));
    return Unringed(*best, extrude, powerOfTwo);
}

TSheetBook PlanSheets(const TSheetSizes& sizes, std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo,
                      std::uint32_t maxSide)
{
    // Rounded up to a power of two, a side must stay within the limit too.
    const std::uint32_t most = powerOfTwo ? PowerOfTwoAtMost(maxSide) : maxSide;
    const TSheetSizes ringed = Ringed(sizes, extrude);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (ringed[i].first > most || ringed[i].second > most)
            throw Exception("a frame of " + std::to_string(sizes[i].first) + " x " + std::to_string(sizes[i].second) +
                            " pixels does not fit on " + SheetOf(most) +
                            (extrude > 0 ? " with its edge repeated around it" : ""));
    TSheetBook book;
    book.SheetOf.assign(sizes.size(), 0);
    if (std::optional<TSheetPlan> one = OneSheet(ringed, padding, powerOfTwo, TPacking::Tightest, most)) {
        TSheetPlan sheet = Unringed(std::move(*one), extrude, powerOfTwo);
        book.Sheets.push_back({sheet.Width, sheet.Height});
        book.Places = std::move(sheet.Places);
        return book;
    }
    // Sheets filled in turn, each with what a skyline of the whole size
    // holds of the rest, the tallest first.
    book.Places.resize(sizes.size());
    const TOrder order = TallestFirst(ringed);
    const TLeast least = LeastFrom(ringed, order);
    std::size_t next = 0;
    for (TOrder passed; !passed.empty() || next < order.size();) {
        passed = FillSheet(ringed, passed, order, least, next, padding, most, book);
        book.Sheets.back() = Sides(book.Sheets.back().Width, book.Sheets.back().Height, powerOfTwo);
    }
    for (TSheetPlace& place : book.Places) place = Unringed(place, extrude);
    return book;
}

TSheetBook PlanGridSheets(std::size_t count, std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                          std::uint32_t padding, std::uint32_t extrude, bool powerOfTwo, std::uint32_t maxSide,
                          bool strip)
{
    const std::uint32_t most = powerOfTwo ? PowerOfTwoAtMost(maxSide) : maxSide;
    const std::uint64_t stepX = std::uint64_t{cellWidth} + 2 * extrude + padding;
    const std::uint64_t stepY = std::uint64_t{cellHeight} + 2 * extrude + padding;
    const std::uint64_t fitAcross = (std::uint64_t{most} + padding) / stepX;
    const std::uint64_t fitDown = (std::uint64_t{most} + padding) / stepY;
    if (fitAcross == 0 || fitDown == 0)
        throw Exception("a frame's cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                        " pixels does not fit on " + SheetOf(most) +
                        (extrude > 0 ? " with its edge repeated around it" : ""));
    if (!strip && columns > fitAcross)
        throw Exception(std::to_string(columns) + " columns of cells of " + std::to_string(cellWidth) +
                        " pixels do not fit on " + SheetOf(most) + ": " + std::to_string(fitAcross) + " do");
    TSheetBook book;
    book.SheetOf.assign(count, 0);
    const std::uint64_t squarest =
        strip ? std::max<std::uint64_t>(1, count) : GridColumns(count, stepX, stepY, padding, columns);
    if (std::optional<TSheetPlan> one =
            Grid(count, cellWidth, cellHeight, squarest, padding, extrude, powerOfTwo, most)) {
        book.Sheets.push_back({one->Width, one->Height});
        book.Places = std::move(one->Places);
        return book;
    }
    // Sheets of as many full rows as fit (a strip's one), each in the same
    // columns; a last sheet of less than a row in those it fills, as an
    // engine counts a sheet's cells from its width.
    const std::uint64_t across = !strip && columns > 0 ? columns : std::min<std::uint64_t>(fitAcross, count);
    const std::uint64_t perSheet = across * (strip ? 1 : fitDown);
    book.Places.reserve(count);
    for (std::size_t first = 0; first < count; first += perSheet) {
        const std::size_t cells = std::min<std::size_t>(perSheet, count - first);
        std::fill(book.SheetOf.begin() + static_cast<std::ptrdiff_t>(first),
                  book.SheetOf.begin() + static_cast<std::ptrdiff_t>(first + cells), book.Sheets.size());
        const TSheetPlan sheet = *Grid(cells, cellWidth, cellHeight, std::min<std::uint64_t>(across, cells), padding,
                                       extrude, powerOfTwo, most);
        book.Sheets.push_back({sheet.Width, sheet.Height});
        book.Places.insert(book.Places.end(), sheet.Places.begin(), sheet.Places.end());
    }
    return book;
}
