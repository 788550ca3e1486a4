/*
 * Names the folder and picture of each chosen animation file, and joins such names to an output
 * folder. LayOut does the naming; LayOutAlone runs it on a copy of one entry, and LayOutChosen
 * first sorts plain path strings into files and folders, then hands it the whole list. PathInside
 * shares no state with them and compares paths by their text, so links on the disk are not
 * resolved.
 */
#include "Layout.h"

#include "system/NameRules.h"
#include "system/Paths.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The path with the last extension of its last name taken off: ".bam" of
// "walk.bam", and all of ".bam".
std::string WithoutExtension(std::string_view path)
{
    const std::size_t nameStart = path.rfind('/') + 1;  // 0 without one
    const std::size_t dot = path.rfind('.');
    // A dot before nameStart belongs to a folder: in "a.b/walk" the dot is at 1 and the name
    // starts at 4, so nothing is cut.
    return std::string(dot != std::string_view::npos && dot >= nameStart ? path.substr(0, dot) : path);
}

}

bool IsAnimationFileName(std::string_view name)
{
    // The length is tested first: for a shorter name size() - 4 would wrap round and substr would
    // throw.
    return name.size() >= 4 && FoldedCase(name.substr(name.size() - 4)) == ".bam";
}

void LayOut(std::vector<TLayoutEntry>& entries, TNameRules rules)
{
    // The values point into entries, so the vector must not grow or move while this map is in use.
    std::map<std::string, const TLayoutEntry*> owners;
    for (TLayoutEntry& entry : entries) {
        if (!entry.failure.empty()) continue;
        entry.folder = WithoutExtension(entry.inside);
        if (!AllNamesUsable(entry.folder, rules)) {
            entry.folder.clear();
            entry.failure = UnusableNameFailure;
            continue;
        }
        entry.picture = entry.folder;
        const auto [owner, added] = owners.emplace(FoldedCase(entry.folder), &entry);
        if (!added)
            throw ENameClash(owner->second->path + " and " + entry.path + " would both be written to " + entry.folder);
    }
}

void LayOutAlone(TLayoutEntry& entry, TNameRules rules)
{
    // Only the picture comes back from the copy. An unusable name thus leaves it empty and sets no
    // failure on the entry itself.
    std::vector<TLayoutEntry> alone{entry};
    LayOut(alone, rules);
    entry.folder.clear();
    entry.picture = alone.front().picture;
}

std::vector<TLayoutEntry> LayOutChosen(const std::vector<std::string>& paths)
{
    if (paths.size() == 1 && !paths.front().empty() && paths.front().find('/') == std::string::npos) {
        TLayoutEntry alone{.path = paths.front(), .inside = paths.front()};
        LayOutAlone(alone, TNameRules::Windows);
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
        auto known = std::find_if(inputs.begin(), inputs.end(),
                                  [&](const TInput& input) { return input.folder && input.name == folder; });
        if (known == inputs.end()) known = inputs.insert(inputs.end(), {folder, true, {}});
        if (IsAnimationFileName(inside.substr(inside.rfind('/') + 1))) known->found.push_back(PathOf(inside));
    }
    std::vector<TLayoutEntry> entries;
    for (TInput& input : inputs) {
        if (!input.folder) entries.push_back({.path = input.name, .inside = input.name});
        std::sort(input.found.begin(), input.found.end());  // as tirvane-cli walks a folder
        for (const std::filesystem::path& inside : input.found)
            entries.push_back({.path = input.name + "/" + Utf8(inside), .inside = Utf8(inside)});
    }
    // Each inside path leaves out its folder input, so "a/walk.bam" and "b/walk.bam" both ask for
    // "walk" and raise ENameClash here.
    LayOut(entries, TNameRules::Windows);
    return entries;
}

std::string PathInside(const std::string& outputFolder, std::string_view relative)
{
    // One name, neither "." nor "..", with no delimiter and no drive, stays
    // where it is put: a picture's own name takes this way.
    if (IsUsableName(relative, TNameRules::Posix) && relative.find_first_of("/\\:") == std::string_view::npos)
        return Utf8(PathOf(outputFolder) / PathOf(std::string(relative)));
    std::filesystem::path root = PathOf(outputFolder).lexically_normal();
    // "out/" ends in an empty name and becomes "out"; a bare root such as "/" has no relative part
    // and is kept.
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();  // a trailing delimiter
    const std::filesystem::path joined = (root / PathOf(std::string(relative))).lexically_normal();
    const std::filesystem::path within = joined.lexically_relative(root);
    // With the root "out", "../x" joins to "x", which is "../x" seen from the root, and is
    // refused. An empty result means that no relative path exists, as between two drives.
    if (within.empty() || *within.begin() == "..")
        throw EProgramFault(Utf8(joined) + " would lie outside " + Utf8(root));
    return Utf8(relative.empty() ? root : joined);
}
