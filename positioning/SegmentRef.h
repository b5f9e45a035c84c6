#pragma once
// One straight piece of a road object, as the map matcher looks for the vehicle on it, and
// the heading rules that every heading test of the matcher uses.

#include "framework/geo/GeoPointF.h"

#include <cstdint>

class SegmentRef {
public:
    // One-way codes (bits 9-10 of a road object's attribute word).
    static constexpr std::int32_t kBothWays = 0;
    static constexpr std::int32_t kForwardOnly = 1; // only from start to end as digitised
    static constexpr std::int32_t kBothWaysToo = 2;
    static constexpr std::int32_t kBackwardOnly = 3; // only against the digitised direction
    static constexpr std::int32_t kNoRoad = -1;

    SegmentRef() = default;
    SegmentRef(std::int32_t roadId, const GeoPointF& from, const GeoPointF& to,
               std::int32_t oneWayCode)
        : id(roadId), start(from), end(to), oneWay(oneWayCode) {}
    SegmentRef(const SegmentRef&) = default;
    SegmentRef& operator=(const SegmentRef&) = default;
    virtual ~SegmentRef() = default;

    // The one-way code of an attribute word.
    static std::int32_t OneWayCodeOf(std::uint32_t attributes) {
        return static_cast<std::int32_t>((attributes >> 9) & 3u);
    }

    // The same piece the other way: end points swapped, codes 1 and 3 swapped.
    SegmentRef Reversed() const;

    // Flat bearing from start to end truncated to whole degrees. Normalised, the heading is
    // folded onto the eastward half (north 360, south 180) unless a code 3 restriction that
    // is not ignored turns it round to the allowed direction.
    std::int16_t Heading(bool normalise, bool ignoreOneWay) const;

    // Same road id and the same two end points in the same order (the code is not compared).
    bool operator==(const SegmentRef& other) const;

    std::int32_t id = kNoRoad;
    GeoPointF start{0.0f, 0.0f};
    GeoPointF end{0.0f, 0.0f};
    std::int32_t oneWay = kBothWays;
};

// The angle between two headings in degrees, 0..180.
int HeadingDifference(int a, int b);

// Exact equality of two points.
inline bool SamePoint(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}
