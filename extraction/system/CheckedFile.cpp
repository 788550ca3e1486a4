/*
 * Turns the platform's partial reads and writes into exact ones, over a system handle or over
 * bytes in memory. Reads pass through a window from `next_` to `end_`: Seek empties it, Refill
 * loads it from `position_` and moves `position_` past it, and Read drains it. Writes bypass the
 * window and leave `position_` alone. Close or the destructor gives the handle back, once.
 */
#include "CheckedFile.h"

#include "Failures.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

// After a seek the reader asks for a small block and doubles it with each
// refill: scattered records cost little, long pixel data moves in big blocks.
constexpr std::size_t FirstReadAhead = 4 * 1024;

}

TCheckedFile TCheckedFile::OpenForReading(const std::string& path)
{
    return TCheckedFile(FileServices::OpenExisting(path));
}

TCheckedFile TCheckedFile::CreateNew(const std::string& path) { return TCheckedFile(FileServices::CreateNew(path)); }

TCheckedFile TCheckedFile::OpenToWrite(const std::string& path)
{
    return TCheckedFile(FileServices::OpenToWrite(path));
}

TCheckedFile TCheckedFile::OverBytes(std::span<const std::uint8_t> bytes)
{
    // The handle of -1 is a placeholder: with `inMemory_` set, Refill, Size, Close and the
    // destructor leave it alone.
    TCheckedFile file(-1, bytes);
    file.inMemory_ = true;
    return file;
}

TCheckedFile::TCheckedFile(FileServices::THandle handle, std::span<const std::uint8_t> bytes)
    : handle_(handle), bytes_(bytes), readAhead_(FirstReadAhead)
{
}

// `next_` and `end_` stay valid, since the heap block they point into changes owner but not
// address.
TCheckedFile::TCheckedFile(TCheckedFile&& other) noexcept
    : handle_(other.handle_), open_(other.open_), inMemory_(other.inMemory_), bytes_(other.bytes_),
      buffer_(std::move(other.buffer_)), next_(other.next_), end_(other.end_), readAhead_(other.readAhead_),
      position_(other.position_)
{
    // Otherwise both objects would close the same handle.
    other.open_ = false;
}

TCheckedFile::~TCheckedFile()
{
    if (!open_ || inMemory_) return;
    try {
        FileServices::Close(handle_);
    } catch (...) {
        // Only reached while another failure is on its way out.
    }
}

void TCheckedFile::Seek(std::int32_t position, std::size_t likelyBytes)
{
    if (position < 0) throw EInOutError(IoCode::NegativeSeek);
    position_ = position;
    next_ = end_ = nullptr;
    // With nothing said, 0 becomes 4096; 10000 stays; 1000000 becomes 65536, all that `buffer_`
    // can hold.
    readAhead_ = std::clamp(likelyBytes, FirstReadAhead, BufferSize);
}

// Expects an empty window, as whatever is unread in it is lost. After Seek(100), a full first
// block leaves `position_` at 4196 and the next request at 8192.
void TCheckedFile::Refill()
{
    if (inMemory_) {
        // All that is left at once, without a copy.
        if (position_ >= static_cast<std::int64_t>(bytes_.size())) throw EInOutError(IoCode::ReadBeyondEnd);
        next_ = bytes_.data() + position_;
        end_ = bytes_.data() + bytes_.size();
        position_ = static_cast<std::int64_t>(bytes_.size());
        return;
    }
    if (!buffer_) buffer_.reset(new std::uint8_t[BufferSize]);
    const std::size_t got = FileServices::ReadAt(handle_, position_, buffer_.get(), readAhead_);
    if (got == 0) throw EInOutError(IoCode::ReadBeyondEnd);
    position_ += static_cast<std::int64_t>(got);
    next_ = buffer_.get();
    end_ = next_ + got;
    readAhead_ = std::min(readAhead_ * 2, BufferSize);
}

// With 10 bytes in the window, a count of 25 copies 10, refills, then copies 15. When the file
// ends early, the bytes before its end are already in `destination`.
void TCheckedFile::Read(void* destination, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    while (count > 0) {
        if (next_ == end_) Refill();
        const std::size_t part = std::min(count, static_cast<std::size_t>(end_ - next_));
        std::memcpy(out, next_, part);
        next_ += part;
        out += part;
        count -= part;
    }
}

void TCheckedFile::Write(const void* source, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    for (const std::uint8_t* const end = bytes + count; bytes < end;) {
        const std::size_t put = FileServices::Write(handle_, bytes, static_cast<std::size_t>(end - bytes));
        // Without this, a medium that takes nothing would keep the loop running forever.
        if (put == 0) throw EInOutError(IoCode::DiskFull);
        bytes += put;
    }
}

void TCheckedFile::WriteAt(std::int64_t position, const void* source, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    for (const std::uint8_t* const end = bytes + count; bytes < end;) {
        const std::size_t put = FileServices::WriteAt(handle_, position, bytes, static_cast<std::size_t>(end - bytes));
        if (put == 0) throw EInOutError(IoCode::DiskFull);
        bytes += put;
        position += static_cast<std::int64_t>(put);
    }
}

void TCheckedFile::Close()
{
    // Cleared first, so that when the close raises, the destructor does not close the handle a
    // second time.
    open_ = false;
    if (!inMemory_) FileServices::Close(handle_);
}

std::int64_t TCheckedFile::Size() const
{
    return inMemory_ ? static_cast<std::int64_t>(bytes_.size()) : FileServices::Size(handle_);
}
