#include "framework/storage/Win32FileStream.h"

#include "platform/files/Files.h"

bool Win32FileStream::Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                           std::uint32_t creation, std::uint32_t flags) {
    return file_.Open(path, access, share, creation, flags);
}

std::uint32_t Win32FileStream::Seek(std::int32_t offset, std::uint32_t origin) {
    const DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
    return SetFilePointer(file_.Get(), offset, nullptr, method);
}

std::uint32_t Win32FileStream::Read(void* buffer, std::uint32_t count) {
    return file_.Read(buffer, count);
}

std::uint32_t Win32FileStream::Write(const void* buffer, std::uint32_t count) {
    DWORD written = 0;
    if (!WriteFile(file_.Get(), buffer, count, &written, nullptr)) {
        return 0;
    }
    return written;
}

std::uint32_t Win32FileStream::GetSize() {
    return GetFileSize(file_.Get(), nullptr);
}
