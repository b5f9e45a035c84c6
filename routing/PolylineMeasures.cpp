#include "routing/PolylineMeasures.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"

namespace {

double Distance(const GeoPointF& a, const GeoPointF& b) {
    return SphericalDistance(a.x, a.y, b.x, b.y);
}

double Length(const std::vector<GeoPointF>& shape, std::size_t from, std::size_t to) {
    double length = 0.0;
    for (std::size_t i = from + 1; i <= to && i < shape.size(); ++i) {
        length += Distance(shape[i - 1], shape[i]);
    }
    return length;
}

} // namespace

std::size_t NearestSegment(const std::vector<GeoPointF>& shape, const GeoPointF& q) {
    if (shape.size() < 2) {
        return 0;
    }
    float best = SquaredDistance(q, shape[0]);
    std::size_t nearest = 1;
    for (std::size_t i = 1; i < shape.size(); ++i) {
        const float d = SquaredDistance(ProjectPointOnSegment(q, shape[i - 1], shape[i]), q);
        if (d <= best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

double RemainingLength(const std::vector<GeoPointF>& shape, const GeoPointF& q) {
    const std::size_t i = NearestSegment(shape, q);
    if (i == 0) {
        return 0.0;
    }
    const GeoPointF p = ProjectPointOnSegment(q, shape[i - 1], shape[i]);
    return Distance(p, shape[i]) + Length(shape, i, shape.size() - 1);
}

double DistanceAlong(const std::vector<GeoPointF>& shape, const GeoPointF& q) {
    const std::size_t i = NearestSegment(shape, q);
    if (i == 0) {
        return 0.0;
    }
    const GeoPointF p = ProjectPointOnSegment(q, shape[i - 1], shape[i]);
    return Distance(shape[i - 1], p) + Length(shape, 0, i - 1);
}

void CutStart(std::vector<GeoPointF>& shape, const GeoPointF& q) {
    const std::size_t i = NearestSegment(shape, q);
    if (i == 0) {
        return;
    }
    shape.erase(shape.begin(), shape.begin() + static_cast<std::ptrdiff_t>(i - 1));
    shape[0] = q;
}

void CutEnd(std::vector<GeoPointF>& shape, const GeoPointF& q) {
    const std::size_t i = NearestSegment(shape, q);
    if (i == 0) {
        return;
    }
    shape[i] = q;
    shape.resize(i + 1);
}

double DistanceToPolyline(const std::vector<GeoPointF>& shape, const GeoPointF& q) {
    if (shape.empty()) {
        return 0.0;
    }
    double best = Distance(q, shape[0]);
    for (std::size_t i = 1; i < shape.size(); ++i) {
        const double d = Distance(q, ProjectPointOnSegment(q, shape[i - 1], shape[i]));
        if (d < best) {
            best = d;
        }
    }
    return best;
}
