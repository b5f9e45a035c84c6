#pragma once
// Makes the route points of calculations from map objects, points and GPS positions: each
// candidate lies on a road's shape, moved off the shape's ends, or on the nearest road when
// no usable object is given.

#include "addressindex/ISearchResultList.h"
#include "framework/geo/GeoPointF.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/RoutePoint.h"
#include "navlib/records/RouteResult.h"
#include "routing/ObjectIdIterator.h"
#include "routing/RouteMapAccess.h"

#include <cstdint>

class RoutePointFactory {
public:
    static constexpr std::uint32_t kNoObject = 0xFFFFFFFF;

    explicit RoutePointFactory(const RouteMapAccessPtr& map) : map_(map) {}

    // The point placed on the object (the nearest road when the object is -1, missing or
    // without a shape).
    RoutePointPtr At(const GeoPointF& point, std::uint32_t objectId) const;
    // The first location the street result gives for the house number (0: the street
    // itself) placed on its object; an address without or with a house number when that
    // placing lands on the object. No candidate without a result or a location.
    RoutePointPtr FromAddress(ISearchResultList* result, std::uint32_t houseNumber) const;
    // The object's middle shape point placed on it; no candidate when the object is missing
    // or has no shape.
    RoutePointPtr OnObject(std::uint32_t objectId) const;
    // One candidate per object of the walk that has a shape: its middle shape point placed on
    // it. The kind is that of the last placing.
    RoutePointPtr FromObjects(ObjectIdIterator& objects) const;
    // The start of a recalculation: on the matched segment in travel direction.
    RoutePointPtr FromGpsPosition(const GPSPosition& position) const;

    // The candidate for the point on the object, and the kind that placing gives.
    RoutePointCandidate PlaceOnObject(const GeoPointF& point, std::uint32_t objectId,
                                      std::uint32_t& kind) const;
    // The nearest road to the point, searched in squares of growing size; the first square
    // holding a road decides. -1 when none is found, the point has a 0.0 coordinate or lies
    // outside the map.
    std::uint32_t NearestRoad(const GeoPointF& point) const;

private:
    RoutePointCandidate PlaceOnNearestRoad(const GeoPointF& point) const;

    RouteMapAccessPtr map_;
};
