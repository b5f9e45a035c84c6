#pragma once
// One file interface over plain files (Win32FileStream) and files inside mounted
// containers (SfsFileStream). Open modes are indexes into FileModes' tables.

#include <cstdint>

class FileStream {
public:
    virtual ~FileStream() = default;
    // The four arguments are table indexes (FileModes); an index outside its table fails.
    virtual bool Open(const wchar_t* path, std::uint32_t access, std::uint32_t share,
                      std::uint32_t creation, std::uint32_t flags) = 0;
    virtual bool IsOpen() const = 0;
    // True when there was nothing to close or the close succeeded.
    virtual bool Close() = 0;
    // Origin 0 from the start, 1 from the current position, 2 from the end; any other
    // origin counts as 0. Answers the new position, 0xFFFFFFFF on failure.
    virtual std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) = 0;
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual std::uint32_t Write(const void* buffer, std::uint32_t count) = 0;
    virtual std::uint32_t GetSize() = 0;
    // Cuts or extends the file to `size` bytes.
    virtual bool SetSize(std::uint32_t size) = 0;
};
