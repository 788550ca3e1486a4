#include "PictureSink.h"

#include "Failures.h"
#include "Layout.h"
#include "system/OutputDirectory.h"
#include "system/Paths.h"
#include "system/TemporaryFile.h"

#include <list>

TFileSink::TFileSink(std::string directory) : directory_(std::move(directory)) { EnsureOutputDirectory(directory_); }

void TFileSink::MakeFolder(const std::string& folder)
{
    if (folder.empty() || folder == folderMade_) return;
    EnsureOutputDirectory(PathInside(directory_, folder));
    folderMade_ = folder;
}

std::string TFileSink::PathOfPicture(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) MakeFolder(name.substr(0, slash));
    return PathInside(directory_, name);
}

void TFileSink::Put(std::initializer_list<TPicture> pictures)
{
    // Each written whole before the first is put in place.
    std::list<TTemporaryFile> written;
    for (const TPicture& picture : pictures)
        written.emplace_back(PathOfPicture(picture.Name)).File().Write(picture.Bytes.data(), picture.Bytes.size());
    for (TTemporaryFile& file : written) file.PutInPlace();
}

namespace {

class TFileOutput : public TByteOutput {
public:
    explicit TFileOutput(TCheckedFile& file) : file_(file) {}
    void Write(std::span<const std::uint8_t> bytes) override
    {
        file_.Write(bytes.data(), bytes.size());
        written_ += bytes.size();
    }
    std::uint64_t Written() const { return written_; }

private:
    TCheckedFile& file_;
    std::uint64_t written_ = 0;
};

class TMemoryOutput : public TByteOutput {
public:
    explicit TMemoryOutput(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void Write(std::span<const std::uint8_t> bytes) override
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

}

std::optional<std::uint64_t> TFileSink::Stream(const std::string& name, const TMakePicture& make)
{
    TTemporaryFile file(PathOfPicture(name));
    TFileOutput out(file.File());
    if (!make(out)) return std::nullopt;
    file.PutInPlace();
    return out.Written();
}

void TMemorySink::Put(std::initializer_list<TPicture> pictures)
{
    for (const TPicture& picture : pictures)
        pictures_.emplace_back(picture.Name, std::vector<std::uint8_t>(picture.Bytes.begin(), picture.Bytes.end()));
}

std::optional<std::uint64_t> TMemorySink::Stream(const std::string& name, const TMakePicture& make)
{
    std::vector<std::uint8_t> bytes;
    TMemoryOutput out(bytes);
    if (!make(out)) return std::nullopt;
    const std::uint64_t size = bytes.size();
    pictures_.emplace_back(name, std::move(bytes));
    return size;
}
