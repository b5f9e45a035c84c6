#pragma once
// The N tree of the area index ("NAreaI.tre"). Its level walks go on in the E tree
// through the E links of its records.

#include "mapdata/database/AreaTree.h"
#include "mapdata/database/EAreaTree.h"

#include <cstdint>

class NAreaTree : public AreaTree {
public:
    explicit NAreaTree(const EAreaTree& eTree) : AreaTree(AreaTreeLayout::N), eTree_(eTree) {}

    // The reference of the area of the level that the N record at the offset belongs to;
    // -1 when there is none. Levels other than 8, 10 and 3 are first looked for in the N
    // tree (kinds 1 and 2 answer their E link); with `exact`, or for level 20, the search
    // ends there. Otherwise the walk continues from the first E link up the N parents.
    std::uint32_t FindAncestor(std::uint32_t offset, std::int32_t level, bool exact) const;

private:
    const EAreaTree& eTree_;
};
