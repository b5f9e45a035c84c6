#pragma once
// Walks ahead of each matched position along the route or the road network for the distance
// the vehicle covers in the next second, and hands out ten evenly spaced positions with
// headings so that the map can move the vehicle symbol smoothly between fixes.

#include "framework/geo/GeoPointF.h"
#include "positioning/MatchPosition.h"
#include "positioning/SegmentRef.h"

#include <cstdint>
#include <vector>

class MetricFrame;
class SegmentArea;

class MotionInterpolator {
public:
    static constexpr int kSteps = MatchCandidate::kInterpolatedPoints;

    MotionInterpolator(SegmentArea& mapArea, SegmentArea& routeArea, const MetricFrame& frame);

    // The metres covered in one second at the speed extrapolated by half the last change
    // (the halving truncates toward zero).
    static float DistanceAhead(std::int32_t speed, std::int32_t previousSpeed);

    // Fills the ten points and headings for the position's best candidate (nothing without
    // candidates).
    void Run(const MatchPosition& position, bool ignoreOneWay);

    // Walks the route from the segment and point for the distance; the U-turn flag reports
    // the route turning back on the same road. True when the distance was covered.
    bool RouteWalk(const SegmentRef& from, const GeoPointF& point, float distance,
                   std::vector<SegmentRef>& path, bool& uTurn) const;
    // Walks the road network from the segment and point, always onto the connected segment
    // closest to the heading, for the distance. A segment is never walked twice, so a loop
    // of short segments cannot keep the walk going.
    bool MapWalk(const SegmentRef& from, const GeoPointF& point, int heading, float distance,
                 bool ignoreOneWay, std::vector<SegmentRef>& path) const;

    const GeoPointF* Points() const { return points_; }
    const std::int16_t* Headings() const { return headings_; }
    bool HasOutput() const { return hasOutput_ != 0; }

private:
    void FillWithoutMotion(const MatchCandidate& best);

    SegmentArea& mapArea_;
    SegmentArea& routeArea_;
    const MetricFrame& frame_;
    std::vector<SegmentRef> walk_;
    SegmentRef current_;
    GeoPointF currentPoint_{0.0f, 0.0f};
    float distanceAhead_ = 0.0f;
    GeoPointF lastPoint_{0.0f, 0.0f};
    std::int16_t lastHeading_ = 0;
    std::uint8_t hasOutput_ = 0;
    GeoPointF previousPoint_{0.0f, 0.0f};
    std::int32_t previousSpeed_ = -1;
    std::int32_t previousEndHeading_ = -1;
    GeoPointF points_[kSteps] = {};
    std::int16_t headings_[kSteps] = {};
};
