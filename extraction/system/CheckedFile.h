// A binary file read and written by absolute byte positions, every operation
// checked at once: a failure raises EInOutError with its code. The web module
// reads bytes it was handed in the same way, as a file of those bytes.
#pragma once

#include "FileServices.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TCheckedFile {
public:
    static TCheckedFile OpenForReading(const std::string& path);
    // Never a file that exists: code 80 when the name is taken.
    static TCheckedFile CreateNew(const std::string& path);
    // A file that exists, written from its start over what it holds.
    static TCheckedFile OpenToWrite(const std::string& path);
    // Read in place: the bytes must outlive it.
    static TCheckedFile OverBytes(std::span<const std::uint8_t> bytes);

    TCheckedFile(TCheckedFile&& other) noexcept;
    TCheckedFile& operator=(TCheckedFile&&) = delete;
    ~TCheckedFile();  // closes quietly when Close was not reached

    // Costs nothing until the next read, which names its position itself;
    // a negative position is refused at once with code 131, as Windows does.
    // A caller that knows roughly how much it will read from there says so,
    // and the first read asks for that much (within the buffer's size).
    void Seek(std::int32_t position, std::size_t likelyBytes = 0);
    // Exactly count bytes, or code 100.
    void Read(void* destination, std::size_t count);
    std::uint8_t ReadByte()
    {
        if (next_ == end_) Refill();
        return *next_++;
    }
    // The bytes read ahead and not yet consumed; never empty: at the end of
    // the file, code 100. Lets a decoder go through them without a call per byte.
    std::span<const std::uint8_t> ReadAhead()
    {
        if (next_ == end_) Refill();
        return {next_, end_};
    }
    void Consume(std::size_t count) { next_ += count; }
    // Stored in full, or code 101; straight to the file, without a copy.
    void Write(const void* source, std::size_t count);
    // Over bytes written before, at a position; later writes still go at the end.
    void WriteAt(std::int64_t position, const void* source, std::size_t count);
    void Close();

    std::int64_t Size() const;

private:
    explicit TCheckedFile(FileServices::THandle handle, std::span<const std::uint8_t> bytes = {});
    void Refill();

    FileServices::THandle handle_;
    bool open_ = true;
    bool inMemory_ = false;
    std::span<const std::uint8_t> bytes_;     // in memory: all of it
    std::unique_ptr<std::uint8_t[]> buffer_;  // reading: made on first use
    const std::uint8_t* next_ = nullptr;      // the next unread byte
    const std::uint8_t* end_ = nullptr;       // the end of the bytes read ahead
    std::size_t readAhead_;
    std::int64_t position_ = 0;  // where the next read from the file starts
};
