// Deleting, renaming and copying files, folders, attributes.

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/files/detail/DevicePath.h"
#include "platform/files/detail/HostErrors.h"
#include "platform/files/detail/HostFile.h"
#include "platform/files/detail/ShareRegistry.h"
#include "platform/kernel/detail/HandleTable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace {

using platform::Fail;
using platform::FailFromErrno;
using platform::FileIdentity;
using platform::ResolvedPath;
using platform::ShareRegistry;

// Resolves a path that must name an existing entry; fails as the device does.
bool ResolveExisting(LPCWSTR devicePath, ResolvedPath& path, struct stat& info) {
    path = platform::ResolvePath(devicePath);
    if (path.empty || !path.parentExists)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (::lstat(path.host.c_str(), &info) != 0)
        return Fail(ERROR_FILE_NOT_FOUND);
    return true;
}

FileIdentity IdentityOf(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino};
}

bool IsReadOnly(const struct stat& info) {
    return !(info.st_mode & S_IWUSR);
}

// Makes a rename durable: flushes the folders that hold the old and the new name.
void SyncFoldersOf(const std::string& from, const std::string& to) {
    for (const std::string& path : {from, to}) {
        std::string folder = std::filesystem::path(path).parent_path().string();
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

// The rename of MoveFileW and MoveFileExW.
BOOL Move(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    if (newFileName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    ResolvedPath from;
    struct stat fromInfo {};
    if (!ResolveExisting(existingFileName, from, fromInfo))
        return FALSE;
    if (from.isRoot)
        return Fail(ERROR_ACCESS_DENIED);
    ResolvedPath to = platform::ResolvePath(newFileName);
    if (to.empty || !to.parentExists)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (to.isRoot)
        return Fail(ERROR_ACCESS_DENIED);

    std::lock_guard<std::recursive_mutex> lock(ShareRegistry::Instance().Lock());
    ShareRegistry& shares = ShareRegistry::Instance();
    if (!shares.AllowsDelete(IdentityOf(fromInfo)))
        return Fail(ERROR_SHARING_VIOLATION);

    struct stat toInfo {};
    bool targetExists = ::lstat(to.host.c_str(), &toInfo) == 0;
    bool sameEntry = targetExists && IdentityOf(toInfo).device == fromInfo.st_dev &&
                     toInfo.st_ino == fromInfo.st_ino;
    std::string target = to.host;
    if (sameEntry) {
        // A new spelling of the same name (a change of case): rename to the name as
        // written in the same folder.
        target = (std::filesystem::path(to.host).parent_path() / platform::WideToUtf8(to.lastName))
                     .string();
    } else if (targetExists) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(toInfo.st_mode) || S_ISDIR(fromInfo.st_mode) || IsReadOnly(toInfo))
            return Fail(ERROR_ACCESS_DENIED);
        if (!shares.AllowsDelete(IdentityOf(toInfo)))
            return Fail(ERROR_SHARING_VIOLATION);
    }

    int result = 0;
    if (targetExists && !sameEntry)
        result = ::rename(from.host.c_str(), target.c_str()); // atomic replacement
    else
        result = ::renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, target.c_str(),
                             sameEntry ? 0 : RENAME_NOREPLACE);
    if (result != 0) {
        if (errno == EEXIST)
            return Fail(ERROR_ALREADY_EXISTS);
        return FailFromErrno();
    }
    if (flags & MOVEFILE_WRITE_THROUGH)
        SyncFoldersOf(from.host, target);
    return TRUE;
}

} // namespace

BOOL DeleteFileW(LPCWSTR fileName) {
    ResolvedPath path;
    struct stat info {};
    if (!ResolveExisting(fileName, path, info))
        return FALSE;
    if (S_ISDIR(info.st_mode) || IsReadOnly(info))
        return Fail(ERROR_ACCESS_DENIED);
    std::lock_guard<std::recursive_mutex> lock(ShareRegistry::Instance().Lock());
    if (!ShareRegistry::Instance().AllowsDelete(IdentityOf(info)))
        return Fail(ERROR_SHARING_VIOLATION);
    if (::unlink(path.host.c_str()) != 0)
        return FailFromErrno();
    return TRUE;
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
    return Move(existingFileName, newFileName, 0);
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    return Move(existingFileName, newFileName, flags);
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    auto source =
        platform::HostFile::Open(existingFileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
    if (!source)
        return FALSE;
    struct stat info {};
    ::fstat(source->Descriptor(), &info);
    auto target = platform::HostFile::Open(newFileName, GENERIC_WRITE, 0,
                                           failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                                           IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : 0);
    if (!target)
        return FALSE;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!source->Read(buffer.data(), static_cast<DWORD>(buffer.size()), read))
            return FALSE;
        if (read == 0)
            break;
        DWORD written = 0;
        if (!target->Write(buffer.data(), read, written))
            return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    ResolvedPath path = platform::ResolvePath(pathName);
    if (path.empty || !path.parentExists)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (path.isRoot)
        return Fail(ERROR_ALREADY_EXISTS);
    if (::mkdir(path.host.c_str(), 0777) != 0)
        return FailFromErrno();
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    ResolvedPath path;
    struct stat info {};
    if (!ResolveExisting(pathName, path, info))
        return FALSE;
    if (path.isRoot)
        return Fail(ERROR_ACCESS_DENIED);
    if (!S_ISDIR(info.st_mode))
        return Fail(ERROR_DIRECTORY);
    if (::rmdir(path.host.c_str()) != 0)
        return FailFromErrno();
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    ResolvedPath path;
    struct stat info {};
    if (!ResolveExisting(fileName, path, info))
        return INVALID_FILE_ATTRIBUTES;
    if (::stat(path.host.c_str(), &info) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (IsReadOnly(info))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes) {
    ResolvedPath path;
    struct stat info {};
    if (!ResolveExisting(fileName, path, info))
        return FALSE;
    if (::stat(path.host.c_str(), &info) != 0)
        return Fail(ERROR_FILE_NOT_FOUND);
    mode_t mode = info.st_mode & 07777;
    if (fileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(path.host.c_str(), mode) != 0)
        return FailFromErrno();
    return TRUE;
}
