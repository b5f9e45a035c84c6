#pragma once
// FileStream over a plain file of the device's file system.

#include "framework/storage/FileStream.h"
#include "framework/storage/Win32FileHandle.h"

class Win32FileStream : public FileStream {
public:
    // A stream still open is closed first.
    bool Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
              std::uint32_t creation, std::uint32_t flags) override;
    bool IsOpen() const override { return file_.IsOpen(); }
    bool Close() override { return file_.Close(); }
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    // The low 32 bits of the size, 0xFFFFFFFF on failure.
    std::uint32_t GetSize() override;
    bool SetSize(std::uint32_t size) override { return file_.SetSize(size); }

private:
    Win32FileHandle file_;
};
