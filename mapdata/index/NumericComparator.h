#pragma once
// Comparator of a little-endian numeric field: integers by value, floating-point
// values by floating-point comparison (an unordered pair is equal).

#include "mapdata/index/KeyComparator.h"

#include <cstring>

template <typename T> class NumericComparator final : public KeyComparator {
public:
    constexpr NumericComparator() = default;

    int Compare(const KeyField& key, const KeyField& record) const override {
        // A key or record that does not hold the whole field does not constrain it.
        if (key.data == nullptr || record.data == nullptr || key.width < sizeof(T) ||
            record.width < sizeof(T))
            return 0;
        T a;
        T b;
        std::memcpy(&a, key.data, sizeof(T));
        std::memcpy(&b, record.data, sizeof(T));
        if (a < b)
            return -1;
        if (a > b)
            return 1;
        return 0;
    }
};
