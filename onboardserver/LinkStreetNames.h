#pragma once
// The street names of route links, read from the map: a link names its map object through the
// link adapter of the route data, and the object's full name is the street's.

#include "guidance/IStreetNames.h"
#include "routing/MapLinkAdapter.h"

#include <cstdint>
#include <string>

class MapDataset;

class LinkStreetNames : public IStreetNames {
public:
    // The dataset must outlive this object.
    LinkStreetNames(MapDataset& dataset, const MapLinkAdapterPtr& adapter)
        : dataset_(dataset), adapter_(adapter) {}

    // False for a link without a map object, an object the open map does not hold, or an
    // object without a name.
    bool GetStreetName(std::uint32_t linkId, std::wstring& out) override;

private:
    MapDataset& dataset_;
    MapLinkAdapterPtr adapter_;
};
