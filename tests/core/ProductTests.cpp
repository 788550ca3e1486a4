/*
 * Checks which combinations of command-line options are accepted, what they resolve to, and the
 * exact sentence that refuses the others. Small builders fill in a request, CheckedRun judges it,
 * and Outcome turns either result into one line of text. Two tables compare those lines with the
 * expected ones: the first for kinds, formats, padding and rate, the second for the options that
 * shape a sheet. A reworded message or a changed default therefore shows up here as a differing
 * string.
 */
#include "Failures.h"
#include "Product.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// An empty padding or rate means the option was not given, which differs from giving 0: a sheet
// without padding gets 1, with 0 it gets 0. Both are doubles so that fractions, NaN and values
// beyond 32 bits reach the check as they are.
TRequest Request(bool sheet, bool listing, std::string format, bool transparent, std::optional<double> padding = {},
                 std::optional<double> fps = {})
{
    TRequest request;
    request.Sheet = sheet;
    request.Listing = listing;
    request.Format = std::move(format);
    request.Transparent = transparent;
    request.Padding = padding;
    request.Fps = fps;
    return request;
}

// Takes and returns the request by value, as the next two do, so that a table row can wrap one
// builder in another.
TRequest Json(TRequest request)
{
    request.Json = true;
    return request;
}

TRequest Opaque(TRequest request)
{
    request.Opaque = true;
    return request;
}

TRequest Canvas(TRequest request)
{
    request.Canvas = true;
    return request;
}

// The product as `described` tells it, a listing, or the sentence that refuses it.
template <class TDescribed>
std::string Outcome(const TRequest& request, TDescribed described)
{
    // Only a usage error counts as an outcome. Another exception passes through and fails the
    // test.
    try {
        const std::variant<TProduct, TListing> run = CheckedRun(request);
        // A listing has no product, so it is told here and `described` is never called for it.
        if (const auto* listing = std::get_if<TListing>(&run)) return listing->Json ? "listing as JSON" : "listing";
        return described(std::get<TProduct>(run));
    } catch (const EUsage& usage) {
        return usage.Message();
    }
}

// Its kind, format, see-through choice, padding and rate.
std::string Outcome(const TRequest& request)
{
    return Outcome(request, [](const TProduct& product) {
        // Both arrays are indexed by the enumerators' values, so their order must follow the
        // enums; a new kind or format needs its entry here.
        const char* kinds[] = {"frames", "sheet", "animation"};
        const char* formats[] = {" bmp", " png", " gif", " apng"};
        // Padding and rate print without decimals because the product holds them as whole numbers,
        // though the request had doubles. They are printed for frames too, where they show the
        // defaults 1 and 10.
        return std::string(kinds[static_cast<int>(product.Kind)]) + formats[static_cast<int>(product.Format)] +
               (product.TransparentRuns ? " see-through" : "") + (product.Canvas ? " canvas" : "") + " padding " +
               std::to_string(product.Padding) + " fps " + std::to_string(product.Fps);
    });
}

// Shared by the sheet, the animation and also the listing, which is refused in the same words.
constexpr const char* CanvasRefused = "--canvas goes with the frames' formats, bmp or png: a sheet's atlas and an "
                                      "animation place each frame on the canvas already";

// An empty format becomes bmp for frames and png for a sheet, and names are matched by case, so
// "PNG" is refused. A sheet is see-through unless opaque is asked for, while an animation must ask
// for it. An option given where it has no place is refused even at its default value, as padding 1
// without a sheet is.
TEST(Product, EveryCombinationIsMadeOrRefusedInOneSentence)
{
    // Ranges are tried at their ends and just past them: padding 1024 passes, 1025 and -1 do not.
    // 4294967297 is 2^32 + 1, which would wrap to a valid 1 in 32 bits, so the range must be
    // judged before the value is narrowed.
    const struct {
        TRequest request;
        const char* outcome;
    } cases[] = {
        {Request(false, false, "", false), "frames bmp padding 1 fps 10"},
        {Json(Request(false, false, "", false)), "--json goes with --list"},
        {Json(Request(true, false, "", false)), "--json goes with --list"},
        {Json(Request(false, true, "", false)), "listing as JSON"},
        {Request(false, true, "", false), "listing"},
        {Request(false, false, "png", true), "frames png see-through padding 1 fps 10"},
        {Request(false, false, "bmp", true), "--transparent goes with --format png, gif, apng or aseprite, or --sheet"},
        {Request(false, false, "", true), "--transparent goes with --format png, gif, apng or aseprite, or --sheet"},
        {Request(false, false, "webp", false), "--format is bmp, png, gif, apng or aseprite, not \"webp\""},
        {Request(false, false, "gif", true), "animation gif see-through padding 1 fps 10"},
        {Request(false, false, "apng", false, {}, 50), "animation apng padding 1 fps 50"},
        {Request(false, false, "gif", false, {}, 0), "--fps is a whole number from 1 to 50"},
        {Request(false, false, "gif", false, {}, 51), "--fps is a whole number from 1 to 50"},
        {Request(false, false, "gif", false, {}, 7.5), "--fps is a whole number from 1 to 50"},
        {Request(false, false, "png", false, {}, 10), "--fps goes with --sheet or --format gif, apng or aseprite"},
        {Request(true, false, "", false, {}, 24), "sheet png see-through padding 1 fps 24"},
        {Request(false, true, "", false, {}, 10), "--fps goes with --sheet or --format gif, apng or aseprite"},
        {Request(true, false, "gif", false), "--sheet is a PNG picture: it goes with --format png or none"},
        {Request(false, false, "PNG", false), "--format is bmp, png, gif, apng or aseprite, not \"PNG\""},
        {Request(true, false, "", true, 0), "sheet png see-through padding 0 fps 10"},
        {Request(true, false, "png", false, 1024), "sheet png see-through padding 1024 fps 10"},
        {Opaque(Request(true, false, "", false)), "sheet png padding 1 fps 10"},
        {Opaque(Request(true, false, "", true)), "--opaque and --transparent do not go together"},
        {Opaque(Request(false, false, "png", false)), "--opaque goes with --sheet"},
        {Request(true, false, "bmp", false), "--sheet is a PNG picture: it goes with --format png or none"},
        {Request(true, false, "", false, -1), "--padding is a whole number from 0 to 1024"},
        {Request(true, false, "", false, 1025), "--padding is a whole number from 0 to 1024"},
        {Request(true, false, "", false, 1.5), "--padding is a whole number from 0 to 1024"},
        {Request(true, false, "", false, std::nan("")), "--padding is a whole number from 0 to 1024"},
        {Request(true, false, "", false, 4294967297.0), "--padding is a whole number from 0 to 1024"},
        {Request(false, false, "", false, 1), "--padding goes with --sheet"},
        {Request(true, true, "", false), "--sheet and --list do not go together"},
        {Request(false, true, "png", false), "--format and --list do not go together"},
        {Request(false, true, "gif", false), "--format and --list do not go together"},
        {Request(false, true, "", true), "--transparent goes with --format png, gif, apng or aseprite, or --sheet"},
        {Canvas(Request(false, false, "", false)), "frames bmp canvas padding 1 fps 10"},
        {Canvas(Request(false, false, "png", true)), "frames png see-through canvas padding 1 fps 10"},
        {Canvas(Request(true, false, "", false)), CanvasRefused},
        {Canvas(Request(false, false, "gif", false)), CanvasRefused},
        {Canvas(Request(false, true, "", false)), CanvasRefused},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The left side
    // is a std::string, so the text is compared and not the pointers.
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.request), c.outcome);
}

// A sheet for an engine: its atlas format, the edge repeated, power-of-two sides.
TRequest ForEngine(bool sheet, std::string atlas, std::optional<double> extrude = {}, bool powerOfTwo = false)
{
    // Format and padding stay unset, so a refusal comes from the options set below or from the
    // missing sheet.
    TRequest request = Request(sheet, false, "", false);
    request.Atlas = std::move(atlas);
    request.Extrude = extrude;
    request.PowerOfTwo = powerOfTwo;
    return request;
}

// An empty layout stands for none asked, which resolves to packed. Columns left out come back as
// 0, a value that cannot be asked for, since the accepted range starts at 1.
TRequest Arranged(bool sheet, std::string layout, std::optional<double> columns = {})
{
    TRequest request = Request(sheet, false, "", false);
    request.Layout = std::move(layout);
    request.Columns = columns;
    return request;
}

// The outcome text does not include this side, so an accepted size shows only that it was not
// refused.
TRequest MaxSize(bool sheet, double side)
{
    TRequest request = Request(sheet, false, "", false);
    request.MaxSize = side;
    return request;
}

// Lets a request from Arranged ask for power-of-two sides, to try them together with a layout.
TRequest PowerOfTwo(TRequest request)
{
    request.PowerOfTwo = true;
    return request;
}

// Its atlas, ring, sides, layout and columns.
std::string EngineOutcome(const TRequest& request)
{
    return Outcome(request, [](const TProduct& product) {
        // The names come from the program's own tables, so these lines also pin how each atlas and
        // layout is spelled.
        return std::string(AtlasInfo(product.Atlas).Name) + " extrude " + std::to_string(product.Extrude) +
               (product.PowerOfTwo ? " pot" : "") + " " + ArrangementInfo(product.Arrangement).Name + " columns " +
               std::to_string(product.Columns);
    });
}

// For a sheet whose layout is not a grid, whether packed by default or a strip. Without a sheet
// the columns are refused in other words, which name both options needed.
constexpr const char* ColumnsRefused =
    "--columns goes with --layout grid: a packed sheet has no columns, a strip one row";

// What counts is that an option was given, not its value: extrude 0 is accepted with a sheet and
// refused without one. Power-of-two sides go with a packed sheet or a strip but not with a grid.
// As above, the limits are tried from both sides: extrude 16 and 17, columns 16384 and 16385, size
// 64 and 63.
TEST(Product, ASheetForAnEngineIsMadeOrRefusedInOneSentence)
{
    const struct {
        TRequest request;
        const char* outcome;
    } cases[] = {
        {ForEngine(true, ""), "hash extrude 0 packed columns 0"},
        {ForEngine(true, "aseprite", 16, true), "aseprite extrude 16 pot packed columns 0"},
        {ForEngine(true, "godot", 0), "godot extrude 0 packed columns 0"},
        {ForEngine(true, "libgdx"), "libgdx extrude 0 packed columns 0"},
        {ForEngine(true, "Godot"), "--atlas is hash, aseprite, godot, godot3 or libgdx, not \"Godot\""},
        {ForEngine(true, "", 17), "--extrude is a whole number from 0 to 16"},
        {ForEngine(true, "", -1), "--extrude is a whole number from 0 to 16"},
        {ForEngine(true, "", 0.5), "--extrude is a whole number from 0 to 16"},
        {ForEngine(false, "hash"), "--atlas goes with --sheet"},
        {ForEngine(false, "", 0), "--extrude goes with --sheet"},
        {ForEngine(false, "", {}, true), "--pot goes with --sheet"},
        {Arranged(true, "grid"), "hash extrude 0 grid columns 0"},
        {Arranged(true, "grid", 16384), "hash extrude 0 grid columns 16384"},
        {Arranged(true, "strip"), "hash extrude 0 strip columns 0"},
        {Arranged(true, "packed"), "hash extrude 0 packed columns 0"},
        {Arranged(true, "Grid"), "--layout is packed, grid or strip, not \"Grid\""},
        {Arranged(false, "grid"), "--layout goes with --sheet"},
        {Arranged(false, "", 2), "--columns goes with --sheet --layout grid"},
        {Arranged(true, "", 2), ColumnsRefused},
        {Arranged(true, "strip", 2), ColumnsRefused},
        {PowerOfTwo(Arranged(true, "grid")), "--pot goes with --layout packed or strip: engines count a grid's "
                                             "cells across the sheet's whole width"},
        {PowerOfTwo(Arranged(true, "strip")), "hash extrude 0 pot strip columns 0"},
        {MaxSize(true, 64), "hash extrude 0 packed columns 0"},
        {MaxSize(false, 64), "--max-size goes with --sheet"},
        {MaxSize(true, 63), "--max-size is a whole number from 64 to 16384"},
        {MaxSize(true, 16385), "--max-size is a whole number from 64 to 16384"},
        {Arranged(true, "grid", 0), "--columns is a whole number from 1 to 16384"},
        {Arranged(true, "grid", 16385), "--columns is a whole number from 1 to 16384"},
        {Arranged(true, "grid", 2.5), "--columns is a whole number from 1 to 16384"},
    };
    // The failure message shows both texts but not the row, so the expected sentence is what leads
    // back to the case.
    for (const auto& c : cases) EXPECT_EQ(EngineOutcome(c.request), c.outcome);
}

}
