#pragma once
// The part of a map object's shape that one link of the routing graph covers. A road object
// of the map can run through several crossings; the network then holds one link for each
// piece between two crossings, and the link's shape is the object's points from its point at
// the link's first crossing to its point at the second.

#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <vector>

class RoutingGraph;

class LinkShape {
public:
    // How far (metres) a crossing of section 0 may lie from a shape point and still be that
    // point's crossing.
    static constexpr float kCrossingTolerance = 1.0f;

    // Cuts points (the shape of the link's map object, in its digitised order) to the piece
    // between the link's two crossings, keeping the digitised order. False, with the points
    // left whole, when the graph does not show both crossings of the link on the shape.
    static bool CutToLink(RoutingGraph& graph, std::uint32_t linkId,
                          std::vector<GeoPointF>& points);
};
