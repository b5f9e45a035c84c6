#pragma once
// The road objects of an open map dataset as the map matcher reads them: the objects of
// the road types whose bounds meet a square, and one object by its map id. Coordinates are
// turned from the files' micro-degrees into degrees; lengths are flat distances.

#include "mapdata/dataset/MapDataset.h"
#include "positioning/RoadObjectSource.h"

class MapDatasetRoads : public RoadObjectSource {
public:
    // The dataset must outlive this object.
    explicit MapDatasetRoads(MapDataset& dataset) : dataset_(dataset) {}

    void QueryRoads(const GeoRectF& square, std::vector<RoadObject>& out) override;
    bool GetRoad(std::int32_t id, RoadObject& out) override;

    static bool IsRoadType(std::uint32_t typeCode) {
        return typeCode >= kFirstRoadLevel && typeCode <= kLastRoadLevel;
    }

private:
    MapDataset& dataset_;
};
