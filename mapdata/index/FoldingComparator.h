#pragma once
// String comparator over a weight table that also tells a scan when to stop: when the
// first characters already differ and the key's sorts first, it answers
// kCompareStopScan instead of -1.

#include "mapdata/index/KeyComparator.h"
#include "mapdata/index/WeightTables.h"

class FoldingComparator final : public KeyComparator {
public:
    explicit constexpr FoldingComparator(const WeightTable* table) : table_(table) {}

    int Compare(const KeyField& key, const KeyField& record) const override;

private:
    const WeightTable* table_;
};
