#pragma once
// A data file over an ordinary file, read and written a whole page at a time through a
// file handle: the parking index files of the overlay data folder lie outside any
// container. A page is a buffer of page size + 1 bytes whose last byte is its dirty flag;
// a writable file writes back every page it is handed back and grows by whole pages when a
// page at or beyond its end is asked for. A read-only file never changes the file: a page
// the file does not hold whole reads as zeros past the file's end, and a short read is
// traced to the debugger output.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"
#include "platform/WinTypes.h"

#include <cstdint>

class PlainDataFile final : public IDataFile {
public:
    // creation, access and share are indexes of the file-stream tables (access 0 read,
    // 1 write, 2 both).
    PlainDataFile(LruCache* pool, const wchar_t* path, std::uint32_t creation, std::uint32_t access,
                  std::uint32_t share, std::uint32_t pageSize);
    ~PlainDataFile() override;

    std::uint8_t* LoadBlock(std::uint32_t page) override;
    void ReleaseBlock(std::uint8_t* data, std::uint32_t page) override;
    void Close() override;
    bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
    std::uint32_t GetBlockCount() const override { return pageCount_; }
    void SetBlockCount(std::uint32_t count) override { pageCount_ = count; }
    void GetBlock(CacheBlockPtr& out, std::uint32_t page) override;
    std::uint32_t GetBlockCost() const override { return pageSize_; }

    // The size the file has, or will have once its pages are written (at least one page).
    std::uint32_t GetFileSize() const { return fileSize_; }
    bool IsWritable() const { return writable_; }

private:
    // Sets the file's length (writable files only).
    bool Resize(std::uint32_t size);

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::uint32_t fileSize_ = 0;
    std::uint32_t pageCount_ = 0;
    std::uint32_t bytesOnDisk_ = 0; // what a read can find in the file
    bool writable_ = false;
};

// The shared plain data file of the path in the cache: the one already open under that
// name (one more opener), else a new PlainDataFile, kept in the cache when it opened.
// Empty when the file cannot be opened.
void OpenPlainDataFile(BlockCache& cache, DataFilePtr& out, const wchar_t* path,
                       std::uint32_t creation, std::uint32_t access, std::uint32_t share,
                       std::uint32_t pageSize);

class IndexFile;

// Opens the index file on an ordinary file: the header is read from the file, the data
// pages come through a PlainDataFile of the index file's block cache (one per file name),
// descrambled when the header says so. False, with the thread's error record set (module
// 2: code 5 without a path, code 6 when no data file is made), when it cannot be opened.
bool OpenIndexFileOnPlainFile(IndexFile& index, const wchar_t* path);
