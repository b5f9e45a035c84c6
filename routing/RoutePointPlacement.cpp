#include "routing/RoutePointPlacement.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"
#include "routing/PolylineMeasures.h"

#include <algorithm>

namespace {

bool Same(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

GeoPointF Middle(const GeoPointF& a, const GeoPointF& b) {
    return GeoPointF{a.x + (b.x - a.x) * 0.5f, a.y + (b.y - a.y) * 0.5f};
}

} // namespace

GeoPointF SnapToShape(const GeoPointF& p, const std::vector<GeoPointF>& shape) {
    if (shape.empty()) {
        return p;
    }
    GeoPointF best = shape[0];
    double bestDistance = FlatDistance(shape[0], p.x, p.y);
    for (std::size_t i = 1; i < shape.size(); ++i) {
        const GeoPointF q = ProjectPointOnSegment(p, shape[i], shape[i - 1]);
        const double d = FlatDistance(q, p.x, p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    const std::size_t n = shape.size();
    if (n >= 2 && Same(best, shape[0])) {
        best = Middle(shape[0], shape[1]);
    }
    if (n >= 2 && Same(best, shape[n - 1])) {
        best = Middle(shape[n - 2], shape[n - 1]);
    }
    return best;
}

RoutePointCandidate PlaceOnShape(const GeoPointF& p, const std::vector<GeoPointF>& shape,
                                 std::uint32_t objectId) {
    RoutePointCandidate candidate;
    candidate.placedPoint = SnapToShape(p, shape);
    candidate.referencePoint = shape.empty() ? p : shape[0];
    candidate.objectId = objectId;
    candidate.distanceAlong = static_cast<float>(DistanceAlong(shape, candidate.placedPoint));
    return candidate;
}

std::size_t MiddleShapePoint(std::size_t pointCount) {
    return pointCount / 2;
}

bool OrientAlongSegment(std::vector<GeoPointF>& shape, const GeoPointF& segmentStart,
                        const GeoPointF& segmentEnd) {
    for (const GeoPointF& point : shape) {
        if (Same(point, segmentStart)) {
            return false;
        }
        if (Same(point, segmentEnd)) {
            std::reverse(shape.begin(), shape.end());
            return true;
        }
    }
    return false;
}
