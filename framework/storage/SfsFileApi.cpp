#include "framework/storage/SfsFileApi.h"

#include "framework/storage/Sfs.h"

HANDLE SfsFileApi::Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                        void* security, std::uint32_t creation, std::uint32_t flags,
                        void* templateFile) {
    return SfsOpen(path, access, share, security, creation, flags, templateFile);
}

bool SfsFileApi::Read(HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* bytesRead,
                      void* overlapped) {
    return SfsRead(handle, buffer, count, bytesRead, overlapped);
}

bool SfsFileApi::Close(SfsHandle& handle) {
    return handle.Close();
}

std::uint32_t SfsFileApi::GetSize(SfsHandle& handle) {
    const std::uint32_t position = SfsSeek(handle.Get(), 0, nullptr, 1);
    const std::uint32_t size = SfsSeek(handle.Get(), 0, nullptr, 2);
    SfsSeek(handle.Get(), static_cast<std::int32_t>(position), nullptr, 0);
    return size;
}
