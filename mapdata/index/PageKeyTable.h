#pragma once
// The in-memory table of the first key of every data page of an index file, and the
// search for the pages that may hold a key. Entry i holds the leading key fields of the
// first record of data page i + 1.

#include "mapdata/index/ComparatorList.h"

#include <cstdint>
#include <vector>

class PageKeyTable {
public:
    PageKeyTable() = default;
    PageKeyTable(std::vector<std::uint8_t> bytes, std::uint32_t entrySize,
                 std::uint32_t entryCount);

    bool IsEmpty() const { return entryCount_ == 0; }
    std::uint32_t EntryCount() const { return entryCount_; }
    std::uint32_t EntrySize() const { return entrySize_; }
    void Clear();

    // The range [lo, hi] of 0-based page indexes in which records equal to the key can
    // lie; false when the table is empty or the key sorts before the first page. Equal
    // records may end the page before the first entry not below the key. The folding
    // comparator's stop answer counts as "before", as in the index-file searches.
    bool FindPageRange(const ComparatorList& list, const std::uint8_t* key,
                       std::uint32_t length, std::uint32_t& lo, std::uint32_t& hi) const;

private:
    int CompareEntry(const ComparatorList& list, const std::uint8_t* key, std::uint32_t length,
                     std::uint32_t i) const;

    std::vector<std::uint8_t> bytes_;
    std::uint32_t entrySize_ = 0;
    std::uint32_t entryCount_ = 0;
};
