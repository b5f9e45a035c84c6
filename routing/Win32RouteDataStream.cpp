#include "routing/Win32RouteDataStream.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

namespace {

struct ModeValues {
    DWORD access;
    DWORD creation;
    DWORD flags;
};

// Indexed by the open mode.
constexpr ModeValues kModes[] = {
    {GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL},
    {GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL},
    {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL},
    {GENERIC_READ | GENERIC_WRITE, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL},
    {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE},
    {GENERIC_READ | GENERIC_WRITE, TRUNCATE_EXISTING,
     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE},
};

DWORD MoveMethod(std::uint32_t origin) {
    if (origin == RouteDataStream::kOriginBegin) {
        return FILE_BEGIN;
    }
    return origin == RouteDataStream::kOriginCurrent ? FILE_CURRENT : FILE_END;
}

} // namespace

Win32RouteDataStream::~Win32RouteDataStream() {
    Close();
}

void Win32RouteDataStream::Open(const wchar_t* path, std::uint32_t mode) {
    if (mode >= std::size(kModes) || path == nullptr) {
        return;
    }
    const ModeValues& values = kModes[mode];
    handle_ = CreateFileW(path, values.access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          values.creation, values.flags, nullptr);
}

std::uint32_t Win32RouteDataStream::Seek(std::int32_t offset, std::uint32_t origin) {
    return SetFilePointer(handle_, offset, nullptr, MoveMethod(origin));
}

bool Win32RouteDataStream::Read(void* buffer, std::uint32_t count) {
    DWORD read = 0;
    return ReadFile(handle_, buffer, count, &read, nullptr) && read == count;
}

bool Win32RouteDataStream::ReadAt(std::uint32_t offset, void* buffer, std::uint32_t count) {
    OVERLAPPED at{};
    at.Offset = offset;
    DWORD read = 0;
    return ReadFile(handle_, buffer, count, &read, &at) && read == count;
}

bool Win32RouteDataStream::Write(const void* buffer, std::uint32_t count) {
    DWORD written = 0;
    return WriteFile(handle_, buffer, count, &written, nullptr) != FALSE;
}

std::uint32_t Win32RouteDataStream::Tell() {
    return SetFilePointer(handle_, 0, nullptr, FILE_CURRENT);
}

bool Win32RouteDataStream::Close() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    return true;
}
