#include "mapdata/index/CollatingComparator.h"

int CollatingComparator::Compare(const KeyField& key, const KeyField& record) const
{
    if (key.data == nullptr)
        return 0;
    const WeightTable& weight = *table_;
    for (std::uint32_t i = 0; i < key.width; ++i) {
        std::uint8_t k = key.data[i];
        if (k == 0)
            return 0;
        // A record field ends at its width as at a zero byte.
        std::uint8_t r = (record.data != nullptr && i < record.width) ? record.data[i] : 0;
        if (weight[k] < weight[r])
            return -1;
        if (weight[k] > weight[r])
            return 1;
    }
    return 0;
}
