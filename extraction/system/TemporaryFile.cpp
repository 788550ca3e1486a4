#include "TemporaryFile.h"

#include "Failures.h"
#include "FileServices.h"
#include "NameRules.h"
#include "Paths.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>

namespace {

// A part of a file name that no other run picks: random for each process,
// counted within it.
std::string UniquePart()
{
    static std::atomic<std::uint64_t> next{std::uint64_t{std::random_device{}()} << 32 | std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(next++));
    return text;
}

// "NAME.<unique>.part" beside NAME, NAME cut short where it is needed for
// the whole to fit in a name wherever NAME itself does; never within a
// character.
std::string TemporaryName(const std::string& finalName)
{
    std::string suffix = ".";
    suffix.append(UniquePart()).append(".part");
    const std::size_t nameLength = Utf8(PathOf(finalName).filename()).size();
    const std::size_t nameStart = finalName.size() - nameLength;
    std::size_t kept = std::min(nameLength, MostNameLength - suffix.size());
    while (kept > 0 && kept < nameLength && (static_cast<unsigned char>(finalName[nameStart + kept]) & 0xc0) == 0x80)
        --kept;
    return finalName.substr(0, nameStart + kept).append(suffix);
}

}

TTemporaryFile::TTemporaryFile(const std::string& finalName) : finalName_(finalName)
{
    // A name already taken is vanishingly rare; another is tried, and the
    // file that has it is left alone.
    for (int attempt = 1; !file_; ++attempt) {
        name_ = TemporaryName(finalName);
        try {
            file_ = std::make_unique<TCheckedFile>(TCheckedFile::CreateNew(name_));
        } catch (const EInOutError& failure) {
            if (failure.ErrorCode() != IoCode::FileExists || attempt == 8) throw;
        }
    }
}

TTemporaryFile::TTemporaryFile(TTemporaryFile&& other) noexcept
    : finalName_(std::move(other.finalName_)), name_(std::move(other.name_)), file_(std::move(other.file_)),
      inPlace_(other.inPlace_)
{
    other.inPlace_ = true;
}

TTemporaryFile::~TTemporaryFile()
{
    file_.reset();  // closed first: Windows removes no open file
    if (!inPlace_) FileServices::RemoveQuietly(name_);
}

void TTemporaryFile::Close()
{
    if (!file_) return;
    file_->Close();
    file_.reset();
}

void TTemporaryFile::PutInPlace()
{
    Close();
    FileServices::Rename(name_, finalName_);
    inPlace_ = true;
}
