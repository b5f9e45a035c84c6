#pragma once
// An index file of variable-length records (signpost texts, driver-assistance records,
// point-of-interest descriptions), opened from a plain file or from inside a mounted
// container. Its comparators take the collation column that the header names; every
// field is a key field. Only the header and the page key table are read at open; data
// pages come through the block cache.
//
// No lock of its own: its owners serialise its use. Failures are reported as module 2
// in the thread's error record, with the codes of the fixed-length index files.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/index/ComparatorList.h"
#include "mapdata/index/KeyFieldList.h"
#include "mapdata/index/VarKeyIterator.h"
#include "mapdata/index/detail/PageKeyTable.h"

#include <cstdint>

class TableStream;

class VarIndexFile {
public:
    // A file with a private block cache of budget 0 (raised to one page at open).
    VarIndexFile();
    explicit VarIndexFile(const BlockCachePtr& cache);
    ~VarIndexFile();
    VarIndexFile(const VarIndexFile&) = delete;
    VarIndexFile& operator=(const VarIndexFile&) = delete;

    bool Open(const wchar_t* path);
    // A file inside a mounted container.
    bool OpenInContainer(const wchar_t* path);
    // Releases the key field list, both comparator lists, the page key table and the
    // data file, which goes back to the cache; the file can be opened again.
    void Close();
    bool IsOpen() const { return !dataFile_.IsEmpty(); }

    // The first record equal to the key (which may cover only leading fields), through
    // the collating list or else the folding list; the end iterator when there is none.
    VarKeyIterator Find(const std::uint8_t* key, std::uint32_t length, bool collated) const;

    std::uint32_t PageSize() const { return pageSize_; }
    std::uint32_t PageCount() const { return pageCount_; }
    std::uint32_t RecordCount() const { return recordCount_; }
    std::uint32_t CollationColumn() const { return collationColumn_; }
    const vexo::RefCntPtr<KeyFieldList, vexo::MTModel>& KeyFields() const { return keyFields_; }
    const ComparatorListPtr& FoldingList() const { return folding_; }
    const ComparatorListPtr& CollatingList() const { return collating_; }
    const DataFilePtr& DataFile() const { return dataFile_; }
    const BlockCachePtr& Cache() const { return cache_; }

private:
    bool OpenFile(const wchar_t* path, bool inContainer);
    bool ReadHeader(TableStream& stream);

    std::uint32_t pageSize_ = 0;
    std::uint32_t pageCount_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint32_t collationColumn_ = 0;
    vexo::RefCntPtr<KeyFieldList, vexo::MTModel> keyFields_;
    ComparatorListPtr folding_;
    ComparatorListPtr collating_;
    PageKeyTable pageKeys_;
    BlockCachePtr cache_;
    DataFilePtr dataFile_;
};
