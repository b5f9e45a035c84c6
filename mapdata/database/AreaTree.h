#pragma once
// One tree file of the area index (E or N layout), read through the map's block cache.
// Offsets name records; offset 0 names none. Walks keep a visited set, so a cycle in the
// data ends them.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"
#include "mapdata/database/AreaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

enum class AreaTreeLayout { E, N };

class AreaTree {
public:
    explicit AreaTree(AreaTreeLayout layout) : layout_(layout) {}
    virtual ~AreaTree();
    AreaTree(const AreaTree&) = delete;
    AreaTree& operator=(const AreaTree&) = delete;

    // Opens the file through the cache: from the mounted container or as a mapped file.
    bool Open(const BlockCachePtr& cache, const std::wstring& path, bool inContainer,
              std::uint32_t pageSize);
    // Hands the file back to its cache; the cache reference stays.
    void Close();
    bool IsOpen() const { return !file_.IsEmpty(); }
    const DataFilePtr& File() const { return file_; }
    AreaTreeLayout Layout() const { return layout_; }

    // The record at the offset; false for offset 0, a closed tree or an invalid record.
    bool ReadRecord(std::uint32_t offset, AreaRecord& out) const;
    // -1 when the tree is closed or the record invalid.
    std::int32_t GetKind(std::uint32_t offset) const;
    // Every record below the one at the offset, through the sub-area lists; sorted,
    // without duplicates. True when not empty.
    bool SubAreaClosure(std::uint32_t offset, std::vector<std::uint32_t>& out) const;

    // Record-by-record scan from offset 0 across pages: the first record, then the next.
    bool FirstRecord(AreaRecord& out) const;
    bool NextRecord(AreaRecord& inOut) const;

private:
    bool ParseRecordAt(std::uint32_t offset, AreaRecord& out) const;
    // The first record at or after the position, going on to the next pages.
    bool ScanFrom(std::uint32_t page, std::uint32_t inPage, AreaRecord& out) const;

    AreaTreeLayout layout_;
    DataFilePtr file_;
    BlockCachePtr cache_;
};
