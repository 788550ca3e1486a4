#include "PictureSink.h"

#include "Failures.h"
#include "FileServices.h"
#include "Layout.h"
#include "Paths.h"
#include "TemporaryFile.h"

#include <list>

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
    if (path.empty()) throw Exception("Das Verzeichnis kann nicht erstellt werden");
    EnsureDirectory(PathOf(path));
}

TFileSink::TFileSink(std::string directory) : directory_(std::move(directory)) { EnsureOutputDirectory(directory_); }

void TFileSink::Put(std::initializer_list<TPicture> pictures)
{
    // Each written whole before the first is put in place.
    std::list<TTemporaryFile> written;
    for (const TPicture& picture : pictures) {
        const std::string path = PathInside(directory_, picture.Name);
        if (picture.Name.find('/') != std::string::npos) EnsureDirectory(PathOf(path).parent_path());
        written.emplace_back(path).File().Write(picture.Bytes.data(), picture.Bytes.size());
    }
    for (TTemporaryFile& file : written) file.PutInPlace();
}

void TMemorySink::Put(std::initializer_list<TPicture> pictures)
{
    for (const TPicture& picture : pictures) {
        std::string name = folder_.empty() ? picture.Name : std::string(folder_).append("/").append(picture.Name);
        pictures_.emplace_back(std::move(name), std::vector<std::uint8_t>(picture.Bytes.begin(), picture.Bytes.end()));
    }
}
