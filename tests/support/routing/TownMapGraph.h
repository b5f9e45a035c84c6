#pragma once
// The fixture town as a device would hold it: its map folder with the route data beside it,
// the map open, and the town's routing graph loaded over it with the map's link adapter (so
// that links and map objects name each other through the route data).

#include "mapdata/dataset/MapDataset.h"
#include "routing/MapLinkAdapter.h"
#include "routing/RoutingGraph.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <cstdint>
#include <string>

struct TownMapGraph {
    static constexpr const wchar_t* kFolder = L"\\Maps\\Town";

    // Writes the town into "\Maps\Town", opens its map and loads its route data.
    explicit TownMapGraph(const FixtureTown& town);
    ~TownMapGraph();
    TownMapGraph(const TownMapGraph&) = delete;
    TownMapGraph& operator=(const TownMapGraph&) = delete;

    // The map object id of the town's object (level 0).
    std::int32_t Id(const std::string& name) const {
        return static_cast<std::int32_t>(map.IdOf(name));
    }

    TempDeviceRoot root;
    FixtureMapWriter map;
    TownRouteNetwork net;
    MapDatasetPtr dataset;
    MapLinkAdapterPtr adapter;
    RoutingGraphPtr graph{new RoutingGraph()};
    bool opened = false; // the map is open and the route data loaded
    std::uint32_t previousBudget;
};
