#pragma once
// Names of mutexes across the user's processes. Each name is a lock file in a folder of
// the user's own (RUVATO_LOCK_DIR, else $XDG_RUNTIME_DIR/ruvato-locks, else
// /tmp/ruvato-locks-<uid>); every process that holds the name keeps a shared lock on it.
// A name is taken elsewhere only while a live process holds such a lock: the kernel drops
// the locks of a process that ends, so a crashed instance blocks no later one, and a lock
// file left behind means nothing.

#include <string>

namespace platform {

class NameLock {
public:
    // Takes a shared lock on the name's file; takenElsewhere tells whether another process
    // held it. Without a usable folder the name stays known in this process only.
    NameLock(const std::wstring& name, bool& takenElsewhere);
    ~NameLock();
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;

    // Takes the exclusive owner lock without waiting: false while another process owns the
    // name. True without a usable folder (the name is then this process's only).
    bool TryOwn();
    void Disown();
    // Whether ownership can change in another process, so that a waiter must look again.
    bool SharedAcrossProcesses() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    int ownerFd_ = -1;
    std::string ownerPath_;
    bool owned_ = false;
};

// The file name of a mutex name: letters, digits, "-", "_" and "." stand as they are,
// every other byte of its UTF-8 form as "%XX"; a long name keeps its first part and a hash.
std::string LockFileName(const std::wstring& name);
// The lock folder (created with mode 0700 when missing); empty when none is usable.
std::string LockFolder();

} // namespace platform
