// The segments of one street gathered from the map, as a street result does when the street
// files do not list them: a 40 x 40 mesh of one street name (3,120 segments),
// from one segment of it, through the segment collector on the written map. The floor, in
// the same run, walks the same mesh in memory: the segment bounds in a grid of cells, each
// reached segment's neighbours looked up in the cells its grown bounds cover (the grid
// built in the run), so that it reaches the same segments with no map reads.
// Counters: milliseconds of the collector and of the floor, their ratio, and the segments
// each reached (they must agree); milliseconds of a street result made from the segment
// (GetStreet, whose search for the street's anchor walks the mesh, which has none).
#include "addressindex/StreetIndexModule.h"
#include "addressindex/StreetSegmentCollector.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kSide = 40;
constexpr std::int32_t kMicro = 1000000;

struct Mesh {
    explicit Mesh(double step) : step(step) {
        FixtureTown town;
        town.levels.push_back(FixtureLevel());
        auto add = [&](double x0, double y0, double x1, double y1) {
            FixtureObject road;
            road.name = "Gitterweg";
            road.type = 1004;
            road.points = {{x0, y0}, {x1, y1}};
            town.objects.push_back(road);
            boxes.push_back(GeoRect{static_cast<std::int32_t>(x0 * kMicro + 0.5),
                                    static_cast<std::int32_t>(y0 * kMicro + 0.5),
                                    static_cast<std::int32_t>(x1 * kMicro + 0.5),
                                    static_cast<std::int32_t>(y1 * kMicro + 0.5)});
        };
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const double x = 10.0 + column * step;
                const double y = 50.0 + row * step;
                if (column + 1 < kSide) {
                    add(x, y, x + step, y);
                }
                if (row + 1 < kSide) {
                    add(x, y, x, y + step);
                }
            }
        }
        const FixtureMapWriter map(town);
        map.WriteFolder(root, L"\\Maps\\Mesh");
        start = map.IdOf("Gitterweg");
        BlockCachePtr cache;
        CreateBlockCache(cache, 4096);
        CreateDatasets(dataset, cache);
        opened = dataset->Open((L"\\Maps\\Mesh\\" + map.LevelFileName()).c_str(), 0);
        CreateStreetIndex(module, dataset);
    }

    double step; // degrees between mesh nodes
    TempDeviceRoot root;
    MapDatasetPtr dataset;
    StreetIndexPtr module;
    std::uint32_t start = 0;
    bool opened = false;
    std::vector<GeoRect> boxes; // the segments' bounds, the start's first
};

// One mesh at a time: the device root is the process's.
Mesh& TheMesh(double step) {
    static std::unique_ptr<Mesh> mesh;
    if (!mesh || mesh->step != step) {
        mesh.reset();
        mesh = std::make_unique<Mesh>(step);
    }
    return *mesh;
}

// The same walk in memory: the segments in a grid of cells as wide as the neighbourhood
// margin, every segment touching a reached one's grown bounds reached.
std::size_t Floor(const std::vector<GeoRect>& boxes) {
    constexpr std::int32_t kCell = StreetSegmentCollector::kGrowth;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
    auto key = [](std::int32_t cx, std::int32_t cy) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
               static_cast<std::uint32_t>(cy);
    };
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::int32_t cx = boxes[i].x0 / kCell; cx <= boxes[i].x1 / kCell; ++cx) {
            for (std::int32_t cy = boxes[i].y0 / kCell; cy <= boxes[i].y1 / kCell; ++cy) {
                cells[key(cx, cy)].push_back(i);
            }
        }
    }
    std::vector<char> reached(boxes.size(), 0);
    std::vector<std::uint32_t> stack{0};
    reached[0] = 1;
    std::size_t count = 0;
    while (!stack.empty()) {
        const GeoRect b = boxes[stack.back()];
        stack.pop_back();
        ++count;
        const GeoRect r{
            b.x0 - StreetSegmentCollector::kGrowth, b.y0 - StreetSegmentCollector::kGrowth,
            b.x1 + StreetSegmentCollector::kGrowth, b.y1 + StreetSegmentCollector::kGrowth};
        for (std::int32_t cx = r.x0 / kCell; cx <= r.x1 / kCell; ++cx) {
            for (std::int32_t cy = r.y0 / kCell; cy <= r.y1 / kCell; ++cy) {
                const auto cell = cells.find(key(cx, cy));
                if (cell == cells.end()) {
                    continue;
                }
                // Reached segments leave the cell, so that each is looked at seldom.
                std::vector<std::uint32_t>& list = cell->second;
                for (std::size_t k = 0; k < list.size();) {
                    const std::uint32_t i = list[k];
                    if (reached[i] == 0 && !boxes[i].Intersects(r)) {
                        ++k;
                        continue;
                    }
                    list[k] = list.back();
                    list.pop_back();
                    if (reached[i] == 0) {
                        reached[i] = 1;
                        stack.push_back(i);
                    }
                }
            }
        }
    }
    return count;
}

using Clock = std::chrono::steady_clock;

void BM_StreetSegmentsOfAMesh(benchmark::State& state) {
    Mesh& mesh = TheMesh(static_cast<double>(state.range(0)) / kMicro);
    if (!mesh.opened) {
        state.SkipWithError("the written map did not open");
        return;
    }
    double collector = 0, floor = 0, getStreet = 0;
    std::size_t segments = 0, floorSegments = 0;
    for (auto _ : state) {
        auto at = Clock::now();
        StreetSegmentCollector collect(mesh.dataset.get(), nullptr,
                                       StreetSegmentCollector::kNoArea);
        std::vector<std::uint32_t> ids;
        collect.Collect(mesh.start, L"Gitterweg", ids, 0);
        collector += std::chrono::duration<double>(Clock::now() - at).count();
        segments = ids.size();
        at = Clock::now();
        SearchResultPtr street;
        mesh.module->GetStreet(street, mesh.start, L"Gitterweg", -1);
        benchmark::DoNotOptimize(street.get());
        getStreet += std::chrono::duration<double>(Clock::now() - at).count();
        at = Clock::now();
        floorSegments = Floor(mesh.boxes);
        floor += std::chrono::duration<double>(Clock::now() - at).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["collector_ms"] = 1000.0 * collector / n;
    state.counters["floor_ms"] = 1000.0 * floor / n;
    state.counters["get_street_ms"] = 1000.0 * getStreet / n;
    state.counters["ratio"] = floor > 0 ? collector / floor : 0.0;
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["floor_segments"] = static_cast<double>(floorSegments);
}
// Micro-degrees between the mesh's nodes: 500 (55 m), 100 (11 m, so that the neighbourhood
// of a segment holds about 400 others).
BENCHMARK(BM_StreetSegmentsOfAMesh)
    ->Arg(500)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
