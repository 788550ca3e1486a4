#include "FileServices.h"

#include "Failures.h"
#include "Paths.h"

#include <algorithm>
#include <cerrno>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The system's own numbers: a Windows program shows them as they come.
[[noreturn]] void Raise(DWORD error) { throw EInOutError(static_cast<int>(error)); }
[[noreturn]] void RaiseLastError() { Raise(::GetLastError()); }

// Resolved against the working directory, with '/' turned into '\'; empty
// when the system cannot resolve the path.
std::wstring FullPath(const std::wstring& path)
{
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return {};
    full.resize(written);
    return full;
}

// The path as the file functions take it: absolute and marked with "\\?\",
// which lifts the limit of 260 characters on every version of Windows. A path
// the system cannot resolve goes as it is, for the function to refuse.
std::wstring SystemPath(const std::string& path)
{
    std::wstring wide = PathOf(path).wstring();
    std::wstring full = FullPath(wide);
    if (full.empty()) return wide;
    // Already marked, or a device such as \\.\NUL.
    if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
    if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

FileServices::THandle Open(const std::string& path, DWORD access, DWORD disposition)
{
    // Other programs may go on reading and writing the file meanwhile.
    const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) RaiseLastError();
    return reinterpret_cast<FileServices::THandle>(handle);
}

HANDLE Native(FileServices::THandle handle) { return reinterpret_cast<HANDLE>(handle); }

bool IsDirectory(const std::wstring& systemPath)
{
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows replaces no file that another program holds open, such as a run
// replacing the same picture, a virus scanner or an indexer: they let go
// within moments.
bool MayBeHeldOpen(DWORD error, const std::wstring& target)
{
    return (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) &&
           !IsDirectory(target);
}

}

namespace FileServices {

THandle OpenExisting(const std::string& path) { return Open(path, GENERIC_READ, OPEN_EXISTING); }

THandle CreateNew(const std::string& path) { return Open(path, GENERIC_WRITE, CREATE_NEW); }

THandle OpenToWrite(const std::string& path) { return Open(path, GENERIC_WRITE, OPEN_EXISTING); }

std::size_t ReadAt(THandle handle, std::int64_t position, void* buffer, std::size_t count)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(position) >> 32);
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    // With a position, the end of the file is an error of its own.
    if (!::ReadFile(Native(handle), buffer, asked, &got, &at) && ::GetLastError() != ERROR_HANDLE_EOF) RaiseLastError();
    return got;
}

std::size_t Write(THandle handle, const void* buffer, std::size_t count)
{
    DWORD put = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!::WriteFile(Native(handle), buffer, asked, &put, nullptr)) {
        const DWORD error = ::GetLastError();
        // A full disk is the short write the messages call "Zu wenig Speicherplatz".
        if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) throw EInOutError(IoCode::DiskFull);
        RaiseLastError();
    }
    return put;
}

std::size_t WriteAt(THandle handle, std::int64_t position, const void* buffer, std::size_t count)
{
    // A write at a position moves the file's pointer after it: it is put back.
    LARGE_INTEGER here{};
    if (!::SetFilePointerEx(Native(handle), LARGE_INTEGER{}, &here, FILE_CURRENT)) RaiseLastError();
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(position) >> 32);
    DWORD put = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!::WriteFile(Native(handle), buffer, asked, &put, &at)) RaiseLastError();
    if (!::SetFilePointerEx(Native(handle), here, nullptr, FILE_BEGIN)) RaiseLastError();
    return put;
}

std::int64_t Size(THandle handle)
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Native(handle), &size)) RaiseLastError();
    return size.QuadPart;
}

void Close(THandle handle)
{
    if (!::CloseHandle(Native(handle))) RaiseLastError();
}

void Rename(const std::string& from, const std::string& to)
{
    const std::wstring source = SystemPath(from);
    const std::wstring target = SystemPath(to);
    // Waits of 1, 2, 4 ... 512 ms: about a second in all.
    for (DWORD wait = 1; !::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING); wait *= 2) {
        const DWORD error = ::GetLastError();
        if (wait > 512 || !MayBeHeldOpen(error, target)) Raise(error);
        ::Sleep(wait);
    }
}

void RemoveQuietly(const std::string& path) noexcept { ::DeleteFileW(SystemPath(path).c_str()); }

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), error);
    if (error) throw EInOutError(error.value());  // the system's own number
    return Utf8(absolute);
}

bool DirectoryExists(const std::string& path) { return IsDirectory(SystemPath(path)); }

void CreateDirectoryQuietly(const std::string& path) noexcept { ::CreateDirectoryW(SystemPath(path).c_str(), nullptr); }

// The system's own number, or for the C library's, which a folder's walk
// reports, the system's number for it.
int ErrorCode(const std::error_code& error)
{
    if (error.category() == std::system_category()) return error.value();
    // clang-format off
    switch (error.value()) {
    case ENOENT:       return IoCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return IoCode::PathNotFound;
    case EMFILE:       return IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:        return IoCode::AccessDenied;
    default:           return ERROR_GEN_FAILURE;
    }
    // clang-format on
}

}
