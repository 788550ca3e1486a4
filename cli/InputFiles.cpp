#include "InputFiles.h"

#include "CheckedFile.h"
#include "Failures.h"
#include "Paths.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& input)
{
    std::error_code error;
    return fs::is_directory(PathOf(input), error);
}

bool IsAnimationFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && IsAnimationFileName(Utf8(entry.path().filename()));
}

// A file that cannot be opened fails with the message of its code, before
// a folder is made for it.
std::string OpeningFailure(const std::string& path)
{
    try {
        TCheckedFile::OpenForReading(path);
    } catch (const std::exception& failure) {
        return ShownMessage(failure.what());
    }
    return {};
}

// Relative to the folder, sorted; subfolders that cannot be read are passed over.
std::vector<fs::path> AnimationFilesIn(const fs::path& folder, std::error_code& error)
{
    std::vector<fs::path> found;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        if (IsAnimationFile(*entry)) found.push_back(entry->path().lexically_relative(folder));
    std::sort(found.begin(), found.end());
    return found;
}

void AddFolder(const std::string& input, std::vector<TInputFile>& files)
{
    std::error_code error;
    const std::vector<fs::path> found = AnimationFilesIn(PathOf(input), error);
    if (error) {
        files.push_back({input, {}, {}, ShownMessage(InOutErrorMessage(IoCode::AccessDenied)), {}});
    } else if (found.empty()) {
        files.push_back({input, {}, {}, "no animation files in " + input, {}});
    }
    for (const fs::path& relative : found) {
        const fs::path shown = (PathOf(input) / relative).make_preferred();
        const std::u8string inside = relative.generic_u8string();
        files.push_back({Utf8(shown), std::string(inside.begin(), inside.end()), {}, {}, {}});
    }
}
}

bool IsSingleFile(const TSettings& settings)
{
    return settings.inputs.size() == 1 && !IsFolder(settings.inputs.front());
}

std::vector<TInputFile> FindInputFiles(const TSettings& settings)
{
    std::vector<TInputFile> files;
    for (const std::string& input : settings.inputs) {
        if (IsFolder(input))
            AddFolder(input, files);
        else
            files.push_back({input, Utf8(PathOf(input).filename()), {}, OpeningFailure(input), {}});
    }
    return files;
}
