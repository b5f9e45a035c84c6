#include "platform/kernel/detail/NameLocks.h"

#include "platform/crt/Utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A folder is used only when it is a real folder of this user that nobody else may write.
bool IsOwnFolder(const std::string& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 022) == 0;
}

} // namespace

std::string LockFolder() {
    std::string folder;
    if (const char* chosen = std::getenv("RUVATO_LOCK_DIR"); chosen != nullptr && *chosen) {
        folder = chosen;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = std::string(runtime) + "/ruvato-locks";
    } else {
        folder = "/tmp/ruvato-locks-" + std::to_string(getuid());
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsOwnFolder(folder) ? folder : std::string();
}

std::string LockFileName(const std::wstring& name) {
    const std::string utf8 = WideToUtf8(name);
    std::string encoded;
    for (unsigned char c : utf8) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
        if (plain && !(c == '.' && encoded.empty())) {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    // File names end at 255 bytes: a longer name keeps its start and a hash of the whole.
    constexpr std::size_t kLongest = 200;
    if (encoded.size() > kLongest) {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (unsigned char c : utf8)
            hash = (hash ^ c) * 1099511628211ull;
        char tail[20];
        std::snprintf(tail, sizeof tail, "#%016llx", static_cast<unsigned long long>(hash));
        encoded = encoded.substr(0, kLongest) + tail;
    }
    return encoded + ".lock";
}

NameLock::NameLock(const std::wstring& name, bool& takenElsewhere) {
    takenElsewhere = false;
    const std::string folder = LockFolder();
    if (folder.empty())
        return;
    const std::string path = folder + "/" + LockFileName(name);
    ownerPath_ = path.substr(0, path.size() - 5) + ".owner";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return;
    // An exclusive lock that cannot be had means another process holds the name.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        takenElsewhere = errno == EWOULDBLOCK;
    flock(fd_, LOCK_SH);
}

NameLock::~NameLock() {
    if (ownerFd_ >= 0)
        close(ownerFd_);
    if (fd_ >= 0)
        close(fd_); // drops the lock
}

bool NameLock::TryOwn() {
    if (owned_ || fd_ < 0)
        return true;
    if (ownerFd_ < 0) {
        ownerFd_ = open(ownerPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (ownerFd_ < 0)
            return true; // no owner file: ownership stays within this process
    }
    owned_ = flock(ownerFd_, LOCK_EX | LOCK_NB) == 0;
    return owned_;
}

void NameLock::Disown() {
    if (owned_ && ownerFd_ >= 0)
        flock(ownerFd_, LOCK_UN);
    owned_ = false;
}

} // namespace platform
