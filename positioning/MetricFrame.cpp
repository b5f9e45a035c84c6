#include "positioning/MetricFrame.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"
#include "positioning/SegmentRef.h"

GeoRectF MetricFrame::SquareAround(const GeoPointF& centre, int side) {
    const std::int32_t h = side / 2;
    GeoRectF square{0.0f, 0.0f, 0.0f, 0.0f};
    OffsetGeoPoint(centre.x, centre.y, -h, -h, square.x0, square.y0);
    OffsetGeoPoint(centre.x, centre.y, h, h, square.x1, square.y1);
    return square;
}

float MetricFrame::Distance(const GeoPointF& a, const GeoPointF& b) const {
    // A degenerate square (no query yet) would divide by zero: nothing is measured then.
    if (!(square_.x1 > square_.x0) || !(square_.y1 > square_.y0)) {
        return 0.0f;
    }
    return GeoDistanceInPixels(a, b.x, b.y, square_, scale_, scale_);
}

float MetricFrame::DistanceToSegment(const GeoPointF& p, const SegmentRef& segment) const {
    return Distance(ProjectPointOnSegment(p, segment.start, segment.end), p);
}
