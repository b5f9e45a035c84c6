#pragma once
// A routing engine on a map's routing data, for the tools: the route data settings (.rd) or
// a map container (.map), with the map beside the data (its level file in the same folder,
// or the container itself) giving the routes' elements their shapes.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "routing/MapDatasetLinkAdapter.h"
#include "routing/MapDatasetRouteAccess.h"
#include "routing/RoutingEngine.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class MapRoute {
public:
    // False with the reason when the data cannot be read.
    bool Open(const std::filesystem::path& data, std::string& error);
    // Each position placed on the nearest crossing of the network; leg gives the leg that
    // failed.
    RouteResult Calculate(const std::vector<GeoPointF>& points, bool shortest, std::int32_t& leg);
    bool HasShapes() const { return static_cast<bool>(mapAccess_); }
    // The text of a result code.
    static const char* ResultText(std::int32_t code);

private:
    BlockCachePtr cache_;
    MapDatasetPtr dataset_;
    RouteMapAccessPtr mapAccess_;
    MapLinkAdapterPtr adapter_;
    std::unique_ptr<RoutingEngine> engine_;
};
