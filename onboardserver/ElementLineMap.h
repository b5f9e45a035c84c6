#pragma once
// The shapes of a calculated route's links as straight lines between the crossings the route
// passes: what a route walks and the guidance measures when the map gives the server no
// geometry for the routing network's links. Each direction of a road shares its id but the
// lowest bit, so both find the line. Links the route does not drive have no shape, and no
// link has an attribute word.

#include "routing/RouteElement.h"
#include "routing/RouteMapAccess.h"

#include <map>

class ElementLineMap : public RouteMapAccess {
public:
    explicit ElementLineMap(const RouteElements& route);

    bool GetAttributeWord(std::uint32_t objectId, std::uint32_t& out) override;
    bool GetShapePoints(std::uint32_t objectId, std::vector<GeoPointF>& out) override;

private:
    std::map<std::uint32_t, std::vector<GeoPointF>> lines_;
};
