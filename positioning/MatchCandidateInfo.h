#pragma once
// The part of a match candidate that the GPS module copies out for its clients: where the
// candidate lies, on which segment, how it scored.

#include "framework/geo/GeoPointF.h"
#include "positioning/MatchCandidate.h"

#include <cstdint>

struct MatchCandidateInfo {
    MatchCandidateInfo() = default;
    explicit MatchCandidateInfo(const MatchCandidate& c)
        : matchedPoint(c.matchedPoint), segmentStart(c.segmentStart), segmentEnd(c.segmentEnd),
          segmentId(c.segmentId), segmentIdB(c.segmentIdB), heading(c.heading), speed(c.speed),
          snapped(c.snapped), distance(c.distance), onRoute(c.onRoute), score(c.score),
          extraValue(c.extraValue) {}
    virtual ~MatchCandidateInfo() = default;
    MatchCandidateInfo(const MatchCandidateInfo&) = default;
    MatchCandidateInfo& operator=(const MatchCandidateInfo&) = default;

    GeoPointF matchedPoint{0.0f, 0.0f};
    GeoPointF segmentStart{0.0f, 0.0f};
    GeoPointF segmentEnd{0.0f, 0.0f};
    std::int32_t segmentId = -1;
    std::int32_t segmentIdB = -1;
    std::int16_t heading = 0;
    std::int16_t speed = 0;
    std::uint8_t snapped = 0;
    float distance = -1.0f;
    std::uint8_t onRoute = 0;
    float score = 0.0f;
    std::int32_t extraValue = 0;
};
