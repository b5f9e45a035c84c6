#pragma once
// A handle on a file of the host under the device root.

#include "platform/files/detail/FileObject.h"
#include "platform/files/detail/ShareRegistry.h"

#include <atomic>
#include <memory>

namespace platform {

class HostFile : public FileObject {
public:
    // Opens as CreateFileW does; null with the last error set on failure. On success
    // the last error is ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS found the
    // file, else ERROR_SUCCESS. ownerOnly leaves the file readable and writable by its owner
    // only.
    static std::shared_ptr<HostFile> Open(LPCWSTR devicePath, DWORD access, DWORD share,
                                          DWORD creation, DWORD flags, bool ownerOnly = false);
    ~HostFile() override;

    bool Read(void* buffer, DWORD size, DWORD& read) override;
    // One positioned read; the position it leaves is applied when an operation next uses it.
    bool ReadAt(void* buffer, DWORD size, ULONGLONG offset, DWORD& read) override;
    bool Write(const void* buffer, DWORD size, DWORD& written) override;
    bool Seek(LONGLONG distance, DWORD method, ULONGLONG& position) override;
    bool Size(ULONGLONG& size) override;
    bool SetEnd() override;
    bool Flush() override;

    // A handle from CreateFileForMappingW: the mapping made on it owns it.
    void SetOwnedByMapping() { ownedByMapping_ = true; }
    // True once, for the mapping that takes the handle over.
    bool TakeOwnershipForMapping() { return ownedByMapping_.exchange(false); }

    int Descriptor() const { return fd_; }
    DWORD Access() const { return access_; }

private:
    HostFile(int fd, DWORD access, FileIdentity identity, std::uint64_t shareToken);
    // Moves the descriptor's offset to the position a positioned read left, if any.
    bool ApplyPendingPosition();

    const int fd_;
    const DWORD access_;
    const FileIdentity identity_;
    const std::uint64_t shareToken_;
    std::atomic<bool> ownedByMapping_{false};
    // The position after the last positioned read, -1 once the descriptor's offset holds it.
    std::atomic<std::int64_t> pendingPosition_{-1};
};

} // namespace platform
