#include "positioning/MapDatasetRoads.h"

#include "framework/geo/GeoMath.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <cstdint>
#include <vector>

namespace {

void Fill(std::uint32_t id, std::uint32_t attributes, const GeoPoint* points, std::int32_t count,
          RoadObject& out) {
    out.id = static_cast<std::int32_t>(id);
    out.attributes = attributes;
    out.points.clear();
    out.length = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        out.points.push_back(MicroDegreesToDegrees(points[i]));
        if (i > 0) {
            const GeoPointF& a = out.points[static_cast<size_t>(i) - 1];
            const GeoPointF& b = out.points.back();
            out.length += static_cast<float>(FlatDistance(a, b.x, b.y));
        }
    }
}

} // namespace

void MapDatasetRoads::QueryRoads(const GeoRectF& square, std::vector<RoadObject>& out) {
    if (!dataset_.IsOpen()) {
        return;
    }
    for (RectSelection s = dataset_.SelectRect(DegreesToMicroDegreesRect(square)); s.IsValid();
         s.Advance()) {
        const RidlObject* object = s.CurrentRecord();
        if (object == nullptr || object->entry == nullptr || object->points == nullptr ||
            object->pointCount < 2 || !IsRoadType(object->entry->typeCode) ||
            object->id > static_cast<std::uint32_t>(INT32_MAX)) {
            continue;
        }
        RoadObject road;
        Fill(object->id, object->entry->attributes, object->points, object->pointCount, road);
        out.push_back(std::move(road));
    }
}

bool MapDatasetRoads::GetRoad(std::int32_t id, RoadObject& out) {
    if (id < 0 || !dataset_.IsOpen()) {
        return false;
    }
    const IMapObjectPtr object = dataset_.GetMapObject(static_cast<std::uint32_t>(id));
    if (!object || !IsRoadType(object->GetTypeCode()) || object->GetPointCount() < 2) {
        return false;
    }
    std::vector<GeoPoint> points;
    for (std::int16_t i = 0; i < object->GetPointCount(); ++i) {
        const GeoPoint* p = object->GetPointRef(static_cast<std::uint32_t>(i));
        if (p == nullptr) {
            return false;
        }
        points.push_back(*p);
    }
    Fill(static_cast<std::uint32_t>(id), object->GetAttributeWord(), points.data(),
         static_cast<std::int32_t>(points.size()), out);
    return true;
}
