#include "mapdata/database/EAreaTree.h"

#include "mapdata/database/AreaIndexFormat.h"

#include <unordered_set>

std::uint32_t EAreaTree::FindAncestor(std::uint32_t offset, std::int32_t level) const {
    using namespace AreaIndexFormat;
    std::unordered_set<std::uint32_t> visited;
    AreaRecord record;
    std::uint32_t at = offset;
    while (visited.insert(at).second && ReadRecord(at, record)) {
        if (record.kind < kGroupKind && record.kind > level)
            return kNoArea;
        if (record.kind == level)
            return ERef(at);
        at = record.parent;
    }
    return kNoAreaToo;
}
