#include "Paths.h"

#include "Failures.h"
#include "system/NameRules.h"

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
