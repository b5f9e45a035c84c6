// Rectangle queries on a level of 4000 roads in a 40 x 100 grid (about 32 entry pages),
// read as the map window paints: a screen-sized rectangle, every object decoded, through
// iterators (full map objects) and through cursors (views only).
#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <benchmark/benchmark.h>

namespace {

struct GridFixture {
    TempDeviceRoot root;
    MapDatasetPtr dataset;

    GridFixture() {
        FixtureTown town;
        town.levels.push_back(FixtureLevel());
        for (int row = 0; row < 40; ++row) {
            for (int column = 0; column < 100; ++column) {
                FixtureObject road;
                road.name = "Road " + std::to_string(row) + "/" + std::to_string(column);
                road.type = static_cast<std::uint16_t>(1000 + column % 10);
                const double x = 10.0 + column * 0.001;
                const double y = 50.0 + row * 0.001;
                for (int k = 0; k < 8; ++k) {
                    road.points.emplace_back(x + k * 0.0001, y + (k % 2) * 0.0002);
                }
                town.objects.push_back(road);
            }
        }
        FixtureMapWriter(town).WriteFolder(root, L"\\Grid");
        BlockCachePtr cache;
        CreateBlockCache(cache, 4096);
        CreateDatasets(dataset, cache);
        dataset->Open(L"\\Grid\\FixtureTown.lvl", 0);
    }
};

GridFixture& Grid() {
    static GridFixture grid;
    return grid;
}

// A quarter of the grid.
const GeoRectF kScreen{10.02f, 50.01f, 10.07f, 50.03f};

void BM_QueryObjectsScreen(benchmark::State& state) {
    MapDataset& dataset = *Grid().dataset;
    for (auto _ : state) {
        IMapObjectIteratorPtr it;
        dataset.QueryObjects(it, kScreen, 0, 0);
        std::int64_t points = 0;
        for (; it->IsValid(); it->Next()) {
            MapObjectPtr object;
            it->Current(object);
            points += object->GetPointCount();
        }
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_QueryObjectsScreen);

void BM_QueryObjectCursorScreenTypeRange(benchmark::State& state) {
    MapDataset& dataset = *Grid().dataset;
    for (auto _ : state) {
        IMapObjectCursorPtr cursor;
        dataset.QueryObjectCursor(cursor, kScreen, 1000, 1005);
        std::int64_t points = 0;
        for (; cursor->IsValid(); cursor->Advance()) {
            points += cursor->GetPointCount();
        }
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_QueryObjectCursorScreenTypeRange);

void BM_CreateMapObjectById(benchmark::State& state) {
    MapDataset& dataset = *Grid().dataset;
    std::uint32_t i = 0;
    for (auto _ : state) {
        const std::uint32_t k = i++ % 4000;
        MapObjectPtr object;
        dataset.CreateMapObject(object, ((k / 127 + 1) << 7) | (k % 127));
        benchmark::DoNotOptimize(object->GetName());
    }
}
BENCHMARK(BM_CreateMapObjectById);

} // namespace
