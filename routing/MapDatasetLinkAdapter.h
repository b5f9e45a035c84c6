#pragma once
// The map link adapter over an open map dataset: a link names its map object through the
// segment-to-object index of the graph it serves (merged links through their first road);
// without that index a plain link id is the object id, both directions of a road naming the
// same (even) id. Geometry and class come from the map object (its points in degrees, its
// type code).

#include "framework/geo/GeoPointF.h"
#include "mapdata/dataset/MapDataset.h"
#include "routing/MapLinkAdapter.h"

#include <atomic>
#include <cstdint>
#include <vector>

class MapDatasetLinkAdapter : public MapLinkAdapter {
public:
    // The dataset must outlive the adapter.
    // Keeps the dataset counted, so an engine holding this object outlives its opener.
    explicit MapDatasetLinkAdapter(const MapDatasetPtr& dataset)
        : holder_(dataset), dataset_(*dataset) {}

    std::int32_t MapObjectIdForLink(std::uint32_t linkId) const override;
    bool IsAvailable() const override;
    bool GetObjectGeometry(std::int32_t objectId, std::vector<GeoPointF>& points) const override;
    bool GetObjectClass(std::int32_t objectId, std::uint32_t& objectClass) const override;
    void AttachGraph(const RoutingGraph* graph) override { graph_.store(graph); }
    void DetachGraph(const RoutingGraph* graph) override;

    // The object's points in degrees, attribute word and type code; false when the map holds
    // no such object.
    static bool ReadObject(MapDataset& dataset, std::uint32_t objectId,
                           std::vector<GeoPointF>* points, std::uint32_t* attributes,
                           std::uint32_t* typeCode);

private:
    MapDatasetPtr holder_;
    MapDataset& dataset_;
    std::atomic<const RoutingGraph*> graph_{nullptr};
};
