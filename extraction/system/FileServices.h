// The operating system's file services, as the extraction core needs them.
// One source file per platform implements this header; the build picks it.
// Paths are UTF-8. Every failure raises EInOutError with the code Windows
// would report for it, so both platforms show the same messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace FileServices {

using THandle = std::intptr_t;

// Allows other programs to read and write the file while it is open.
THandle OpenExisting(const std::string& path);
// Made here and now, or code 80 when the name is taken: a file that exists
// is never emptied.
THandle CreateNew(const std::string& path);
// A file that exists, for writing from its start; nothing of it is emptied.
THandle OpenToWrite(const std::string& path);

// Return how many bytes moved; fewer than asked only at the end of the file
// (reading) or when the medium took no more (writing). A read names its
// position, which is never negative: one call where a seek and a read
// would be two.
std::size_t ReadAt(THandle handle, std::int64_t position, void* buffer, std::size_t count);
std::size_t Write(THandle handle, const void* buffer, std::size_t count);
// At a position written before; the next Write still goes after the last.
std::size_t WriteAt(THandle handle, std::int64_t position, const void* buffer, std::size_t count);

std::int64_t Size(THandle handle);
void Close(THandle handle);

// Replaces a file of the new name.
void Rename(const std::string& from, const std::string& to);
// Quiet: used only to clean up after another failure.
void RemoveQuietly(const std::string& path) noexcept;

// Resolved against the working directory.
std::string AbsolutePath(const std::string& path);

bool DirectoryExists(const std::string& path);

// The code Windows reports for a failure that the standard library (a
// folder's walk, say) tells as an error code.
int ErrorCode(const std::error_code& error);
// Quiet: a directory that cannot be made shows when a file in it is created.
void CreateDirectoryQuietly(const std::string& path) noexcept;

}
