#pragma once
// A walk along road segments turned into a polyline from a start point for a distance, with
// the headings at its two ends, and the evenly spaced steps along it that animate the vehicle
// symbol over the coming second.

#include "framework/geo/GeoPointF.h"
#include "positioning/SegmentRef.h"

#include <cstdint>
#include <vector>

class MetricFrame;

class PathGeometry {
public:
    static constexpr std::int32_t kSteps = 10;

    // Builds the polyline of `distance` metres from the start point over the path. False for
    // an empty path, a path shorter than the distance, or two points that do not advance.
    // The headings are whole degrees; across north the smaller one is lifted by 360 so that
    // the turn between them is the short way round.
    bool Build(float distance, const GeoPointF& start, const std::vector<SegmentRef>& path,
               const MetricFrame& frame);

    // The point and heading (0..359) at step k of `steps` along the polyline.
    void PointAt(std::int32_t k, GeoPointF& point, std::int16_t& heading,
                 std::int32_t steps = kSteps) const;

    float Distance() const { return distance_; }
    const std::vector<GeoPointF>& Points() const { return points_; }
    const std::vector<float>& Cumulative() const { return cumulative_; }
    std::int32_t StartHeading() const { return startHeading_; }
    std::int32_t EndHeading() const { return endHeading_; }
    void SetStartHeading(std::int32_t heading) { startHeading_ = heading; }
    std::int32_t Turn() const { return endHeading_ - startHeading_; }
    const SegmentRef& LastSegment() const { return last_; }

private:
    float distance_ = 0.0f;
    std::vector<GeoPointF> points_;
    std::vector<float> cumulative_;
    std::int32_t startHeading_ = 0;
    std::int32_t endHeading_ = 0;
    SegmentRef last_;
};
