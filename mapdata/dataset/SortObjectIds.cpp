#include "mapdata/dataset/SortObjectIds.h"

#include <algorithm>

void SortObjectIds(std::uint32_t* first, std::uint32_t* last) {
    // The standard stable sort is this merge sort: it takes a temporary buffer and falls
    // back to merging in place when none can be had.
    std::stable_sort(first, last);
}
