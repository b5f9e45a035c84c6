#pragma once
// A file inside a mounted container, read block by block into heap buffers; each block
// is one page. A writable file writes back every block it releases and grows when a
// block beyond its end is asked for; a read-only one never serves a block past the
// blocks the file really holds.

#include "mapdata/cache/IDataFile.h"
#include "platform/WinTypes.h"

#include <cstdint>

class SfsDataFile final : public IDataFile {
public:
    // creation, access and share are indexes of the file-stream tables (access 0 read,
    // 1 write, 2 read-write).
    SfsDataFile(LruCache* pool, const wchar_t* name, std::uint32_t creation, std::uint32_t access,
                std::uint32_t share, std::uint32_t blockSize);
    ~SfsDataFile() override;

    std::uint8_t* LoadBlock(std::uint32_t index) override;
    void ReleaseBlock(std::uint8_t* data, std::uint32_t index) override;
    void Close() override;
    bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
    std::uint32_t GetBlockCount() const override { return blockCount_; }
    void SetBlockCount(std::uint32_t count) override;
    void GetBlock(CacheBlockPtr& out, std::uint32_t index) override;
    std::uint32_t GetBlockCost() const override { return blockSize_; }

    std::uint32_t LogicalSize() const { return logicalSize_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::uint32_t fileSize_ = 0;    // bytes the container really holds
    std::uint32_t logicalSize_ = 0; // at least one block; grows with writable use
    std::uint32_t blockCount_ = 0;
    std::uint32_t fileBlocks_ = 0; // whole blocks of the file when it was opened
    bool writable_ = false;
};
