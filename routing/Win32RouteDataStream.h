#pragma once
// A route data stream over a Win32 file handle.

#include "platform/WinTypes.h"
#include "routing/RouteDataStream.h"

class Win32RouteDataStream : public RouteDataStream {
public:
    Win32RouteDataStream() = default;
    ~Win32RouteDataStream() override;
    Win32RouteDataStream(const Win32RouteDataStream&) = delete;
    Win32RouteDataStream& operator=(const Win32RouteDataStream&) = delete;

    void Open(const wchar_t* path, std::uint32_t mode) override;
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override;
    bool Read(void* buffer, std::uint32_t count) override;
    // ReadFile with the offset in an OVERLAPPED: one call instead of a seek and a read.
    bool ReadAt(std::uint32_t offset, void* buffer, std::uint32_t count) override;
    // Whether WriteFile succeeded, whatever count it wrote.
    bool Write(const void* buffer, std::uint32_t count) override;
    bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
    std::uint32_t Tell() override;
    bool Close() override;

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
