#pragma once
// The fixture map of the tests: the town of FixtureMapTown.h, parsed, written as a folder
// or packed into a ".map" container under a temporary device root, and opened as a
// dataset.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

inline FixtureTown ParsedFixtureTown() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    return town;
}

inline MapDatasetPtr NewDataset(std::uint32_t budgetKB = 1024) {
    BlockCachePtr cache;
    CreateBlockCache(cache, budgetKB);
    MapDatasetPtr dataset;
    CreateDatasets(dataset, cache);
    return dataset;
}

// Writes the map and answers the path a dataset opens it by.
inline std::wstring WriteFixtureMap(const TempDeviceRoot& root, const FixtureMapWriter& map,
                                    bool packed, const std::wstring& name = L"Bramwick") {
    if (packed) {
        const std::wstring container = L"\\Maps\\" + name + L".map";
        map.WritePacked(root, container);
        return container;
    }
    map.WriteFolder(root, L"\\Maps\\" + name);
    return L"\\Maps\\" + name + L"\\" + map.LevelFileName();
}

// The bounds of an object of the description in micro-degrees, as the files store them.
inline GeoRect FixtureBounds(const FixtureObject& o) {
    GeoRect r{0, 0, 0, 0};
    for (std::size_t i = 0; i < o.points.size(); ++i) {
        const std::int32_t x =
            static_cast<std::int32_t>(std::llround(o.points[i].first * 1e5)) * 10;
        const std::int32_t y =
            static_cast<std::int32_t>(std::llround(o.points[i].second * 1e5)) * 10;
        if (i == 0) {
            r = GeoRect{x, y, x, y};
        } else {
            r = GeoRect{std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
        }
    }
    return r;
}

// The exact answer of a query on level 0: the ids of the objects whose bounds meet the
// rectangle (touching counts) and, with minType < maxType, whose type lies in the range.
inline std::set<std::uint32_t> ExpectedIds(const FixtureMapWriter& map, const GeoRectF& rect,
                                           std::int32_t minType, std::int32_t maxType,
                                           int level = 0) {
    const GeoRect r = DegreesToMicroDegreesRect(rect);
    std::set<std::uint32_t> ids;
    const auto& objects = map.Town().objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::uint32_t id = map.IdOf(i, level);
        const bool typed =
            minType >= maxType || (objects[i].type >= minType && objects[i].type < maxType);
        if (id != FixtureMapWriter::kNoId && typed && FixtureBounds(objects[i]).Intersects(r)) {
            ids.insert(id);
        }
    }
    return ids;
}
