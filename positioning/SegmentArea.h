#pragma once
// A list of road segments with the operations that fill, rank and search it. The map matcher
// fills one from the road objects around each fix and one from the active route.

#include "positioning/SegmentRef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MetricFrame;
struct RoadObject;

struct RankedSegment {
    SegmentRef segment;
    float distance = 0.0f; // whole metres to the ranked point
};

class SegmentArea {
public:
    static constexpr std::int32_t kNoLimit = -1;

    explicit SegmentArea(const MetricFrame& frame) : frame_(frame) {}

    const std::vector<SegmentRef>& Segments() const { return segments_; }
    std::vector<SegmentRef>& Segments() { return segments_; }
    void Clear();

    // The last segment of the active route (route area); id -1 without a route. Clearing the
    // segments keeps it.
    const SegmentRef& Destination() const { return destination_; }
    void SetDestination(const SegmentRef& destination) { destination_ = destination; }
    bool HasRoute() const { return destination_.id != SegmentRef::kNoRoad; }

    // Appends the segments of a road object, walked backward with `reverse` (codes 1 and 3
    // swapped). With a start segment, adding begins at the step that leaves its start point;
    // with a length limit, the walk stops after the step at which the running length (whole
    // metres per step, counted from the first step) exceeds it. Every added segment also goes
    // to `out` when given. Returns the running length.
    std::int32_t AddRoadSegments(const RoadObject& road, bool reverse, std::int32_t limit,
                                 const SegmentRef* start, std::vector<SegmentRef>* out);

    // Ranks the segments by their distance from the point, nearest first; ranking the same
    // point again keeps the ranking. Equal distances keep the area order.
    void Rank(const GeoPointF& point);
    // The i-th nearest segment of the ranking for the point; false past the last.
    bool Nearest(const GeoPointF& point, size_t i, RankedSegment& out);
    // Whether the last Rank recomputed the ranking (for callers that cache around it).
    std::uint32_t RankingsComputed() const { return rankingsComputed_; }

    // Every segment that starts or ends at the point, in area order.
    bool SegmentsAt(const GeoPointF& point, std::vector<SegmentRef>& out) const;

    // The segment of this list (the route) that continues a candidate: within the run of the
    // candidate's road id, one sharing an end point with it whose raw heading is within 2
    // degrees; the nearest of them to the candidate.
    bool FindRouteSegment(const SegmentRef& candidate, SegmentRef& out) const;

private:
    const MetricFrame& frame_;
    std::vector<SegmentRef> segments_;
    SegmentRef destination_;
    bool ranked_ = false;
    GeoPointF rankedPoint_{0.0f, 0.0f};
    std::vector<RankedSegment> ranking_;
    std::uint32_t rankingsComputed_ = 0;
};
