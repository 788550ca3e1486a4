#include "Layout.h"

#include "Paths.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for these, whatever follows a dot; also for COM0 to
// COM9 and LPT0 to LPT9, with the superscript digits too.
bool IsDeviceName(std::string_view name)
{
    std::string base(name.substr(0, name.find('.')));
    std::transform(base.begin(), base.end(), base.begin(), AsciiUpper);
    while (!base.empty() && base.back() == ' ') base.pop_back();  // ignored there as well
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    if (base.rfind("COM", 0) != 0 && base.rfind("LPT", 0) != 0) return false;
    const std::string_view number = std::string_view(base).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\u00b9" || number == "\u00b2" ||
           number == "\u00b3";
}

bool IsWindowsName(std::string_view name)
{
    const auto refused = [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*\\").find(c) != std::string_view::npos;
    };
    return name.back() != '.' && name.back() != ' ' && std::none_of(name.begin(), name.end(), refused) &&
           !IsDeviceName(name);
}

bool AllNamesUsable(std::string_view path, TNameRules rules)
{
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!IsUsableName(path.substr(start, end - start), rules)) return false;
        if (end == path.size()) return true;
        start = end + 1;
    }
}

// The path with the last extension of its last name taken off: ".bam" of
// "walk.bam", and all of ".bam".
std::string WithoutExtension(std::string_view path)
{
    const std::size_t nameStart = path.rfind('/') + 1;  // 0 without one
    const std::size_t dot = path.rfind('.');
    return std::string(dot != std::string_view::npos && dot >= nameStart ? path.substr(0, dot) : path);
}

// Of a letter below U+0800, as LowerCase gives them.
void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else {
        text += static_cast<char>(0xc0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The lower case of the letters whose case file systems fold most often:
// Latin, Greek and Cyrillic.
char32_t LowerCase(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7) || (c >= 0x391 && c <= 0x3ab && c != 0x3a2) ||
        (c >= 0x410 && c <= 0x42f))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40f) return c + 0x50;
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return c + 1;
    return c;
}

// The bytes of the UTF-8 sequence that starts with this byte; a stray
// continuation byte stands alone.
std::size_t SequenceLength(unsigned char first)
{
    if (first < 0xc0) return 1;
    if (first < 0xe0) return 2;
    return first < 0xf0 ? 3 : 4;
}

// Two names that a case-folding file system takes for one are equal here.
std::string FoldedCase(std::string_view text)
{
    std::string folded;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(byte);
        if (i + length > text.size()) return folded.append(text.substr(i));  // cut short: as it is
        char32_t c = length == 1 ? byte : byte & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        const char32_t lower = LowerCase(c);
        if (lower == c)
            folded.append(text.substr(i, length));
        else
            AppendUtf8(folded, lower);
        i += length;
    }
    return folded;
}

}

bool IsAnimationFileName(std::string_view name)
{
    if (name.size() < 4) return false;
    std::string extension(name.substr(name.size() - 4));
    std::transform(extension.begin(), extension.end(), extension.begin(), AsciiUpper);
    return extension == ".BAM";
}

bool IsUsableName(std::string_view name, TNameRules rules)
{
    if (name.empty() || name == "." || name == "..") return false;
    return rules == TNameRules::Posix || IsWindowsName(name);
}

void LayOut(std::vector<TLayoutEntry>& entries, TNameRules rules)
{
    std::map<std::string, const TLayoutEntry*> owners;
    for (TLayoutEntry& entry : entries) {
        if (!entry.failure.empty()) continue;
        entry.folder = WithoutExtension(entry.inside);
        if (!AllNamesUsable(entry.folder, rules)) {
            entry.folder.clear();
            entry.failure = UnusableNameFailure;
            continue;
        }
        entry.sheet = entry.folder;
        const auto [owner, added] = owners.emplace(FoldedCase(entry.folder), &entry);
        if (!added)
            throw ENameClash(owner->second->path + " and " + entry.path + " would both be written to " + entry.folder);
    }
}

std::vector<TLayoutEntry> LayOutChosen(const std::vector<std::string>& paths)
{
    if (paths.size() == 1 && !paths.front().empty() && paths.front().find('/') == std::string::npos) {
        std::vector<TLayoutEntry> alone{{paths.front(), paths.front(), "", "", ""}};
        LayOut(alone, TNameRules::Windows);
        return {{paths.front(), paths.front(), "", "", alone.front().folder}};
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
        if (!input.folder) entries.push_back({input.name, input.name, "", "", ""});
        std::sort(input.found.begin(), input.found.end());  // as tirvane-cli walks a folder
        for (const std::filesystem::path& inside : input.found)
            entries.push_back({input.name + "/" + Utf8(inside), Utf8(inside), "", "", ""});
    }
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
    if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();  // a trailing delimiter
    const std::filesystem::path joined = (root / PathOf(std::string(relative))).lexically_normal();
    const std::filesystem::path within = joined.lexically_relative(root);
    if (within.empty() || *within.begin() == "..")
        throw EProgramFault(Utf8(joined) + " would lie outside " + Utf8(root));
    return Utf8(relative.empty() ? root : joined);
}
