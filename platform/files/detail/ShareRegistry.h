#pragma once
// The share modes of the files this process holds open, by host file identity, so
// that an open conflicting with another handle fails with ERROR_SHARING_VIOLATION as
// on the device. Callers hold Lock() across their check and the operation it guards.

#include "platform/WinTypes.h"

#include <sys/types.h>

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator<(const FileIdentity& other) const {
        return std::pair(device, inode) < std::pair(other.device, other.inode);
    }
};

class ShareRegistry {
public:
    static ShareRegistry& Instance();

    std::recursive_mutex& Lock() { return mutex_; }

    // Whether an open with this access and share mode agrees with every open handle.
    bool Allows(const FileIdentity& file, DWORD access, DWORD share) const;
    // Whether every open handle shares delete (so the file may be deleted or renamed).
    bool AllowsDelete(const FileIdentity& file) const;
    // Records an open handle; answers its token for Remove.
    std::uint64_t Add(const FileIdentity& file, DWORD access, DWORD share);
    void Remove(const FileIdentity& file, std::uint64_t token);

private:
    struct Open {
        std::uint64_t token;
        DWORD access;
        DWORD share;
    };
    ShareRegistry() = default;

    std::recursive_mutex mutex_;
    std::map<FileIdentity, std::list<Open>> opens_;
    std::uint64_t next_ = 1;
};

} // namespace platform
