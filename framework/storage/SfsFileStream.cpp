#include "framework/storage/SfsFileStream.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/SfsFileApi.h"

bool SfsFileStream::Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                         std::uint32_t creation, std::uint32_t flags) {
    return file_.Open(path, access, share, creation, flags);
}

std::uint32_t SfsFileStream::Seek(std::int32_t offset, std::uint32_t origin) {
    return file_.Seek(offset, origin);
}

std::uint32_t SfsFileStream::Read(void* buffer, std::uint32_t count) {
    return file_.Read(buffer, count);
}

std::uint32_t SfsFileStream::Write(const void* buffer, std::uint32_t count) {
    std::uint32_t written = 0;
    SfsWrite(file_.Get(), buffer, count, &written, nullptr);
    return written;
}

std::uint32_t SfsFileStream::GetSize() {
    return SfsFileApi::GetSize(file_);
}

bool SfsFileStream::SetSize(std::uint32_t) {
    return false;
}
