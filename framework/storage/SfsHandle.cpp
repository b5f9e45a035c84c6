#include "framework/storage/SfsHandle.h"

#include "framework/storage/FileModes.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsMountRegistry.h"

SfsHandle::~SfsHandle() {
    Close();
}

bool SfsHandle::Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                     std::uint32_t creation, std::uint32_t flags) {
    Close();
    if (!SfsMountRegistry::Exists()) {
        return false;
    }
    FileModes::Values v;
    if (!FileModes::Resolve(access, share, creation, flags, true, v)) {
        return false;
    }
    handle_ = SfsOpen(path, v.access, v.share, nullptr, v.creation, v.flags, nullptr);
    return handle_ != INVALID_HANDLE_VALUE;
}

bool SfsHandle::Close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return true;
    }
    const bool ok = SfsClose(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
}

std::uint32_t SfsHandle::Seek(std::int32_t offset, std::uint32_t origin) {
    return SfsSeek(handle_, offset, nullptr, origin == 1 || origin == 2 ? origin : 0);
}

std::uint32_t SfsHandle::Read(void* buffer, std::uint32_t count) {
    std::uint32_t read = 0;
    SfsRead(handle_, buffer, count, &read, nullptr);
    return read;
}

void SfsHandle::Reset(HANDLE handle) {
    Close();
    handle_ = handle == nullptr ? INVALID_HANDLE_VALUE : handle;
}
