#include "mapdata/index/FoldingComparator.h"

#include "mapdata/index/detail/WeightedCompare.h"

int FoldingComparator::Compare(const KeyField& key, const KeyField& record) const {
    if (key.data == nullptr)
        return 0;
    std::uint32_t at = 0;
    const int c = WeightedCompare(*table_, key, record, 0, at);
    // The key sorts before the record at the first character already: a scan can stop.
    return c < 0 && at == 0 ? kCompareStopScan : c;
}
