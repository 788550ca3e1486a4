#include "PictureSink.h"

#include "Failures.h"
#include "Layout.h"
#include "system/OutputDirectory.h"
#include "system/Paths.h"
#include "system/TemporaryFile.h"

#include <list>

TFileSink::TFileSink(std::string directory) : directory_(std::move(directory)) { EnsureOutputDirectory(directory_); }

std::string TFileSink::PathOfPicture(const std::string& name) const
{
    std::string path = PathInside(directory_, name);
    if (name.find('/') != std::string::npos) EnsureOutputDirectory(Utf8(PathOf(path).parent_path()));
    return path;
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

std::string TMemorySink::NameInFolder(const std::string& name) const
{
    return folder_.empty() ? name : std::string(folder_).append("/").append(name);
}

void TMemorySink::Put(std::initializer_list<TPicture> pictures)
{
    for (const TPicture& picture : pictures)
        pictures_.emplace_back(NameInFolder(picture.Name),
                               std::vector<std::uint8_t>(picture.Bytes.begin(), picture.Bytes.end()));
}

std::optional<std::uint64_t> TMemorySink::Stream(const std::string& name, const TMakePicture& make)
{
    std::vector<std::uint8_t> bytes;
    TMemoryOutput out(bytes);
    if (!make(out)) return std::nullopt;
    const std::uint64_t size = bytes.size();
    pictures_.emplace_back(NameInFolder(name), std::move(bytes));
    return size;
}
