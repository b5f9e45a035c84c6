#pragma once
// A plain file read through one read-only view of the whole file: the whole file is one
// cache block and pages are slices of it.

#include "mapdata/cache/IDataFile.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <mutex>
#include <set>

class MappedDataFile final : public IDataFile {
public:
    // A mapped file counts this much against the cache budget for its whole view.
    static constexpr std::uint32_t kBlockCost = 12;

    // Opens and maps the file; IsOpen tells whether it worked. `shareIndex` picks the
    // sharing of the open: 0 none, 1 read, 2 read and write, 3 also delete.
    MappedDataFile(LruCache* pool, const wchar_t* name, std::uint32_t shareIndex,
                   std::uint32_t pageSize);
    ~MappedDataFile() override;

    std::uint8_t* LoadBlock(std::uint32_t index) override;
    void ReleaseBlock(std::uint8_t* data, std::uint32_t index) override;
    void Close() override;
    bool IsOpen() const override;
    // Pages served, a last page that the file fills only in part included; never more
    // than the file holds.
    std::uint32_t GetBlockCount() const override { return pageCount_; }
    void SetBlockCount(std::uint32_t count) override;
    // Always the one whole-file block.
    void GetBlock(CacheBlockPtr& out, std::uint32_t index) override;
    std::uint32_t GetBlockCost() const override { return kBlockCost; }

private:
    // Pages the file holds, rounded up: a last partial page reads as zeros past the end.
    std::uint32_t PagesOfFile() const;

    HANDLE file_;
    HANDLE mapping_ = nullptr;
    std::uint32_t pageCount_ = 0;
    std::uint32_t fileSize_ = 0;
    // Blocks handed out as private copies of the view, for transforms that change them.
    std::mutex copiesLock_;
    std::set<std::uint8_t*> copies_;
};
