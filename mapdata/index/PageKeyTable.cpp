#include "mapdata/index/PageKeyTable.h"

#include "mapdata/index/KeyComparator.h"

namespace {

bool SortsAfter(int c)
{
    return c > 0 && c != kCompareStopScan;
}

} // namespace

PageKeyTable::PageKeyTable(std::vector<std::uint8_t> bytes, std::uint32_t entrySize,
                           std::uint32_t entryCount)
    : bytes_(std::move(bytes)), entrySize_(entrySize), entryCount_(entryCount)
{
    if (std::uint64_t(entrySize_) * entryCount_ > bytes_.size()) {
        Clear();
    }
}

void PageKeyTable::Clear()
{
    std::vector<std::uint8_t>().swap(bytes_);
    entrySize_ = 0;
    entryCount_ = 0;
}

int PageKeyTable::CompareEntry(const ComparatorList& list, const std::uint8_t* key,
                               std::uint32_t length, std::uint32_t i) const
{
    return list.Compare(key, length, bytes_.data() + std::size_t(i) * entrySize_, entrySize_);
}

bool PageKeyTable::FindPageRange(const ComparatorList& list, const std::uint8_t* key,
                                 std::uint32_t length, std::uint32_t& lo,
                                 std::uint32_t& hi) const
{
    if (entryCount_ == 0 || key == nullptr) {
        return false;
    }
    const int first = CompareEntry(list, key, length, 0);
    if (first < 0 || first == kCompareStopScan) {
        return false;
    }
    lo = 0;
    hi = entryCount_ - 1;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (SortsAfter(CompareEntry(list, key, length, mid))) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == 0) {
        hi = 0;
        return true;
    }
    if (lo == entryCount_ - 1 && SortsAfter(CompareEntry(list, key, length, lo))) {
        hi = lo;
        return true;
    }
    --lo;
    if (CompareEntry(list, key, length, hi) != 0) {
        hi = lo;
    }
    return true;
}
