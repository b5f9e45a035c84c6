#pragma once
// A one-word holder of an SFS handle (a file inside a mounted container, or a plain
// file opened through the container layer). INVALID_HANDLE_VALUE while closed; closes
// the file when destroyed.

#include "platform/WinTypes.h"

#include <cstdint>

class SfsHandle {
public:
    SfsHandle() = default;
    ~SfsHandle();
    SfsHandle(const SfsHandle&) = delete;
    SfsHandle& operator=(const SfsHandle&) = delete;

    // Mode indexes as for FileStream::Open (container share column). False, with nothing
    // reported, before the first container mount has set the layer up. A handle still
    // open is closed first.
    bool Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
              std::uint32_t creation, std::uint32_t flags);
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close();
    // Origin 1 or 2 as given, any other origin as 0.
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin);
    std::uint32_t Read(void* buffer, std::uint32_t count);

    HANDLE Get() const { return handle_; }
    // Takes over a handle that SfsOpen answered, closing the one held before.
    void Reset(HANDLE handle);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
