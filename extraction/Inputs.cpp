#include "Inputs.h"

#include "Failures.h"
#include "Paths.h"
#include "system/CheckedFile.h"
#include "system/FileServices.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& input)
{
    std::error_code error;
    return fs::is_directory(PathOf(input), error);
}

// A failure as an entry keeps it.
struct TFailure {
    std::string message{};
    std::string meaning{};
};

TFailure Told(const std::exception& failure) { return {MessageOf(failure), MeaningOf(failure)}; }

// "it is not a regular file" for a pipe, a device or a socket: one would
// wait for a writer for ever. None for a regular file, and for a path whose
// type cannot be told.
TFailure NotRegularFailure(const fs::path& path)
{
    std::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    if (type == fs::file_type::not_found || type == fs::file_type::regular || type == fs::file_type::none) return {};
    return {"it is not a regular file"};
}

// A file that cannot be opened fails with the message of its code, before
// a folder is made for it.
TFailure InputFailure(const std::string& input)
{
    TFailure notRegular = NotRegularFailure(PathOf(input));
    if (!notRegular.message.empty()) return notRegular;
    try {
        TCheckedFile::OpenForReading(input);
    } catch (const std::exception& failure) {
        return Told(failure);
    }
    return {};
}

// A found entry that is no regular file (a broken link, a pipe, a device)
// fails before it is opened. A name that Windows maps to a device is the
// layout's to refuse, by its name.
TFailure FoundFileFailure(const fs::path& path)
{
    if (!IsUsableName(Utf8(fs::path(path.filename()).replace_extension()), NativeNameRules)) return {};
    std::error_code error;
    if (fs::status(path, error).type() == fs::file_type::not_found) return Told(EInOutError(IoCode::FileNotFound));
    return NotRegularFailure(path);
}

// An animation file found in a folder, or a subfolder that cannot be read.
struct TFound {
    fs::path inside;   // relative to the folder
    TFailure failure;  // of a subfolder
};

// Every entry named as an animation file is taken, whatever it is, so that
// none is passed over in silence; only folders are not files. Subfolders
// are walked, but a link to a folder is neither followed nor taken.
void Walk(const fs::path& folder, const fs::path& inside, std::vector<TFound>& found)
{
    std::error_code error;
    fs::directory_iterator entry(folder / inside, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path name = inside / entry->path().filename();
        std::error_code unknown;  // an entry whose type cannot be told is taken as a file
        if (entry->is_directory(unknown) && !entry->is_symlink(unknown))
            Walk(folder, name, found);
        else if (IsAnimationFileName(Utf8(name.filename())) && !entry->is_directory(unknown))
            found.push_back({name, {}});
    }
    if (error) found.push_back({inside, Told(EInOutError(FileServices::ErrorCode(error)))});
}

void AddFolder(const std::string& input, std::vector<TInputFile>& files)
{
    std::vector<TFound> found;
    Walk(PathOf(input), {}, found);
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.inside < b.inside; });
    if (found.empty()) files.push_back({.path = input, .failure = "no animation files in " + input});
    for (const TFound& each : found) {
        const fs::path shown = (PathOf(input) / each.inside).make_preferred();
        const TFailure failure = each.failure.message.empty() ? FoundFileFailure(shown) : each.failure;
        files.push_back({.path = each.inside.empty() ? input : Utf8(shown),
                         .inside = GenericUtf8(each.inside),
                         .failure = failure.message,
                         .meaning = failure.meaning});
    }
}

}

std::vector<TInputFile> FindInputFiles(const std::vector<std::string>& inputs)
{
    std::vector<TInputFile> files;
    for (const std::string& input : inputs) {
        if (IsFolder(input)) {
            AddFolder(input, files);
            continue;
        }
        const TFailure failure = InputFailure(input);
        files.push_back({.path = input,
                         .inside = Utf8(PathOf(input).filename()),
                         .failure = failure.message,
                         .meaning = failure.meaning});
    }
    return files;
}

TNamedInputs NamedInputFiles(const std::vector<std::string>& inputs, const TProduct& product)
{
    TNamedInputs named{FindInputFiles(inputs)};
    named.alone = inputs.size() == 1 && named.files.size() == 1 && !IsFolder(inputs.front());
    if (!named.alone) {
        NameOutputs(named.files, NativeNameRules, product);
        return named;
    }
    TInputFile& file = named.files.front();
    NameOutputsAlone(file, NativeNameRules);
    // Frames need no name of the file; its sheet, animation or palettes do.
    if (file.failure.empty() && file.picture.empty() &&
        (product.Kind != TProductKind::Frames || !product.Palettes.empty()))
        file.failure = UnusableNameFailure;
    return named;
}
