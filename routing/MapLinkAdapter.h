#pragma once
// How page files and the routing graph reach the map objects behind their links: the map
// object of a link id, whether the map data can be asked at all, an object's geometry and
// its class.
// The routing graph provides it over the map data interface, and tells it which graph it
// serves (an adapter that names objects through the graph's indexes needs it).

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <vector>

class RoutingGraph;

class MapLinkAdapter {
public:
    virtual ~MapLinkAdapter() = default;

    // The map object id for a link id; -1 when there is none.
    virtual std::int32_t MapObjectIdForLink(std::uint32_t linkId) const = 0;
    virtual bool IsAvailable() const = 0;
    // The object's points, replacing those in points; false when the object is unknown.
    virtual bool GetObjectGeometry(std::int32_t objectId, std::vector<GeoPointF>& points) const = 0;
    // The object's class code (1010 to 1060 and 1400 are roads); false when it is not known,
    // which is all a map without classes can say.
    virtual bool GetObjectClass(std::int32_t objectId, std::uint32_t& objectClass) const {
        (void)objectId;
        (void)objectClass;
        return false;
    }
    // The graph that loaded the route data with this adapter; detached with the same graph
    // when that graph goes (a graph loaded later with the adapter stays attached).
    virtual void AttachGraph(const RoutingGraph* graph) { (void)graph; }
    virtual void DetachGraph(const RoutingGraph* graph) { (void)graph; }
};

using MapLinkAdapterPtr = vexo::RefCntPtr<MapLinkAdapter, vexo::MTModel>;
