#pragma once
// The segment area the map matcher fills for every fix from the road objects around it, with
// the continuation paths over the routing graph joined in.

#include "positioning/SegmentArea.h"

#include <cstdint>

class MetricFrame;
class PathContinuation;
class RoadObjectSource;
struct MatchPosition;

class MapSegmentArea : public SegmentArea {
public:
    // The road source may be null: the area then stays empty.
    MapSegmentArea(MetricFrame& frame, RoadObjectSource* roads, PathContinuation& paths)
        : SegmentArea(frame), frame_(frame), roads_(roads), paths_(paths) {}

    // Gathers the segments of the road objects in the square of side `side` metres around the
    // position's fix (which becomes the metric frame's square), then keeps or rebuilds the
    // continuation paths. False when the area holds no segment.
    bool Gather(const SegmentRef& previous, const GeoPointF& previousPoint, std::int32_t side,
                const MatchPosition& position, bool ignoreOneWay, bool satelliteFix);

private:
    MetricFrame& frame_;
    RoadObjectSource* roads_;
    PathContinuation& paths_;
};
