#include "framework/geo/GeoMath.h"
#include "framework/geo/GeoRect.h"
#include "framework/geo/HouseNumberInfo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The flat formulas exist for the many short-range tests (map matching, labels, target
// proximity); these show what they save against the spherical ones.

static void BM_SphericalDistance(benchmark::State& state) {
    double lon = 13.4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SphericalDistance(lon, 52.5, 11.6, 48.1));
        lon += 1e-9;
    }
}
BENCHMARK(BM_SphericalDistance);

static void BM_SphericalDistanceByIdentities(benchmark::State& state) {
    double lon = 13.4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SphericalDistanceByIdentities(lon, 52.5, 11.6, 48.1));
        lon += 1e-9;
    }
}
BENCHMARK(BM_SphericalDistanceByIdentities);

static void BM_FlatDistance(benchmark::State& state) {
    GeoPointF p{13.4f, 52.5f};
    float lon = 13.41f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FlatDistance(p, lon, 52.51f));
        lon += 1e-7f;
    }
}
BENCHMARK(BM_FlatDistance);

static void BM_GeoRectOverlaps(benchmark::State& state) {
    GeoRect a{0, 0, 1000, 1000};
    GeoRect b{500, -500, 1500, 500};
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.Overlaps(b));
        benchmark::DoNotOptimize(a.Intersects(b));
        ++b.x0;
    }
}
BENCHMARK(BM_GeoRectOverlaps);

// The house-number list of a long street: odd and even sides of 1 to 999.
static void BM_HouseNumberListing(benchmark::State& state) {
    HouseNumberInfo info;
    info.firstScheme = 3;
    info.firstNumbers = {{1, 0}, {999, 0}};
    info.secondScheme = 2;
    info.secondNumbers = {{2, 0}, {998, 0}};
    for (auto _ : state) {
        std::vector<std::wstring> list;
        benchmark::DoNotOptimize(info.GetNumbers(list));
    }
}
BENCHMARK(BM_HouseNumberListing);
