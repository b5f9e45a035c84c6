#pragma once
// A start, via or target point of a route calculation, placed on the road network: its
// candidate positions and how it was made. Complete when made; callers only ever change a
// candidate's via radius.

#include "navlib/records/RoutePointCandidate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RoutePoint {
public:
    enum Kind : std::uint32_t {
        kNothingPlaced = 0,
        kOnObject = 1,          // on the given object's shape
        kNearestRoad = 2,       // on the nearest road to the given point
        kGpsPosition = 3,       // on the matched segment of a GPS position
        kSinglePointObject = 4, // the object has one shape point: on the road nearest to it
        kAddress = 5,           // an address without house number
        kHouseNumber = 6,       // an address with a house number
    };

    RoutePoint() = default;
    RoutePoint(std::uint32_t kind, std::vector<RoutePointCandidate> candidates)
        : kind_(kind), candidates_(std::move(candidates)) {}

    std::uint32_t GetKind() const { return kind_; }
    // The only candidate's values; -1, (0, 0) and 0 unless there is exactly one.
    std::uint32_t GetObjectId() const;
    GeoPointF GetPosition() const;
    std::uint32_t GetViaRadius() const;
    RoutePointCandidate* CandidatesBegin() { return candidates_.data(); }
    RoutePointCandidate* CandidatesEnd() { return candidates_.data() + candidates_.size(); }
    const RoutePointCandidate* CandidatesBegin() const { return candidates_.data(); }
    const RoutePointCandidate* CandidatesEnd() const {
        return candidates_.data() + candidates_.size();
    }
    std::size_t GetCandidateCount() const { return candidates_.size(); }

private:
    std::uint32_t kind_ = kNothingPlaced;
    std::vector<RoutePointCandidate> candidates_;
};
