#include "platform/files/detail/HostFile.h"

#include "platform/files/Files.h"
#include "platform/files/detail/DevicePath.h"
#include "platform/files/detail/HostErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

int OpenFlags(DWORD access, DWORD creation, DWORD flags) {
    int result = O_CLOEXEC;
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE))
        result |= O_RDWR;
    else if (access & GENERIC_WRITE)
        result |= O_WRONLY;
    else
        result |= O_RDONLY;
    switch (creation) {
    case CREATE_NEW:
        result |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        result |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        result |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        result |= O_TRUNC;
        break;
    default:
        break;
    }
    if (flags & FILE_FLAG_WRITE_THROUGH)
        result |= O_DSYNC;
    if (flags & FILE_FLAG_OPEN_REPARSE_POINT)
        result |= O_NOFOLLOW;
    return result;
}

// Reads until size bytes are in or the file ends, at offset (pread) or, with offset -1, from
// the descriptor's position; false with errno set on an error.
bool ReadFully(int fd, char* bytes, DWORD size, std::int64_t offset, DWORD& read) {
    while (read < size) {
        const ssize_t got =
            offset < 0 ? ::read(fd, bytes + read, size - read)
                       : ::pread(fd, bytes + read, size - read, static_cast<off_t>(offset + read));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        read += static_cast<DWORD>(got);
    }
    return true;
}

} // namespace

std::shared_ptr<HostFile> HostFile::Open(LPCWSTR devicePath, DWORD access, DWORD share,
                                         DWORD creation, DWORD flags, bool ownerOnly) {
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING ||
        (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ResolvedPath path = ResolvePath(devicePath);
    if (path.empty || !path.parentExists) {
        Fail(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    if (path.isRoot) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }

    ShareRegistry& shares = ShareRegistry::Instance();
    std::lock_guard<std::recursive_mutex> lock(shares.Lock());
    struct stat info {};
    bool exists = ::stat(path.host.c_str(), &info) == 0;
    if (flags & FILE_FLAG_OPEN_REPARSE_POINT) {
        struct stat link {};
        if (::lstat(path.host.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            Fail(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    if (exists) {
        if (S_ISDIR(info.st_mode)) {
            Fail(creation == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (creation == CREATE_NEW) {
            Fail(ERROR_FILE_EXISTS);
            return nullptr;
        }
        // The owner's permission bits stand for the read-only attribute, also when the
        // program runs with rights that would pass them by.
        bool writes = (access & GENERIC_WRITE) || creation == CREATE_ALWAYS;
        if ((writes && !(info.st_mode & S_IWUSR)) ||
            ((access & GENERIC_READ) && !(info.st_mode & S_IRUSR))) {
            Fail(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (!shares.Allows(FileIdentity{info.st_dev, info.st_ino}, access, share)) {
            Fail(ERROR_SHARING_VIOLATION);
            return nullptr;
        }
    } else if (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING) {
        Fail(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }

    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    if (ownerOnly)
        mode &= 0600;
    int fd = ::open(path.host.c_str(), OpenFlags(access, creation, flags), mode);
    if (fd < 0) {
        if (errno == EEXIST)
            Fail(ERROR_FILE_EXISTS);
        else if (errno == ELOOP)
            Fail(ERROR_ACCESS_DENIED); // a link that appeared after the check above
        else
            FailFromErrno();
        return nullptr;
    }
    if (ownerOnly && ::fchmod(fd, mode) != 0) {
        FailFromErrno();
        ::close(fd);
        return nullptr;
    }
    if (::fstat(fd, &info) != 0) {
        FailFromErrno();
        ::close(fd);
        return nullptr;
    }
    if (flags & FILE_FLAG_DELETE_ON_CLOSE)
        ::unlink(path.host.c_str());
    FileIdentity identity{info.st_dev, info.st_ino};
    std::uint64_t token = shares.Add(identity, access, share);
    SetLastError(exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : ERROR_SUCCESS);
    return std::shared_ptr<HostFile>(new HostFile(fd, access, identity, token));
}

HostFile::HostFile(int fd, DWORD access, FileIdentity identity, std::uint64_t shareToken)
    : fd_(fd), access_(access), identity_(identity), shareToken_(shareToken) {}

HostFile::~HostFile() {
    ::close(fd_);
    ShareRegistry::Instance().Remove(identity_, shareToken_);
}

bool HostFile::ApplyPendingPosition() {
    const std::int64_t pending = pendingPosition_.exchange(-1);
    if (pending >= 0 && ::lseek(fd_, static_cast<off_t>(pending), SEEK_SET) < 0)
        return FailFromErrno();
    return true;
}

bool HostFile::ReadAt(void* buffer, DWORD size, ULONGLONG offset, DWORD& read) {
    read = 0;
    if (!(access_ & GENERIC_READ))
        return Fail(ERROR_ACCESS_DENIED);
    if (offset > static_cast<ULONGLONG>(INT64_MAX) - size)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ReadFully(fd_, static_cast<char*>(buffer), size, static_cast<std::int64_t>(offset), read))
        return FailFromErrno();
    if (read == 0 && size != 0)
        return Fail(ERROR_HANDLE_EOF); // as a synchronous handle answers at the end of the file
    // The file pointer moves past the bytes read, as on a synchronous handle; the descriptor's
    // offset follows only when an operation needs it, which saves a system call per read.
    pendingPosition_.store(static_cast<std::int64_t>(offset + read));
    return true;
}

bool HostFile::Read(void* buffer, DWORD size, DWORD& read) {
    read = 0;
    if (!(access_ & GENERIC_READ))
        return Fail(ERROR_ACCESS_DENIED);
    if (!ApplyPendingPosition())
        return false;
    if (!ReadFully(fd_, static_cast<char*>(buffer), size, -1, read))
        return FailFromErrno();
    return true;
}

bool HostFile::Write(const void* buffer, DWORD size, DWORD& written) {
    written = 0;
    if (!(access_ & GENERIC_WRITE))
        return Fail(ERROR_ACCESS_DENIED);
    if (!ApplyPendingPosition())
        return false;
    const auto* bytes = static_cast<const char*>(buffer);
    while (written < size) {
        ssize_t put = ::write(fd_, bytes + written, size - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return FailFromErrno();
        }
        written += static_cast<DWORD>(put);
    }
    return true;
}

bool HostFile::Seek(LONGLONG distance, DWORD method, ULONGLONG& position) {
    if (method != FILE_BEGIN && method != FILE_CURRENT && method != FILE_END)
        return Fail(ERROR_INVALID_PARAMETER);
    // The position a positioned read left is where FILE_CURRENT starts from; a failed move
    // keeps it.
    const std::int64_t pending = pendingPosition_.exchange(-1);
    auto keep = [this, pending](bool result) {
        std::int64_t none = -1;
        if (pending >= 0)
            pendingPosition_.compare_exchange_strong(none, pending);
        return result;
    };
    LONGLONG base = 0;
    if (method == FILE_CURRENT) {
        base = pending >= 0 ? pending : ::lseek(fd_, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            return keep(FailFromErrno());
        base = info.st_size;
    }
    if (base < 0)
        return keep(FailFromErrno());
    if ((distance < 0 && base + distance < 0) || (distance > 0 && base > INT64_MAX - distance))
        return keep(Fail(ERROR_NEGATIVE_SEEK));
    off_t target = ::lseek(fd_, static_cast<off_t>(base + distance), SEEK_SET);
    if (target < 0)
        return keep(FailFromErrno());
    position = static_cast<ULONGLONG>(target);
    return true;
}

bool HostFile::Size(ULONGLONG& size) {
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return FailFromErrno();
    size = static_cast<ULONGLONG>(info.st_size);
    return true;
}

bool HostFile::SetEnd() {
    if (!(access_ & GENERIC_WRITE))
        return Fail(ERROR_ACCESS_DENIED);
    if (!ApplyPendingPosition())
        return false;
    off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fd_, position) != 0)
        return FailFromErrno();
    return true;
}

bool HostFile::Flush() {
    if (::fsync(fd_) != 0)
        return FailFromErrno();
    return true;
}

} // namespace platform
