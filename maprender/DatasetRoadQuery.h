#pragma once
// The roads of a dataset in a rectangle, walked with the dataset's object cursor.

#include "maprender/IRoadQuery.h"

#include <cstdint>

class MapDataset;

class DatasetRoadQuery : public IRoadQuery {
public:
    static constexpr std::uint8_t kRoadLevel = 6;

    explicit DatasetRoadQuery(MapDataset& dataset) : dataset_(dataset) {}
    void ForEachRoad(const GeoRect& rect,
                     const std::function<void(const IMapObject&)>& visit) override;

private:
    MapDataset& dataset_;
};
