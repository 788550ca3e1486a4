#include "InputFiles.h"

#include "CheckedFile.h"
#include "Failures.h"
#include "Paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Windows, whose file names ignore case, is the system that writes paths with '\'.
constexpr bool NamesIgnoreCase = fs::path::preferred_separator == '\\';

bool IsFolder(const std::string& input)
{
    std::error_code error;
    return fs::is_directory(PathOf(input), error);
}

std::string AsciiLowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsAnimationFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && AsciiLowerCase(Utf8(entry.path().extension())) == ".bam";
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

void AddFolder(const std::string& input, const fs::path& outputDirectory, std::vector<TInputFile>& files)
{
    std::error_code error;
    const std::vector<fs::path> found = AnimationFilesIn(PathOf(input), error);
    if (error) {
        files.push_back({input, {}, ShownMessage(InOutErrorMessage(IoCode::AccessDenied))});
    } else if (found.empty()) {
        files.push_back({input, {}, "no animation files in " + input});
    }
    for (const fs::path& relative : found) {
        const fs::path shown = (PathOf(input) / relative).make_preferred();
        const fs::path folder = outputDirectory / relative.parent_path() / relative.stem();
        files.push_back({Utf8(shown), Utf8(folder.lexically_normal().make_preferred()), {}});
    }
}
}

bool IsSingleFile(const TSettings& settings)
{
    return settings.inputs.size() == 1 && !IsFolder(settings.inputs.front());
}

std::vector<TInputFile> FindInputFiles(const TSettings& settings)
{
    const fs::path outputDirectory = PathOf(settings.outputDirectory);
    std::vector<TInputFile> files;
    for (const std::string& input : settings.inputs) {
        if (IsFolder(input)) {
            AddFolder(input, outputDirectory, files);
        } else {
            const fs::path folder = (outputDirectory / PathOf(input).stem()).make_preferred();
            files.push_back({input, Utf8(folder), OpeningFailure(input)});
        }
    }
    return files;
}

void RequireFoldersOfTheirOwn(const std::vector<TInputFile>& files)
{
    std::map<std::string, const TInputFile*> owners;
    for (const TInputFile& file : files) {
        if (!file.failure.empty()) continue;
        const std::string key = NamesIgnoreCase ? AsciiLowerCase(file.outputDirectory) : file.outputDirectory;
        const auto [owner, added] = owners.emplace(key, &file);
        if (!added)
            throw TUsageError(owner->second->path + " and " + file.path + " would both be written to " +
                              file.outputDirectory);
    }
}
