#pragma once
// What the GPS receiver fires as its match event: the matched position, every candidate the
// matcher accepted for the newest fix (the best first) and the continuation paths.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/GPSPosition.h"
#include "positioning/MatchCandidateInfo.h"

#include <vector>

struct MatchedData {
    GPSPosition position;
    std::vector<MatchCandidateInfo> candidates;
    std::vector<std::vector<GeoPointF>> paths;
};
