// Where the pictures of each animation file go, decided from the names the
// user chose: one rule for tirvane-cli, the window and the web module. Those
// names are outside input, from archives as often as not: none may lead a
// picture out of the output folder or put two animations into one folder.
#pragma once

#include "Failures.h"
#include "Product.h"
#include "system/NameRules.h"

#include <string>
#include <string_view>
#include <vector>

// Of a file in a folder, whatever the case of ".bam".
bool IsAnimationFileName(std::string_view name);

// An animation file as the user chose it. NameOutputs gives it its folder
// and picture, or a failure.
struct TInputFile {
    std::string path{};     // shown in messages: the INPUT, or a file found in one
    std::string inside{};   // its path inside the folder it was found in, '/' between names; its name when chosen alone
    std::string folder{};   // its frames' folder relative to the output folder, '/' between names
    std::string failure{};  // why it is not extracted, when it is not
    std::string meaning{};  // the failure's meaning in English, when it has one
    std::string picture{};  // its sheet's or animation's path relative to the output folder, without extension;
                            // "" for a name alone that cannot be one
    std::string sheetDash{"-"};  // between the picture's name and k in the names of several sheets
};

constexpr const char* UnusableNameFailure = "its name cannot be a folder name";

// The name of sheet k of `count`, without its extension: the picture's name
// alone, or NAME-0, NAME-1, ... when there are several, `dash` between.
std::string SheetName(const std::string& picture, std::size_t k, std::size_t count, const std::string& dash);

// Gives each entry without a failure its inside path less its last extension
// as its folder and its picture, or UnusableNameFailure. Raises ENameClash,
// naming both, when two folders are equal with case folded: one file system
// would merge them. Of a sheet, which may need several, the dash is the
// fewest dashes that make no NAME-k, NAME--k, ... another's picture, so
// that no file's sheets are written over another's: how many a file needs
// is known only once it is read.
void NameOutputs(std::vector<TInputFile>& entries, TNameRules rules, const TProduct& product);

// One file chosen alone: its frames, and nothing else, go into the output
// folder itself (folder ""), whatever its name; its sheet or animation is
// still named after it (picture), "" when its name cannot be one.
void NameOutputsAlone(TInputFile& entry, TNameRules rules);

// The names of the web page's files' outputs, each given as a name alone ("walk.bam")
// or as a folder's name, '/' and the path inside it ("sprites/orc/walk.BAM"),
// in tirvane-cli's order: the inputs as they came, each folder's animation
// files sorted by path, other files and paths that name no file ("",
// "sprites/") left out. One file's name without a folder is named alone.
std::vector<TInputFile> NameChosenOutputs(const std::vector<std::string>& paths, const TProduct& product);
