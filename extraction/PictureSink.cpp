#include "PictureSink.h"

#include "Failures.h"
#include "OutputNames.h"
#include "Paths.h"
#include "system/NameRules.h"
#include "system/OutputDirectory.h"
#include "system/TemporaryFile.h"

#include <iterator>

TFileSink::TFileSink(std::string directory) : directory_(std::move(directory)) { EnsureOutputDirectory(directory_); }

void TFileSink::MakeFolder(const std::string& folder)
{
    if (folder.empty() || folder == folderMade_) return;
    EnsureOutputDirectory(PathInside(directory_, folder));
    folderMade_ = folder;
}

namespace {

// A name a file system would refuse for its length is told as such, not as
// the missing folder that the system's own error would suggest.
void RequireNameThatFits(const std::string& name)
{
    const std::size_t length = NameLength(name, NativeNameRules);
    if (length <= MostNameLength) return;
    const char* unit = NativeNameRules == TNameRules::Posix ? "bytes" : "characters";
    throw Exception("the name \"" + name + "\" is too long for a file: " + std::to_string(length) + " " + unit +
                    ", where file systems take " + std::to_string(MostNameLength));
}

}

std::string TFileSink::PathOfPicture(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    RequireNameThatFits(name.substr(slash + 1));
    if (slash != std::string::npos) MakeFolder(name.substr(0, slash));
    return PathInside(directory_, name);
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
    void Overwrite(std::uint64_t position, std::span<const std::uint8_t> bytes) override
    {
        file_.WriteAt(static_cast<std::int64_t>(position), bytes.data(), bytes.size());
    }
    std::uint64_t Written() const { return written_; }

private:
    TCheckedFile& file_;
    std::uint64_t written_ = 0;
};

// The picture's bytes, or what it writes, into the output; false when it stopped early.
bool WritePicture(const TPicture& picture, TByteOutput& out)
{
    if (picture.Write) return picture.Write(out);
    out.Write(picture.Bytes);
    return true;
}

}

std::optional<std::uint64_t> TFileSink::Put(const std::vector<TPicture>& pictures)
{
    // Each written whole before the first is put in place, and each name
    // found good before the first is written.
    for (const TPicture& picture : pictures) PathOfPicture(picture.Name);
    std::vector<TTemporaryFile> written;
    written.reserve(pictures.size());
    std::uint64_t size = 0;
    for (const TPicture& picture : pictures) {
        TTemporaryFile& file = written.emplace_back(PathOfPicture(picture.Name));
        TFileOutput out(file.File());
        if (!WritePicture(picture, out)) return std::nullopt;
        file.Close();
        size += out.Written();
    }
    for (TTemporaryFile& file : written) file.PutInPlace();
    return size;
}

std::optional<std::uint64_t> TMemorySink::Put(const std::vector<TPicture>& pictures)
{
    // Each made whole before the first is kept.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> made;
    std::uint64_t size = 0;
    for (const TPicture& picture : pictures) {
        std::vector<std::uint8_t>& bytes = made.emplace_back(picture.Name, std::vector<std::uint8_t>()).second;
        TVectorOutput out(bytes);
        if (!WritePicture(picture, out)) return std::nullopt;
        size += bytes.size();
    }
    std::move(made.begin(), made.end(), std::back_inserter(pictures_));
    return size;
}
