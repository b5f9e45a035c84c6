#include "addressindex/RouteCorridor.h"

#include "framework/geo/GeoMath.h"

#include <algorithm>

std::vector<GeoPointF> GatherRoutePoints(const std::vector<std::vector<GeoPointF>>& shapes) {
    std::vector<GeoPointF> points;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::vector<GeoPointF>& shape = shapes[i];
        const std::size_t from = i == 0 || shape.empty() ? 0 : 1;
        points.insert(points.end(), shape.begin() + static_cast<std::ptrdiff_t>(from), shape.end());
    }
    return points;
}

std::vector<GeoPointF> GatherRoutePoints(IRoute& route) {
    std::vector<GeoPointF> points;
    RouteSegmentIteratorPtr it;
    route.GetSegmentIterator(it);
    if (it.get() == nullptr) {
        return points;
    }
    std::vector<GeoPointF> shape;
    for (bool first = true; it->IsValid(); it->Next()) {
        shape.clear();
        it->GetShapePoints(shape);
        const std::size_t from = first || shape.empty() ? 0 : 1;
        points.insert(points.end(), shape.begin() + static_cast<std::ptrdiff_t>(from), shape.end());
        first = false;
    }
    return points;
}

bool CorridorRectangle(const std::vector<GeoPointF>& points, std::int32_t width, GeoRectF& out) {
    out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    if (points.empty()) {
        return false;
    }
    GeoRectF box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const GeoPointF& p : points) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    OffsetGeoPoint(box.x0, box.y0, -width, -width, out.x0, out.y0);
    OffsetGeoPoint(box.x1, box.y1, width, width, out.x1, out.y1);
    out.Normalize(); // a negative width would turn the corners over
    return true;
}
