#include "framework/storage/Win32FileHandle.h"

#include "framework/storage/FileModes.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

Win32FileHandle::~Win32FileHandle() {
    Close();
}

bool Win32FileHandle::Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                           std::uint32_t creation, std::uint32_t flags) {
    Close();
    FileModes::Values v;
    if (!FileModes::Resolve(access, share, creation, flags, false, v)) {
        return false;
    }
    handle_ = CreateFileW(path, v.access, v.share, nullptr, v.creation, v.flags, nullptr);
    return handle_ != INVALID_HANDLE_VALUE;
}

bool Win32FileHandle::Close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return true;
    }
    const BOOL ok = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return ok != FALSE;
}

std::uint32_t Win32FileHandle::Read(void* buffer, std::uint32_t count) {
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, count, &read, nullptr)) {
        return 0;
    }
    return read;
}

bool Win32FileHandle::SetSize(std::uint32_t size) {
    const DWORD result = SetFilePointer(handle_, static_cast<LONG>(size), nullptr, FILE_BEGIN);
    if (static_cast<LONG>(result) < 0) {
        return false;
    }
    return SetEndOfFile(handle_) != FALSE;
}
