#include "tests/support/routing/TownMapGraph.h"

#include "mapdata/cache/BlockCache.h"
#include "routing/MapDatasetLinkAdapter.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"

TownMapGraph::TownMapGraph(const FixtureTown& town)
    : map(town), net(BuildTownRouteNetwork(town)), previousBudget(RouteCacheBudget()) {
    SetRouteCacheBudget(2048);
    map.WriteFolder(root, kFolder);
    TownRouteDataWriter(town).WriteTo(root, kFolder);
    BlockCachePtr cache;
    CreateBlockCache(cache, 1024);
    CreateDatasets(dataset, cache);
    const std::wstring level = std::wstring(kFolder) + L"\\" + map.LevelFileName();
    if (!dataset || !dataset->Open(level.c_str(), 0)) {
        return;
    }
    adapter = MapLinkAdapterPtr(new MapDatasetLinkAdapter(dataset));
    opened = LoadRouteData(*graph, std::wstring(kFolder) + L"\\Route.rd", adapter);
}

TownMapGraph::~TownMapGraph() {
    // The graph goes before the map it reads through its adapter.
    graph = RoutingGraphPtr();
    adapter = MapLinkAdapterPtr();
    if (dataset) {
        dataset->Close();
    }
    SetRouteCacheBudget(previousBudget);
}
