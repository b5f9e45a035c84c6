#pragma once
// A read-only stream over a map table: a plain file, or a file inside a mounted
// container. The openers of index files read their header and page key table through
// it; the data pages come through the block cache.

#include "platform/WinTypes.h"

#include <cstdint>

class TableStream {
public:
    TableStream() = default;
    ~TableStream();
    TableStream(const TableStream&) = delete;
    TableStream& operator=(const TableStream&) = delete;

    // Opens for reading, sharing reads, open existing.
    bool Open(const wchar_t* path, bool inContainer);
    void Close();
    // The file's size in bytes; 0 when unknown.
    std::uint32_t Size();
    // Answers the new position, 0xFFFFFFFF on failure.
    std::uint32_t Seek(std::uint32_t offset);
    // Answers the bytes read (fewer at the end of the file, 0 on failure).
    std::uint32_t Read(void* buffer, std::uint32_t count);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool inContainer_ = false;
};
