#include "mapdata/index/detail/PageKeyTable.h"

#include "mapdata/index/KeyComparator.h"

PageKeyTable::PageKeyTable(std::vector<std::uint8_t> bytes, std::uint32_t entrySize,
                           std::uint32_t entryCount)
    : bytes_(std::move(bytes)), entrySize_(entrySize), entryCount_(entryCount) {
    if (std::uint64_t(entrySize_) * entryCount_ > bytes_.size()) {
        Clear();
    }
}

void PageKeyTable::Clear() {
    std::vector<std::uint8_t>().swap(bytes_);
    entrySize_ = 0;
    entryCount_ = 0;
}

bool PageKeyTable::FindPageRange(const ComparatorList& list, const std::uint8_t* key,
                                 std::uint32_t length, std::uint32_t& lo, std::uint32_t& hi) const {
    if (key == nullptr)
        return false;
    return FindPageRangeBy(
        [&](const std::uint8_t* entry, std::uint32_t size) {
            return list.Compare(key, length, entry, size);
        },
        lo, hi);
}
