#include "FileServices.h"

#include "Failures.h"
#include "Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The number Windows reports for the same condition, so that a failure reads
// alike on both platforms.
int WindowsCode(int error)
{
    // clang-format off
    switch (error) {
    case ENOENT:       return IoCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return IoCode::PathNotFound;
    case EMFILE:
    case ENFILE:       return IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:       return IoCode::AccessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:       return IoCode::DiskFull;
    case ENOMEM:       return 8;    // ERROR_NOT_ENOUGH_MEMORY
    case EXDEV:        return 17;   // ERROR_NOT_SAME_DEVICE
    case EBUSY:
    case ETXTBSY:      return 32;   // ERROR_SHARING_VIOLATION
    case EEXIST:       return IoCode::FileExists;
    case EINVAL:       return 87;   // ERROR_INVALID_PARAMETER
    case ENOTEMPTY:    return 145;  // ERROR_DIR_NOT_EMPTY
    case ELOOP:        return 1921; // ERROR_CANT_RESOLVE_FILENAME
    case EIO:          return 1117; // ERROR_IO_DEVICE
    case EINTR:        return 995;  // ERROR_OPERATION_ABORTED: a signal came while the call waited
    default:           return 31;   // ERROR_GEN_FAILURE
    }
    // clang-format on
}

std::string ParentOf(const std::string& path)
{
    const std::filesystem::path parent = PathOf(path).parent_path();
    return parent.empty() ? "." : Utf8(parent);
}

// POSIX says ENOENT whether the file or a directory on its path is missing;
// Windows tells the two apart.
[[noreturn]] void RaiseOpenFailure(const std::string& path, int error)
{
    if (error == ENOENT && !FileServices::DirectoryExists(ParentOf(path))) throw EInOutError(IoCode::PathNotFound);
    throw EInOutError(WindowsCode(error));
}

FileServices::THandle Open(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) RaiseOpenFailure(path, errno);
    return fd;
}

int Fd(FileServices::THandle handle) { return static_cast<int>(handle); }

}

namespace FileServices {

// A directory opens for reading, as Windows would not let it.
THandle OpenExisting(const std::string& path)
{
    const THandle handle = Open(path, O_RDONLY);
    struct stat status {};
    if (::fstat(Fd(handle), &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(Fd(handle));
        throw EInOutError(IoCode::AccessDenied);
    }
    return handle;
}

// Writing, a directory fails by itself with EISDIR.
THandle CreateNew(const std::string& path) { return Open(path, O_WRONLY | O_CREAT | O_EXCL); }

THandle OpenToWrite(const std::string& path) { return Open(path, O_WRONLY); }

std::size_t ReadAt(THandle handle, std::int64_t position, void* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::pread(Fd(handle), buffer, count, static_cast<off_t>(position));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw EInOutError(WindowsCode(errno));
    }
}

std::size_t Write(THandle handle, const void* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t put = ::write(Fd(handle), buffer, count);
        if (put >= 0) return static_cast<std::size_t>(put);
        if (errno != EINTR) throw EInOutError(WindowsCode(errno));
    }
}

std::size_t WriteAt(THandle handle, std::int64_t position, const void* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t put = ::pwrite(Fd(handle), buffer, count, static_cast<off_t>(position));
        if (put >= 0) return static_cast<std::size_t>(put);
        if (errno != EINTR) throw EInOutError(WindowsCode(errno));
    }
}

std::int64_t Size(THandle handle)
{
    struct stat status {};
    if (::fstat(Fd(handle), &status) != 0) throw EInOutError(WindowsCode(errno));
    return status.st_size;
}

void Close(THandle handle)
{
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    if (::close(Fd(handle)) != 0 && errno != EINTR) throw EInOutError(WindowsCode(errno));
}

void Rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) throw EInOutError(WindowsCode(errno));
}

void RemoveQuietly(const std::string& path) noexcept { ::unlink(path.c_str()); }

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), error);
    if (error) throw EInOutError(WindowsCode(error.value()));
    return Utf8(absolute);
}

bool DirectoryExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void CreateDirectoryQuietly(const std::string& path) noexcept { ::mkdir(path.c_str(), 0777); }

int ErrorCode(const std::error_code& error) { return WindowsCode(error.value()); }

}
