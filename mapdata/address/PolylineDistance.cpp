#include "mapdata/address/PolylineDistance.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"

#include <algorithm>
#include <limits>

namespace {

double Distance(const GeoPointF& a, const GeoPointF& b) {
    return SphericalDistance(a.x, a.y, b.x, b.y);
}

} // namespace

double PointToPolylineDistance(const GeoPointF& point, const std::vector<GeoPointF>& polyline) {
    if (polyline.empty()) {
        return std::numeric_limits<double>::max();
    }
    double d = Distance(point, polyline[0]);
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const GeoPointF q = ProjectPointOnSegment(point, polyline[i - 1], polyline[i]);
        d = std::min(d, Distance(point, q));
    }
    return d;
}

double DistanceToPolyline(const GeoPointF& point, const std::vector<GeoPointF>& polyline) {
    return PointToPolylineDistance(point, polyline);
}
