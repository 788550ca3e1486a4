#include "OutputDirectory.h"

#include "Failures.h"
#include "FileServices.h"
#include "Paths.h"

namespace {

// Its parent first, so that the outermost missing directory is made first.
void EnsureDirectory(std::filesystem::path directory)
{
    if (!directory.has_filename()) directory = directory.parent_path();  // a trailing delimiter
    // A root, or a name with nothing above it.
    if (!directory.has_relative_path() || FileServices::DirectoryExists(Utf8(directory))) return;
    EnsureDirectory(directory.parent_path());
    FileServices::CreateDirectoryQuietly(Utf8(directory));
}

}

void EnsureOutputDirectory(const std::string& path)
{
    if (path.empty()) throw ENoDirectory();
    EnsureDirectory(PathOf(path));
}
