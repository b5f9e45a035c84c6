#pragma once
// String comparator over a weight table: walks the key until its end or a zero byte;
// a key that ends early equals every record that begins with it.

#include "mapdata/index/KeyComparator.h"
#include "mapdata/index/WeightTables.h"

class CollatingComparator final : public KeyComparator {
public:
    explicit constexpr CollatingComparator(const WeightTable* table) : table_(table) {}

    int Compare(const KeyField& key, const KeyField& record) const override;
    // The same answer without the virtual call, for searches that know the comparator.
    int CompareFields(const KeyField& key, const KeyField& record) const;

private:
    const WeightTable* table_;
};
