#pragma once
// A one-word holder of a plain file's Win32 handle, for code that needs only a few
// file operations. INVALID_HANDLE_VALUE while closed; closes the file when destroyed.

#include "platform/WinTypes.h"

#include <cstdint>

class Win32FileHandle {
public:
    Win32FileHandle() = default;
    ~Win32FileHandle();
    Win32FileHandle(const Win32FileHandle&) = delete;
    Win32FileHandle& operator=(const Win32FileHandle&) = delete;

    // Mode indexes as for FileStream::Open; a handle still open is closed first.
    bool Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
              std::uint32_t creation, std::uint32_t flags);
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close();
    std::uint32_t Read(void* buffer, std::uint32_t count);
    // Cuts or extends the file; the position is left at `size`.
    bool SetSize(std::uint32_t size);

    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
