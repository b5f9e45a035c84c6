#include "addressindex/detail/StreetFile.h"

#include "framework/storage/LittleEndian.h"
#include "framework/storage/Sfs.h"

#include <cstring>

bool StreetFile::Open(const std::wstring& path, bool inContainer) {
    Close();
    if (inContainer) {
        handle_ = SfsOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    } else {
        handle_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    }
    if (handle_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    inContainer_ = inContainer;
    if (inContainer) {
        const std::uint32_t end = SfsSeek(handle_, 0, nullptr, 2);
        size_ = end == 0xFFFFFFFFu ? 0 : end;
    } else {
        const DWORD size = GetFileSize(handle_, nullptr);
        size_ = size == INVALID_FILE_SIZE ? 0 : size;
    }
    return true;
}

void StreetFile::Close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return;
    }
    if (inContainer_) {
        SfsClose(handle_);
    } else {
        CloseHandle(handle_);
    }
    handle_ = INVALID_HANDLE_VALUE;
    size_ = 0;
}

std::uint32_t StreetFile::ReadAt(std::uint64_t offset, void* buffer, std::uint32_t count) {
    if (handle_ == INVALID_HANDLE_VALUE || offset >= size_) {
        return 0;
    }
    if (count > size_ - offset) {
        count = static_cast<std::uint32_t>(size_ - offset);
    }
    const LONG low = static_cast<LONG>(static_cast<std::uint32_t>(offset));
    std::uint32_t read = 0;
    if (inContainer_) {
        if (SfsSeek(handle_, low, nullptr, 0) != offset ||
            !SfsRead(handle_, buffer, count, &read, nullptr)) {
            return 0;
        }
    } else {
        DWORD got = 0;
        if (SetFilePointer(handle_, low, nullptr, FILE_BEGIN) != offset ||
            !ReadFile(handle_, buffer, count, &got, nullptr)) {
            return 0;
        }
        read = got;
    }
    return read;
}

bool StreetFile::ReadWordAt(std::uint64_t offset, std::uint32_t& out) {
    std::uint8_t bytes[4];
    if (ReadAt(offset, bytes, 4) != 4) {
        return false;
    }
    out = ReadLe32(bytes);
    return true;
}

bool StreetFileCursor::Read(std::uint8_t* out, std::uint32_t n) {
    if (filled_ - at_ < n) {
        // Keep the unread bytes and fill the rest of the buffer behind them.
        const std::uint32_t kept = filled_ - at_;
        std::memmove(buffer_, buffer_ + at_, kept);
        at_ = 0;
        filled_ = kept;
        const std::uint32_t got = file_.ReadAt(
            offset_, buffer_ + filled_, static_cast<std::uint32_t>(sizeof buffer_) - filled_);
        filled_ += got;
        offset_ += got;
        if (filled_ < n) {
            return false;
        }
    }
    std::memcpy(out, buffer_ + at_, n);
    at_ += n;
    return true;
}

bool StreetFileCursor::ReadWord(std::uint32_t& out) {
    std::uint8_t bytes[4];
    if (!Read(bytes, 4)) {
        return false;
    }
    out = ReadLe32(bytes);
    return true;
}
