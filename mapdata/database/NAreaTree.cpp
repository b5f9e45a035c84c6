#include "mapdata/database/NAreaTree.h"

#include "mapdata/database/AreaIndexFormat.h"

#include <unordered_set>

namespace {

// Kinds at which the walk in the N tree stops and that are only found through the E tree.
bool IsETreeLevel(std::int32_t kind) {
    using namespace AreaIndexFormat;
    return kind == kStateKind || kind == kCountryKind || kind == kLevel3Kind;
}

} // namespace

std::uint32_t NAreaTree::FindAncestor(std::uint32_t offset, std::int32_t level, bool exact) const {
    using namespace AreaIndexFormat;
    AreaRecord record;
    if (!IsETreeLevel(level)) {
        std::unordered_set<std::uint32_t> visited;
        std::uint32_t at = offset;
        while (at != 0 && visited.insert(at).second && ReadRecord(at, record)) {
            if (IsETreeLevel(record.kind))
                break;
            if (record.kind == level)
                return record.kind == 1 || record.kind == 2 ? ERef(record.eLink) : NRef(at);
            at = record.parent;
        }
        if (level == kGroupKind || exact)
            return kNoArea;
    }

    // The first E link on the way up the N parents.
    std::unordered_set<std::uint32_t> visited;
    std::uint32_t eLink = 0;
    std::uint32_t at = offset;
    while (at != 0 && at != kNoArea && visited.insert(at).second && ReadRecord(at, record)) {
        if (record.eLink != 0) {
            eLink = record.eLink;
            break;
        }
        at = record.parent;
    }
    if (eLink == 0)
        return kNoArea;
    return eTree_.FindAncestor(eLink, level);
}
