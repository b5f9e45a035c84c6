#pragma once
// The byte walk of the string comparators: a key field against a record field through a
// weight table. The key ends at its width or at a zero byte (a key that ends early equals
// every record that begins with it); a record field ends at its width as at a zero byte.

#include "mapdata/index/KeyComparator.h"
#include "mapdata/index/WeightTables.h"

#include <cstdint>

// Compares from byte `from` on (the bytes before it are known to weigh the same); answers
// -1, 0 or 1, and in `at` the byte where the weights differ.
inline int WeightedCompare(const WeightTable& weight, const KeyField& key, const KeyField& record,
                           std::uint32_t from, std::uint32_t& at) {
    for (std::uint32_t i = from; i < key.width; ++i) {
        const std::uint8_t k = key.data[i];
        if (k == 0)
            return 0;
        const std::uint8_t r = (record.data != nullptr && i < record.width) ? record.data[i] : 0;
        if (weight[k] != weight[r]) {
            at = i;
            return weight[k] < weight[r] ? -1 : 1;
        }
    }
    return 0;
}
