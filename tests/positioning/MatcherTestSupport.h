#pragma once
// Points laid out in metres around a base point, and the metric frame of a 200 m query
// square there, as the matcher tests use them.

#include "framework/geo/GeoMath.h"
#include "positioning/MetricFrame.h"

namespace matchertest {

inline constexpr GeoPointF kBase{13.40f, 52.52f};

// The point dx metres east and dy metres north of the base.
inline GeoPointF At(int dx, int dy, GeoPointF base = kBase) {
    GeoPointF p{0.0f, 0.0f};
    OffsetGeoPoint(base.x, base.y, dx, dy, p.x, p.y);
    return p;
}

inline MetricFrame FrameAround(GeoPointF centre = kBase, int side = 200) {
    MetricFrame frame;
    frame.SetScale(static_cast<float>(side));
    frame.SetSquare(MetricFrame::SquareAround(centre, side));
    return frame;
}

} // namespace matchertest
