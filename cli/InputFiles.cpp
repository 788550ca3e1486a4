#include "InputFiles.h"

#include "Failures.h"
#include "system/CheckedFile.h"
#include "system/Paths.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& input)
{
    std::error_code error;
    return fs::is_directory(PathOf(input), error);
}

// Every entry named as an animation file is taken, whatever it is, so that
// none is passed over in silence; only folders are not files. A link to a
// folder is neither followed nor taken.
bool IsAnimationFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return IsAnimationFileName(Utf8(entry.path().filename())) && !entry.is_directory(error);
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

// A found entry that is no regular file (a broken link, a pipe, a device)
// fails before it is opened: a pipe would wait for a writer for ever. A name
// that Windows maps to a device is the layout's to refuse, by its name.
std::string FoundFileFailure(const fs::path& path)
{
    if (!IsUsableName(Utf8(fs::path(path.filename()).replace_extension()), NativeNameRules)) return {};
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return ShownMessage(InOutErrorMessage(IoCode::FileNotFound));
    if (status.type() != fs::file_type::regular) return "it is not a regular file";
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
        files.push_back({Utf8(shown), std::string(inside.begin(), inside.end()), {}, FoundFileFailure(shown), {}});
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
