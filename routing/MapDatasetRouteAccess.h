#pragma once
// The map as routes see it, over an open map dataset. Routes name their roads by link id:
// when the route data's segment-to-object index ties links to map objects, an id this access
// is asked about is a link of the graph (its attribute word that of its map object, its shape
// the piece of the object's shape between the link's crossings), and the roads of an area
// are the links of the road objects there. An id the index does not hold, and every id
// without the index, is a map object id, whose shape is the whole object's.

#include "framework/core/CountedCriticalSection.h"
#include "mapdata/dataset/MapDataset.h"
#include "routing/RouteMapAccess.h"
#include "routing/RoutingGraph.h"

#include <cstdint>
#include <vector>

class MapDatasetRouteAccess : public RouteMapAccess {
public:
    // The road objects' type codes.
    static constexpr std::uint32_t kFirstRoadType = 1001;
    static constexpr std::uint32_t kLastRoadType = 1100;

    // Keeps the dataset counted, so an engine holding this object outlives its opener.
    explicit MapDatasetRouteAccess(const MapDatasetPtr& dataset)
        : holder_(dataset), dataset_(*dataset) {}

    // The graph of the route data opened over this map (null: none).
    void SetGraph(const RoutingGraphPtr& graph);

    bool GetAttributeWord(std::uint32_t id, std::uint32_t& out) override;
    bool GetShapePoints(std::uint32_t id, std::vector<GeoPointF>& out) override;
    bool GetMapBounds(GeoRectF& out) override;
    std::uint32_t RoadAt(std::uint32_t id, const GeoPointF& point) override;
    void GetRoadsOfObject(std::uint32_t id, std::vector<std::uint32_t>& out) override;
    void GetRoadsInRect(const GeoRectF& area, std::vector<std::uint32_t>& out) override;

private:
    // The graph when it ties links to map objects; null otherwise.
    RoutingGraphPtr LinkGraph();
    // The map object an id names, and whether the id is a link of the graph.
    std::uint32_t ObjectOf(std::uint32_t id, const RoutingGraphPtr& graph, bool& isLink) const;

    MapDatasetPtr holder_;
    MapDataset& dataset_;
    CountedCriticalSection lock_; // guards graph_
    RoutingGraphPtr graph_;
};
