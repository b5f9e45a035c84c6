#pragma once
// FileStream over the container layer: files inside mounted containers, and plain
// files for paths outside every container. Files inside containers keep their size.

#include "framework/storage/FileStream.h"
#include "framework/storage/SfsHandle.h"

class SfsFileStream : public FileStream {
public:
    // False, with nothing reported, before the first container mount has set the
    // layer up. A stream still open is closed first.
    bool Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
              std::uint32_t creation, std::uint32_t flags) override;
    bool IsOpen() const override { return file_.IsOpen(); }
    bool Close() override { return file_.Close(); }
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    // The size, found by seeking to the end; the position is kept.
    std::uint32_t GetSize() override;
    // Always false.
    bool SetSize(std::uint32_t size) override;

private:
    SfsHandle file_;
};
