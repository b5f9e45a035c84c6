#include "routing/RoutePointFactory.h"

#include "mapdata/address/AddressPosition.h"

#include "routing/PolylineMeasures.h"
#include "routing/RoutePointPlacement.h"

#include <cfloat>
#include <new>
#include <vector>

namespace {

RoutePointPtr MakePoint(std::uint32_t kind, std::vector<RoutePointCandidate> candidates) {
    return RoutePointPtr(new (std::nothrow) RoutePoint(kind, std::move(candidates)));
}

} // namespace

std::uint32_t RoutePointFactory::NearestRoad(const GeoPointF& p) const {
    if (p.x == 0.0f || p.y == 0.0f || !map_) {
        return kNoObject;
    }
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    if (!map_->GetMapBounds(bounds)) {
        return kNoObject;
    }
    bounds.Normalize();
    if (p.x < bounds.x0 || p.x > bounds.x1 || p.y < bounds.y0 || p.y > bounds.y1) {
        return kNoObject;
    }
    static constexpr float kHalfSizes[] = {0.005f, 0.05f, 0.5f, 1.0f};
    std::vector<std::uint32_t> roads;
    std::vector<GeoPointF> shape;
    for (const float half : kHalfSizes) {
        GeoRectF square{p.x - half, p.y - half, p.x + half, p.y + half};
        square.Normalize();
        roads.clear();
        map_->GetRoadsInRect(square, roads);
        std::uint32_t best = kNoObject;
        double bestDistance = FLT_MAX;
        for (const std::uint32_t id : roads) {
            if (id == kNoObject || !map_->GetShapePoints(id, shape)) {
                continue;
            }
            const double d = DistanceToPolyline(shape, p);
            if (d < bestDistance) {
                bestDistance = d;
                best = id;
            }
        }
        if (best != kNoObject) {
            return best;
        }
    }
    return kNoObject;
}

RoutePointCandidate RoutePointFactory::PlaceOnNearestRoad(const GeoPointF& p) const {
    const std::uint32_t road = NearestRoad(p);
    std::vector<GeoPointF> shape;
    if (road != kNoObject && map_->GetShapePoints(road, shape)) {
        return PlaceOnShape(p, shape, road);
    }
    return RoutePointCandidate{p, p, road, 0.0f, 0};
}

RoutePointCandidate RoutePointFactory::PlaceOnObject(const GeoPointF& p, std::uint32_t id,
                                                     std::uint32_t& kind) const {
    std::vector<GeoPointF> shape;
    const std::uint32_t objectId = id != kNoObject && map_ ? map_->RoadAt(id, p) : id;
    if (objectId != kNoObject && map_ && map_->GetShapePoints(objectId, shape)) {
        if (shape.size() > 1) {
            kind = RoutePoint::kOnObject;
            return PlaceOnShape(p, shape, objectId);
        }
        kind = RoutePoint::kSinglePointObject;
        return PlaceOnNearestRoad(shape.front());
    }
    kind = RoutePoint::kNearestRoad;
    return PlaceOnNearestRoad(p);
}

RoutePointPtr RoutePointFactory::At(const GeoPointF& point, std::uint32_t objectId) const {
    std::uint32_t kind = RoutePoint::kNothingPlaced;
    const RoutePointCandidate candidate = PlaceOnObject(point, objectId, kind);
    return MakePoint(kind, {candidate});
}

RoutePointPtr RoutePointFactory::FromAddress(ISearchResultList* result,
                                             std::uint32_t houseNumber) const {
    std::vector<AddressPositionPtr> locations;
    if (result != nullptr) {
        result->GetHouseNumberLocations(locations, HouseNumber{houseNumber, 0});
    }
    if (locations.empty() || !locations.front()) {
        return MakePoint(RoutePoint::kNothingPlaced, {});
    }
    const AddressPosition& first = *locations.front();
    std::uint32_t kind = RoutePoint::kNothingPlaced;
    const RoutePointCandidate candidate =
        PlaceOnObject(first.GetPosition(), first.GetObjectId(), kind);
    if (kind == RoutePoint::kOnObject) {
        kind = houseNumber != 0 ? RoutePoint::kHouseNumber : RoutePoint::kAddress;
    }
    return MakePoint(kind, {candidate});
}

RoutePointPtr RoutePointFactory::OnObject(std::uint32_t objectId) const {
    std::vector<GeoPointF> shape;
    if (objectId == kNoObject || !map_ || !map_->GetShapePoints(objectId, shape)) {
        return MakePoint(RoutePoint::kNothingPlaced, {});
    }
    std::uint32_t kind = RoutePoint::kNothingPlaced;
    const RoutePointCandidate candidate =
        PlaceOnObject(shape[MiddleShapePoint(shape.size())], objectId, kind);
    return MakePoint(kind, {candidate});
}

RoutePointPtr RoutePointFactory::FromObjects(ObjectIdIterator& objects) const {
    std::vector<RoutePointCandidate> candidates;
    std::uint32_t kind = RoutePoint::kNothingPlaced;
    std::vector<GeoPointF> shape;
    for (; objects.IsValid(); objects.Next()) {
        const std::uint32_t id = objects.GetCurrent();
        if (!map_ || !map_->GetShapePoints(id, shape)) {
            continue;
        }
        candidates.push_back(PlaceOnObject(shape[MiddleShapePoint(shape.size())], id, kind));
    }
    return MakePoint(kind, std::move(candidates));
}

RoutePointPtr RoutePointFactory::FromGpsPosition(const GPSPosition& position) const {
    const bool fixUsable = position.fix.longitude != 0.0f && position.fix.latitude != 0.0f;
    const GeoPointF base =
        fixUsable ? GeoPointF{position.fix.longitude, position.fix.latitude} : position.matchedA;
    std::uint32_t segment = static_cast<std::uint32_t>(position.elementId);
    if (segment != kNoObject && map_) {
        segment = map_->RoadAt(segment, position.matchedA);
    }
    std::vector<GeoPointF> shape;
    if (segment != kNoObject && fixUsable && map_ && map_->GetShapePoints(segment, shape)) {
        OrientAlongSegment(shape, position.matchedB, position.matchedC);
        const RoutePointCandidate candidate{
            position.matchedA, shape.front(), segment,
            static_cast<float>(DistanceAlong(shape, position.matchedA)), 0};
        return MakePoint(RoutePoint::kGpsPosition, {candidate});
    }
    std::uint32_t kind = RoutePoint::kNothingPlaced;
    const RoutePointCandidate candidate =
        PlaceOnObject(base, fixUsable ? segment : kNoObject, kind);
    return MakePoint(kind, {candidate});
}
