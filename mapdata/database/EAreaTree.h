#pragma once
// The E tree of the area index ("EAreaI.tre").

#include "mapdata/database/AreaTree.h"

#include <cstdint>

class EAreaTree : public AreaTree {
public:
    EAreaTree() : AreaTree(AreaTreeLayout::E) {}

    // The reference of the first record of the level on the walk up from the offset:
    // -1 once the walk meets an ordinary kind above the level, 0xFFFFFFFE when the walk
    // ends without reaching the level (a parent that names no record, or a cycle).
    std::uint32_t FindAncestor(std::uint32_t offset, std::int32_t level) const;
};
