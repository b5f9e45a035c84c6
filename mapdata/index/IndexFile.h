#pragma once
// A sorted index file of fixed-size records with typed key fields, opened from a plain
// file or from inside a mounted container, and its key searches. Only the header and
// the page key table are read at open; data pages come through the block cache.
//
// An IndexFile has no lock: its owners serialise its use. Iterators keep the data file
// and their page alive on their own and stay usable after the file is closed.
// Failures are reported as module 2 in the thread's error record.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/index/ComparatorList.h"
#include "mapdata/index/IndexFormat.h"
#include "mapdata/index/KeyFieldList.h"
#include "mapdata/index/KeyIterator.h"
#include "mapdata/index/RecordIterator.h"
#include "mapdata/index/detail/PageKeyTable.h"

#include <cstdint>
#include <vector>

using KeyFieldListPtr = vexo::RefCntPtr<KeyFieldList, vexo::MTModel>;

class IndexFile {
public:
    // A file with a private block cache of budget 0 (raised to one page at open).
    IndexFile();
    explicit IndexFile(const BlockCachePtr& cache);
    virtual ~IndexFile();
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    // Opens a data file for the index: (cache, out, path, creation, access, share and page
    // size, the indexes of the file-stream tables); empty when it cannot.
    using DataFileOpener = void (*)(BlockCache&, DataFilePtr&, const wchar_t*, std::uint32_t,
                                    std::uint32_t, std::uint32_t, std::uint32_t);

    bool Open(const wchar_t* path);
    // A plain file whose data pages come from the data file the opener makes (open
    // existing, read, sharing reads).
    bool OpenWith(const wchar_t* path, DataFileOpener opener);
    // A file inside a mounted container.
    bool OpenInContainer(const wchar_t* path);
    // Hands the data file back to the cache; iterators that still hold a page keep
    // the file for themselves.
    void Close();
    bool IsOpen() const { return !dataFile_.IsEmpty(); }

    std::uint32_t GetPageCount() const { return pageCount_; }
    // Exactly n fields, field i of type types[i]; false while the file is not open.
    bool HasKeyTypes(const std::uint16_t* types, std::uint32_t n) const;

    // Record n; the end iterator when the file is closed or n >= the record count.
    RecordIterator IteratorAt(std::uint32_t n) const;
    // The first record equal to the key (which may cover only leading fields, or the
    // start of a string), through the collating list or else the folding list.
    KeyIterator Find(const std::uint8_t* key, std::uint32_t length, bool collated) const;
    // The record i with record i <= key < record i + 1 in a table of interval starts;
    // never the last record of the file.
    RecordIterator FindInterval(const std::uint8_t* key, std::uint32_t length, bool collated) const;
    // The first record numbered in [first, last] that equals the key, by scanning; the
    // folding list ends the scan where no later record can match.
    KeyIterator FindInRange(const std::uint8_t* key, std::uint32_t length, bool collated,
                            std::uint32_t first, std::uint32_t last) const;
    // The same with the name-match list (the key's name occurs in the record's).
    KeyIterator FindNameInRange(const std::uint8_t* key, std::uint32_t length, std::uint32_t first,
                                std::uint32_t last) const;

    std::uint32_t RecordSize() const { return recordSize_; }
    std::uint32_t PageSize() const { return pageSize_; }
    std::uint32_t RecordCount() const { return recordCount_; }
    std::uint32_t RecordsPerPage() const { return recordsPerPage_; }
    bool IsScrambled() const { return scrambled_; }
    const KeyFieldListPtr& KeyFields() const { return keyFields_; }
    const ComparatorListPtr& FoldingList() const { return folding_; }
    const ComparatorListPtr& CollatingList() const { return collating_; }
    const ComparatorListPtr& NameMatchList() const { return nameMatch_; }
    const DataFilePtr& DataFile() const { return dataFile_; }
    const BlockCachePtr& Cache() const { return cache_; }

private:
    bool OpenFile(const wchar_t* path, bool inContainer, DataFileOpener opener = nullptr);
    bool ReadHeader(class TableStream& stream);
    std::uint32_t RecordsInPage(std::uint32_t page) const;
    // Runs `search` with the comparison of the key against a record: the list's, or for
    // a key that comes down to one integer field, that integer's comparison inline.
    template <typename Search>
    auto WithComparison(const ComparatorList& list, const std::uint8_t* key, std::uint32_t length,
                        const Search& search) const;
    // Lower bound of the key among the records of a loaded data page; `compare` (record,
    // record size) answers the key's comparison with a record.
    template <typename Compare>
    std::uint32_t LowerBoundInPage(const Compare& compare, const std::uint8_t* page,
                                   std::uint32_t count) const;
    template <typename Compare>
    KeyIterator FindBy(const ComparatorListPtr& list, const Compare& compare,
                       const std::uint8_t* key, std::uint32_t length) const;
    template <typename Compare>
    RecordIterator FindIntervalBy(const ComparatorListPtr& list, const Compare& compare) const;
    // An iterator on record n carrying the list; `page`, a reference to the file, may
    // already hold its page.
    RecordIterator IteratorOn(std::uint32_t n, const ComparatorListPtr& list,
                              DataPageRef&& page) const;
    RecordIterator IteratorOn(std::uint32_t n, const ComparatorListPtr& list) const;
    KeyIterator ScanRange(const ComparatorListPtr& list, const std::uint8_t* key,
                          std::uint32_t length, std::uint32_t first, std::uint32_t last) const;

    std::uint32_t recordSize_ = 0;
    std::uint32_t pageSize_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint32_t recordsPerPage_ = 0;
    std::uint32_t pageCount_ = 0;
    bool scrambled_ = false;
    KeyFieldListPtr keyFields_;
    ComparatorListPtr folding_;
    ComparatorListPtr collating_;
    ComparatorListPtr nameMatch_;
    PageKeyTable pageKeys_;
    BlockCachePtr cache_;
    DataFilePtr dataFile_;
};
