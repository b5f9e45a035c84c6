#pragma once
// Fixed-size records across the pages of a data file: a page reference, the current
// record and the range of record numbers it walks. Index files let their iterators
// carry the comparator list of a key search in the key holder.

#include "mapdata/cache/DataPageRef.h"
#include "mapdata/index/ComparatorList.h"

#include <cstdint>

class RecordIterator : public DataPageRef {
public:
    // The end iterator: no page, no record.
    RecordIterator() = default;

    // Stands on record `current` of a file whose records start at page `firstPage`,
    // `recordsPerPage` to a page, up to record `end` (inclusive). The end iterator when
    // that record's page cannot be read.
    RecordIterator(const DataFilePtr& file, std::uint32_t firstPage, std::uint32_t recordSize,
                   std::uint32_t recordsPerPage, std::uint32_t current, std::uint32_t end,
                   const ComparatorListPtr& keyHolder);
    // The same, starting from a page reference of the file (which may already hold the
    // record's page, saving a second look into the cache).
    RecordIterator(const DataPageRef& page, std::uint32_t firstPage, std::uint32_t recordSize,
                   std::uint32_t recordsPerPage, std::uint32_t current, std::uint32_t end,
                   const ComparatorListPtr& keyHolder);
    RecordIterator(DataPageRef&& page, std::uint32_t firstPage, std::uint32_t recordSize,
                   std::uint32_t recordsPerPage, std::uint32_t current, std::uint32_t end,
                   const ComparatorListPtr& keyHolder);

    // Moves to the next record; after the end record the iterator is at its end.
    void Next();
    bool IsValid() const { return HasBlock() && record_ != nullptr; }
    // Turns the iterator into the end iterator.
    void Reset();

    const std::uint8_t* Record() const { return record_; }
    std::uint32_t RecordSize() const { return recordSize_; }
    std::uint32_t Index() const { return current_; }
    std::uint32_t EndIndex() const { return end_; }
    std::uint32_t RecordsPerPage() const { return recordsPerPage_; }
    const ComparatorListPtr& KeyHolder() const { return keyHolder_; }

private:
    // Stands on the current record once the page reference is in place.
    void Seat(std::uint32_t firstPage);

    std::uint8_t* record_ = nullptr;
    std::uint32_t recordSize_ = 0;
    std::uint32_t current_ = 0;
    std::uint32_t end_ = 0;
    std::uint32_t recordsPerPage_ = 0;
    ComparatorListPtr keyHolder_;
};
