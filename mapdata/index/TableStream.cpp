#include "mapdata/index/TableStream.h"

#include "framework/storage/Sfs.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

TableStream::~TableStream() {
    Close();
}

bool TableStream::Open(const wchar_t* path, bool inContainer) {
    Close();
    inContainer_ = inContainer;
    if (inContainer_) {
        handle_ = SfsOpen(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_RANDOM_ACCESS, nullptr);
    } else {
        handle_ = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_RANDOM_ACCESS, nullptr);
    }
    return handle_ != INVALID_HANDLE_VALUE;
}

void TableStream::Close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return;
    }
    if (inContainer_) {
        SfsClose(handle_);
    } else {
        CloseHandle(handle_);
    }
    handle_ = INVALID_HANDLE_VALUE;
}

std::uint32_t TableStream::Size() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return 0;
    }
    if (!inContainer_) {
        const DWORD size = GetFileSize(handle_, nullptr);
        return size == INVALID_FILE_SIZE ? 0 : size;
    }
    const std::uint32_t here = SfsSeek(handle_, 0, nullptr, 1);
    const std::uint32_t end = SfsSeek(handle_, 0, nullptr, 2);
    if (here != 0xFFFFFFFFu) {
        SfsSeek(handle_, static_cast<std::int32_t>(here), nullptr, 0);
    }
    return end == 0xFFFFFFFFu ? 0 : end;
}

std::uint32_t TableStream::Seek(std::uint32_t offset) {
    if (handle_ == INVALID_HANDLE_VALUE || offset > 0x7FFFFFFFu) {
        return 0xFFFFFFFFu;
    }
    if (inContainer_) {
        return SfsSeek(handle_, static_cast<std::int32_t>(offset), nullptr, 0);
    }
    return SetFilePointer(handle_, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
}

std::uint32_t TableStream::Read(void* buffer, std::uint32_t count) {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return 0;
    }
    if (inContainer_) {
        std::uint32_t read = 0;
        return SfsRead(handle_, buffer, count, &read, nullptr) ? read : 0;
    }
    DWORD read = 0;
    return ReadFile(handle_, buffer, count, &read, nullptr) ? read : 0;
}
