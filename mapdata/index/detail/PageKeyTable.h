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
    bool FindPageRange(const ComparatorList& list, const std::uint8_t* key, std::uint32_t length,
                       std::uint32_t& lo, std::uint32_t& hi) const;
    // The same search with `compare` (entry bytes, entry size) -> the key's comparison
    // with the entry, as a ComparatorList answers it.
    template <typename Compare>
    bool FindPageRangeBy(const Compare& compare, std::uint32_t& lo, std::uint32_t& hi) const;

private:
    template <typename Compare> int CompareEntry(const Compare& compare, std::uint32_t i) const {
        return compare(bytes_.data() + std::size_t(i) * entrySize_, entrySize_);
    }

    std::vector<std::uint8_t> bytes_;
    std::uint32_t entrySize_ = 0;
    std::uint32_t entryCount_ = 0;
};

template <typename Compare>
bool PageKeyTable::FindPageRangeBy(const Compare& compare, std::uint32_t& lo,
                                   std::uint32_t& hi) const {
    // The folding comparator's stop answer means the key sorts before the entry.
    auto sortsAfter = [](int c) { return c > 0 && c != kCompareStopScan; };
    if (entryCount_ == 0)
        return false;
    const int first = CompareEntry(compare, 0);
    if (first < 0 || first == kCompareStopScan)
        return false;
    lo = 0;
    hi = entryCount_ - 1;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (sortsAfter(CompareEntry(compare, mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) {
        hi = 0;
        return true;
    }
    if (lo == entryCount_ - 1 && sortsAfter(CompareEntry(compare, lo))) {
        hi = lo;
        return true;
    }
    --lo;
    if (CompareEntry(compare, hi) != 0)
        hi = lo;
    return true;
}
