#pragma once
// Static wrappers of the container layer for code that keeps raw SFS handles: Win32
// values are passed straight through, with no mode tables.

#include "framework/storage/SfsHandle.h"

#include <cstdint>

class SfsFileApi {
public:
    static HANDLE Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                       void* security, std::uint32_t creation, std::uint32_t flags,
                       void* templateFile);
    static bool Read(HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* bytesRead,
                     void* overlapped);
    static bool Close(SfsHandle& handle);
    // The size, found by seeking to the end; the position is kept.
    static std::uint32_t GetSize(SfsHandle& handle);
};
