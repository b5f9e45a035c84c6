#include "mapdata/index/CollatingComparator.h"

#include "mapdata/index/detail/WeightedCompare.h"

#include <cstring>

namespace {

// Whether any of the eight bytes of the word is zero.
bool HasZeroByte(std::uint64_t word) {
    return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
}

} // namespace

int CollatingComparator::Compare(const KeyField& key, const KeyField& record) const {
    return CompareFields(key, record);
}

int CollatingComparator::CompareFields(const KeyField& key, const KeyField& record) const {
    if (key.data == nullptr)
        return 0;
    const WeightTable& weight = *table_;
    std::uint32_t i = 0;
    // Equal bytes weigh the same, so a run of equal bytes without a terminator decides
    // nothing: it is passed over eight bytes at a time.
    if (record.data != nullptr) {
        std::uint32_t common = key.width < record.width ? key.width : record.width;
        while (i + 8 <= common) {
            std::uint64_t k;
            std::uint64_t r;
            std::memcpy(&k, key.data + i, 8);
            std::memcpy(&r, record.data + i, 8);
            if (k != r || HasZeroByte(k))
                break;
            i += 8;
        }
    }
    std::uint32_t at = 0;
    return WeightedCompare(weight, key, record, i, at);
}
