/*
 * Decides the folder, picture name and sheet dash of each animation file from its name alone,
 * before the file is read. NameOutputs does this in two passes: the first gives out folders and
 * collects the pictures' names, the second lengthens the dash of a file whose sheets would take
 * one of those names. NameOutputsAlone and NameChosenOutputs prepare entries for it. SheetName
 * later builds the names that the dash was chosen for, so the two must keep to the same pattern.
 */
#include "OutputNames.h"

#include "Paths.h"
#include "system/NameRules.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

// The path with the last extension of its last name taken off: ".bam" of
// "walk.bam", and all of ".bam".
std::string WithoutExtension(std::string_view path)
{
    const std::size_t nameStart = path.rfind('/') + 1;  // 0 without one
    const std::size_t dot = path.rfind('.');
    return std::string(dot != std::string_view::npos && dot >= nameStart ? path.substr(0, dot) : path);
}

// The count of dashes with which each name would take another's picture as
// its further sheet: of "walk--12", 2 for "walk" and 1 for "walk-".
std::map<std::string, std::set<std::size_t>> DashesTaken(const std::map<std::string, const TInputFile*>& pictures)
{
    std::map<std::string, std::set<std::size_t>> taken;
    for (const auto& [picture, entry] : pictures) {
        // One past the last character that is no digit: 6 in "walk--12", and 0 in a name all of
        // digits, for which the loop below does not run.
        const std::size_t digits = picture.find_last_not_of("0123456789") + 1;
        const std::string_view number = std::string_view(picture).substr(digits);
        // Only a number as std::to_string writes it can clash, so "walk-007" is passed over. The
        // limit of five digits also keeps std::stoul from overflowing.
        const bool canonical = !number.empty() && number.size() <= 5 && (number == "0" || number.front() != '0') &&
                               std::stoul(std::string(number)) < FrameNumbers.Most;
        if (!canonical) continue;
        for (std::size_t dashes = 1; dashes <= digits && picture[digits - dashes] == '-'; ++dashes)
            taken[picture.substr(0, digits - dashes)].insert(dashes);
    }
    return taken;
}

// Whether a file's frames may be spread over sheets named NAME-0, NAME-1, ...
bool MayMakeSeveralSheets(const TProduct& product)
{
    if (product.Kind != TProductKind::Sheet) return false;
    switch (AtlasInfo(product.Atlas).Sheets) {
    case TSheetsInAtlas::OneASheet:
    case TSheetsInAtlas::All: return true;
    case TSheetsInAtlas::One: return false;
    }
    // Reached only by a value outside the cases above, which is treated as one that may need
    // several sheets.
    return true;
}

}

std::string SheetName(const std::string& picture, std::size_t k, std::size_t count, const std::string& dash)
{
    // A single sheet takes the picture's name and ignores k and dash; sheet 1 of 3 of "walk" with
    // "--" is "walk--1".
    return count == 1 ? picture : picture + dash + std::to_string(k);
}

bool IsAnimationFileName(std::string_view name)
{
    return name.size() >= 4 && FoldedCase(name.substr(name.size() - 4)) == ".bam";
}

// An entry that comes with a failure is left as it is and claims no folder. When ENameClash is
// raised, the entries before the clash already have their names.
void NameOutputs(std::vector<TInputFile>& entries, TNameRules rules, const TProduct& product)
{
    std::map<std::string, const TInputFile*> owners;
    for (TInputFile& entry : entries) {
        if (!entry.failure.empty()) continue;
        entry.folder = WithoutExtension(entry.inside);
        if (!AllNamesUsable(entry.folder, rules)) {
            entry.folder.clear();
            entry.failure = UnusableNameFailure;
            continue;
        }
        entry.picture = entry.folder;
        // The key has its case folded while the entry keeps its own spelling, so "Walk.bam" and
        // "walk.bam" clash.
        const auto [owner, added] = owners.emplace(FoldedCase(entry.folder), &entry);
        if (!added)
            throw ENameClash(owner->second->path + " and " + entry.path + " would both be written to " + entry.folder);
    }
    if (!MayMakeSeveralSheets(product)) return;
    // Built only after the first pass, because a file later in the list may own the name that an
    // earlier file's sheet would take.
    const std::map<std::string, std::set<std::size_t>> taken = DashesTaken(owners);
    for (TInputFile& entry : entries) {
        // The keys come from owners and are folded, so the picture is folded for the search.
        // Beside "walk-0", "walk" finds the set {1}: one dash is taken, two are free, and its
        // sheets become "walk--0", "walk--1". The set is finite, so the dash stops growing.
        const auto dashes = taken.find(FoldedCase(entry.picture));
        if (!entry.failure.empty() || dashes == taken.end()) continue;
        while (dashes->second.contains(entry.sheetDash.size())) entry.sheetDash += '-';
    }
}

void NameOutputsAlone(TInputFile& entry, TNameRules rules)
{
    std::vector<TInputFile> alone{entry};
    NameOutputs(alone, rules, TProduct{});
    // The failure set on the copy is dropped; an empty picture is the caller's only sign of an
    // unusable name, and NamedInputFiles turns it into a failure for products that need the name.
    entry.folder.clear();
    entry.picture = alone.front().picture;
}

std::vector<TInputFile> NameChosenOutputs(const std::vector<std::string>& paths, const TProduct& product)
{
    if (paths.size() == 1 && !paths.front().empty() && paths.front().find('/') == std::string::npos) {
        TInputFile alone{.path = paths.front(), .inside = paths.front()};
        NameOutputsAlone(alone, TNameRules::Windows);
        return {alone};
    }
    // A file chosen alone, or a folder with the animation files found in it.
    struct TInput {
        std::string name;
        bool folder;
        std::vector<std::filesystem::path> found;
    };
    std::vector<TInput> inputs;
    for (const std::string& path : paths) {
        if (path.empty()) continue;  // no file's name, as a folder's path ending in '/' is none
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos) {
            inputs.push_back({path, false, {}});
            continue;
        }
        const std::string folder = path.substr(0, slash);
        const std::string inside = path.substr(slash + 1);
        // The test of input.folder keeps a file named "orc" apart from a folder "orc". A folder
        // stands where its first path came, and later paths join it there.
        auto known = std::find_if(inputs.begin(), inputs.end(),
                                  [&](const TInput& input) { return input.folder && input.name == folder; });
        if (known == inputs.end()) known = inputs.insert(inputs.end(), {folder, true, {}});
        if (IsAnimationFileName(inside.substr(inside.rfind('/') + 1))) known->found.push_back(PathOf(inside));
    }
    std::vector<TInputFile> entries;
    for (TInput& input : inputs) {
        if (!input.folder) entries.push_back({.path = input.name, .inside = input.name});
        // Paths compare name by name, not as text: "a/b.bam" comes before "a-1.bam", though '-'
        // sorts before '/'.
        std::sort(input.found.begin(), input.found.end());  // as tirvane-cli walks a folder
        for (const std::filesystem::path& inside : input.found)
            entries.push_back({.path = input.name + "/" + Utf8(inside), .inside = Utf8(inside)});
    }
    NameOutputs(entries, TNameRules::Windows, product);
    return entries;
}
