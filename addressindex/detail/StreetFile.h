#pragma once
// A street file opened for reading, from the plain file system or from inside the mounted
// map container, with positioned reads. Reads never go past the end of the file: a short
// read answers how many bytes there were.

#include "platform/Windows.h"

#include <cstdint>
#include <string>

class StreetFile {
public:
    StreetFile() = default;
    ~StreetFile() { Close(); }
    StreetFile(const StreetFile&) = delete;
    StreetFile& operator=(const StreetFile&) = delete;

    // Read access, shared read. inContainer opens through the container layer (which
    // falls back to a plain file when no mounted container holds the path).
    bool Open(const std::wstring& path, bool inContainer);
    void Close();
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    std::uint32_t Size() const { return size_; }

    // Up to `count` bytes from `offset`; the number of bytes read (0 at or past the end).
    std::uint32_t ReadAt(std::uint64_t offset, void* buffer, std::uint32_t count);
    // Exactly four bytes at `offset` as a little-endian word; false when they are not there.
    bool ReadWordAt(std::uint64_t offset, std::uint32_t& out);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool inContainer_ = false;
    std::uint32_t size_ = 0;
};

// Sequential little-endian reads from a street file through a small buffer, so that a
// record of many short entries costs few file reads.
class StreetFileCursor {
public:
    StreetFileCursor(StreetFile& file, std::uint64_t offset) : file_(file), offset_(offset) {}

    // Exactly n bytes (n <= 255); false, nothing consumed, when the file ends first.
    bool Read(std::uint8_t* out, std::uint32_t n);
    bool ReadWord(std::uint32_t& out);
    std::uint64_t Offset() const { return offset_ - (filled_ - at_); }
    // Bytes left in the file from the cursor.
    std::uint64_t Remaining() const {
        const std::uint64_t at = Offset();
        return at < file_.Size() ? file_.Size() - at : 0;
    }

private:
    StreetFile& file_;
    std::uint64_t offset_; // file offset just behind the buffered bytes
    std::uint8_t buffer_[4096];
    std::uint32_t filled_ = 0;
    std::uint32_t at_ = 0;
};
