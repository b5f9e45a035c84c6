#include "mapdata/index/FoldingComparator.h"

int FoldingComparator::Compare(const KeyField& key, const KeyField& record) const
{
    if (key.data == nullptr)
        return 0;
    const WeightTable& weight = *table_;
    for (std::uint32_t i = 0; i < key.width; ++i) {
        std::uint8_t k = key.data[i];
        if (k == 0)
            return 0;
        std::uint8_t r = (record.data != nullptr && i < record.width) ? record.data[i] : 0;
        if (weight[k] < weight[r])
            return i == 0 ? kCompareStopScan : -1;
        if (weight[k] > weight[r])
            return 1;
    }
    return 0;
}
