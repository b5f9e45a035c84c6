// Per-vertex cost of the projections. Each benchmark runs its baseline in the same run and
// reports "ratio", its time over the baseline's:
// - the flat projection against the textbook equirectangular mapping in doubles with a
//   cosine per point (what the precomputed 64-bit divisors replace);
// - the tilted projection against the flat one it wraps (the price of the tilt).
#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr GeoPoint kCenter{13400000, 52500000};

std::vector<GeoPoint> Vertices() {
    std::vector<GeoPoint> points;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::int32_t dx = static_cast<std::int32_t>(seed >> 16) - 32768;
        seed = seed * 1664525u + 1013904223u;
        const std::int32_t dy = static_cast<std::int32_t>(seed >> 16) - 32768;
        points.push_back(GeoPoint{kCenter.x + dx, kCenter.y + dy});
    }
    return points;
}

std::unique_ptr<LinearProjection> Flat(double heading) {
    auto p = std::make_unique<LinearProjection>(GeoRect{0, 0, 30000000, 60000000});
    p->SetScale(10.0);
    p->SetCenter(kCenter);
    p->SetViewport(480, 272);
    p->SetHeading(heading);
    return p;
}

template <class Body, class Baseline>
void RunAgainstBaseline(benchmark::State& state, std::size_t vertices, Body&& body,
                        Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (auto _ : state) {
        body();
    }
    const double bodySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::int64_t iterations = state.iterations();
    start = Clock::now();
    for (std::int64_t i = 0; i < iterations; ++i) {
        baseline();
    }
    const double baselineSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double count = static_cast<double>(vertices) * static_cast<double>(iterations);
    state.counters["Mvertex/s"] = count / bodySeconds / 1e6;
    state.counters["baseline_Mvertex/s"] = count / baselineSeconds / 1e6;
    state.counters["ratio"] = bodySeconds / baselineSeconds;
}

// The mapping in doubles: metres east and north of the centre, a cosine per point.
ScreenPoint Textbook(const GeoPoint& g, double metresPerPixel) {
    const double latitude = g.y * 1e-6 * M_PI / 180.0;
    const double east = (g.x - kCenter.x) * 0.111143 * std::cos(latitude);
    const double north = (g.y - kCenter.y) * 0.111143;
    return ScreenPoint{static_cast<std::int32_t>(24000 + east / metresPerPixel * 100),
                       static_cast<std::int32_t>(13600 - north / metresPerPixel * 100)};
}

void FlatAgainstTextbook(benchmark::State& state, double heading) {
    const std::vector<GeoPoint> points = Vertices();
    const std::unique_ptr<LinearProjection> p = Flat(heading);
    std::vector<ScreenPoint> out(points.size());
    RunAgainstBaseline(
        state, points.size(),
        [&] {
            for (std::size_t i = 0; i < points.size(); ++i) {
                out[i] = p->GeoToScreen(points[i]);
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        },
        [&] {
            for (std::size_t i = 0; i < points.size(); ++i) {
                out[i] = Textbook(points[i], 10.0);
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        });
}

void BM_LinearGeoToScreen(benchmark::State& state) {
    FlatAgainstTextbook(state, 0.0);
}
BENCHMARK(BM_LinearGeoToScreen);

void BM_LinearGeoToScreenRotated(benchmark::State& state) {
    FlatAgainstTextbook(state, 30.0);
}
BENCHMARK(BM_LinearGeoToScreenRotated);

void BM_PerspectiveGeoToScreen(benchmark::State& state) {
    const std::vector<GeoPoint> points = Vertices();
    const std::unique_ptr<LinearProjection> flat = Flat(30.0);
    PerspectiveProjection tilted(flat->Clone());
    tilted.SetTilt(45);
    std::vector<ScreenPoint> out(points.size());
    RunAgainstBaseline(
        state, points.size(),
        [&] {
            for (std::size_t i = 0; i < points.size(); ++i) {
                out[i] = tilted.GeoToScreen(points[i]);
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        },
        [&] {
            for (std::size_t i = 0; i < points.size(); ++i) {
                out[i] = flat->GeoToScreen(points[i]);
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_PerspectiveGeoToScreen);

} // namespace
