#pragma once
// A fix with the candidates the matcher accepted for it, the best one first once the position
// is matched. A position without candidates carries no matched data.

#include "navlib/records/GPSFix.h"
#include "positioning/MatchCandidate.h"

#include <cstdint>
#include <vector>

struct MatchPosition {
    GPSFix fix;
    std::vector<MatchCandidate> candidates;
    std::uint8_t matched = 0;

    bool HasCandidates() const { return !candidates.empty(); }
    const MatchCandidate& Best() const { return candidates.front(); }
    MatchCandidate& Best() { return candidates.front(); }
    bool IsDeadReckoned() const { return fix.positionValid == GPSFix::kDeadReckoned; }
    GeoPointF FixPoint() const { return GeoPointF{fix.longitude, fix.latitude}; }
};
