#pragma once
// Walks the records of a variable-length index file that equal a search key: the page
// of the current record, where in the page it starts, its bytes, the comparator list
// it was found with and a counted copy of the key. Copies share the page and the key.
// The end iterator has no current record.

#include "mapdata/cache/DataPageRef.h"
#include "mapdata/index/ComparatorList.h"
#include "mapdata/index/KeyIterator.h"

#include <cstdint>

class VarKeyIterator {
public:
    // The end iterator.
    VarKeyIterator() = default;
    // Stands on the record at `position` of the loaded page; the caller has checked
    // that the record lies inside the page.
    VarKeyIterator(const DataPageRef& page, std::uint32_t position, const ComparatorListPtr& list,
                   const SearchKeyPtr& key);

    bool IsValid() const { return record_ != nullptr; }
    // Moves to the next record (on the next non-empty page when this page has no more);
    // ends at the end of the data pages or at a record unequal to the key.
    void Next();
    void Reset();

    // The current record's bytes (after its length) and their number.
    const std::uint8_t* Record() const { return record_; }
    std::uint32_t RecordLength() const { return length_; }
    std::uint32_t PageNumber() const { return page_.PageNumber(); }
    std::uint32_t Position() const { return position_; }

    // The record at `position` of a page of `pageSize` bytes: false when no length fits
    // there, the length is 0 (the page's records end) or the record would run past the
    // page end.
    static bool RecordAt(const std::uint8_t* page, std::uint32_t pageSize, std::uint32_t position,
                         std::uint32_t& length);

private:
    void Take(std::uint32_t position, std::uint32_t length);

    DataPageRef page_;
    std::uint32_t position_ = 0;
    const std::uint8_t* record_ = nullptr;
    std::uint32_t length_ = 0;
    ComparatorListPtr list_;
    SearchKeyPtr key_;
};
