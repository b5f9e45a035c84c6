#pragma once
// A plain file read through a read-only view of the file. The whole pages of the file are
// one cache block served straight from the view; a last page that the file fills only in
// part is a block of its own, a zero-padded copy of that page. A file whose transform
// changes blocks (a scrambled index) is served page by page, each page a transformed copy.

#include "mapdata/cache/IDataFile.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <mutex>
#include <set>

class MappedDataFile final : public IDataFile {
public:
    // The view of the whole pages counts this much against the cache budget; a copied
    // page counts its page size.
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
    // Empty for a block the file does not have.
    void GetBlock(CacheBlockPtr& out, std::uint32_t index) override;
    // A transform that changes blocks switches the file to blocks of one page each.
    void SetTransform(const BlockTransformPtr& transform) override;
    std::uint32_t GetBlockCost() const override { return kBlockCost; }
    std::uint32_t GetBlockCostAt(std::uint32_t index) const override;

    // Blocks the file is served in: the view and the copied last page, or one per page.
    std::uint32_t BlocksOfFile() const;

private:
    // Pages the file holds, rounded up: a last partial page reads as zeros past the end.
    std::uint32_t PagesOfFile() const;
    // Sets the block size for the current transform.
    void TakeGeometry();
    // Whether block `index` is served straight from the view (not copied).
    bool IsViewBlock(std::uint32_t index) const;
    // A zero-padded heap copy of `pages` pages of the file from page `first`; null when
    // the view or the memory cannot be had.
    std::uint8_t* CopyPages(std::uint32_t first, std::uint32_t pages);

    HANDLE file_;
    HANDLE mapping_ = nullptr;
    std::uint32_t pageCount_ = 0;
    std::uint32_t fileSize_ = 0;
    bool perPage_ = false; // blocks of one page each
    // Blocks handed out as heap copies, released with delete[] instead of an unmap.
    std::mutex copiesLock_;
    std::set<std::uint8_t*> copies_;
};
