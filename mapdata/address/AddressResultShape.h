#pragma once
// What the street index's results hand to the map data's house-number and crossing
// helpers: the open map's dataset, and whether result texts carry the area's name
// (0 for results of one place, 1 for those that list streets across places).

#include <cstdint>

class MapDataset;

struct AddressResultShape {
    MapDataset* dataset = nullptr; // not owned
    std::uint8_t areaNameFlag = 0;
};
