// The map control's overlay paint: the position marker (the window's pixels copied into the
// marker surface and back, the marker's seven polygons) and the route drawer's polylines of
// the view, beside a memcpy of the window's bytes in the same run, at the two screen sizes;
// and the route drawer's build of a 500-element route with its polylines.
#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "navlib/PositionMarker.h"
#include "navlib/RouteDrawer.h"
#include "navlib/RouteShapeCursor.h"
#include "tests/support/navlib/ElementRoute.h"
#include "tests/support/navlib/FakeOverlayWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// A zigzag of the elements across the view, each element's shape its two ends.
RouteResult Zigzag(int elements) {
    std::vector<RouteElement> list;
    for (int i = 0; i < elements; ++i) {
        RouteElement e;
        e.linkId = static_cast<std::uint32_t>(1000 + i);
        e.startPoint = GeoPointF{i * 0.01f, (i % 2) * 0.5f};
        e.shape = {e.startPoint, GeoPointF{(i + 1) * 0.01f, ((i + 1) % 2) * 0.5f}};
        list.push_back(e);
    }
    ElementRoute source(list);
    return RouteResult(RouteResult::kCalculated, RoutePtr(new RouteShapeCursor(source)), 1000, 100,
                       RoutePointPtr(), RoutePointPtr());
}

void BM_OverlayPaintBesideMemcpy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    DibSurfacePtr window;
    CreateDibSurface(window, nullptr, width, height);
    FakeOverlayWindow view;
    view.view = GeoRectF{0.0f, -0.1f, 5.0f, 0.6f};
    RouteDrawer drawer;
    drawer.SetMapWindow(&view);
    drawer.SetRoute({Zigzag(500)});
    PositionMarker marker;
    RouteDrawer::Polylines lines;
    const std::size_t bytes = static_cast<std::size_t>(window->GetWidth()) * height * 2;
    std::vector<std::uint8_t> copy(bytes);
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (auto _ : state) {
        marker.Draw(window->GetMemoryDC(), width, height, width / 2, height * 2 / 3, 45.0, 0);
        drawer.calculateRoute(lines, false);
        benchmark::DoNotOptimize(lines.data());
    }
    const double paintSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        std::memcpy(copy.data(), window->Bits(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    const double copySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto n = static_cast<double>(state.iterations());
    state.counters["paint_us"] = paintSeconds / n * 1e6;
    state.counters["memcpy_us"] = copySeconds / n * 1e6;
    state.counters["ratio_paint_to_memcpy"] = paintSeconds / copySeconds;
}
BENCHMARK(BM_OverlayPaintBesideMemcpy)->Args({480, 640})->Args({800, 480});

void BM_PolylinesOf500ElementRoute(benchmark::State& state) {
    FakeOverlayWindow view;
    view.view = GeoRectF{0.0f, -0.1f, 5.0f, 0.6f};
    RouteDrawer drawer;
    drawer.SetMapWindow(&view);
    const std::vector<RouteResult> route = {Zigzag(500)};
    RouteDrawer::Polylines lines;
    for (auto _ : state) {
        drawer.SetRoute(route);
        drawer.calculateRoute(lines, false);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["points"] = lines.empty() ? 0.0 : static_cast<double>(lines[0].size());
}
BENCHMARK(BM_PolylinesOf500ElementRoute)->Unit(benchmark::kMicrosecond);

} // namespace
