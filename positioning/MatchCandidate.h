#pragma once
// One candidate position of a fix: a point on a road segment, or the raw fix itself. The
// leading fields are what the GPS module copies out for its clients.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/GPSFix.h"
#include "positioning/SegmentRef.h"

#include <cstdint>

class MatchCandidate {
public:
    static constexpr int kInterpolatedPoints = 10;
    // Extra value of the raw position reported when no candidate remains.
    static constexpr std::int32_t kFallbackExtra = 100;

    // The raw position of a fix: the fix point, no segment, the GPS course and speed.
    static MatchCandidate RawPosition(const GPSFix& fix);

    GeoPointF matchedPoint{0.0f, 0.0f};
    GeoPointF segmentStart{0.0f, 0.0f};
    GeoPointF segmentEnd{0.0f, 0.0f};
    std::int32_t segmentId = -1;
    std::int32_t segmentIdB = -1;
    std::int16_t heading = 0; // degrees
    std::int16_t speed = 0;   // km/h
    std::uint8_t snapped = 1;
    float distance = -1.0f; // metres from the fix; -1 when not measured
    std::uint8_t onRoute = 0;
    float score = 0.0f;
    std::int32_t extraValue = 0;
    SegmentRef segment;
    GeoPointF points[kInterpolatedPoints] = {};
    std::int16_t headings[kInterpolatedPoints] = {};
};
