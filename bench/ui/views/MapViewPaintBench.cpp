// The map view's paint per fix on the demo card's map: each fix moves an off-screen map
// control (320 x 240, 16 bits) along the card's main street and paints it, once with the map
// view's drawing over the map in its paint event (three route flags, the sidebar, the
// crosshair and the companion library's screen copies) and once as the bare map paint, in
// the same run; with and without the companion library, whose two screen copies (16 to 24
// bits and back) are most of the view's cost.
#include "mapdata/mapset/MapSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "navlib/MapControlImpl.h"
#include "tests/support/platform/DemoCard.h"
#include "tests/support/ui/views/MapViewBed.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const wchar_t* kLevel = L"\\Mounted Volume\\Vesk\\Maps\\Harwick\\Harwick.lvl";
constexpr std::uint32_t kCacheKB = 1024;
constexpr int kFixes = 50;

// The card's drive: eastwards from the town's south-west corner, 8 m a fix (30 km/h).
GPSPosition FixAt(int i) {
    GPSPosition position{};
    position.fix.longitude = 13.60025f + 0.000118f * static_cast<float>(i);
    position.fix.latitude = 52.3f;
    position.fix.hdop = 1.0f;
    position.fix.speed = 30;
    position.fix.course = 90;
    for (int k = 0; k < GPSPosition::kInterpolatedPoints; ++k)
        position.matcherData[k] = GeoPointF{position.fix.longitude, position.fix.latitude};
    return position;
}

// Hands the map control's paint event to the map view's drawing over the map.
class ViewPainter {
public:
    explicit ViewPainter(CMapView& view) : view_(view) {}
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnPaint(HDC dc) {
        view_.OnMapPaint(dc);
        view_.OnMapPaintCrosshair(dc);
    }

private:
    CMapView& view_;
    vexo::ConnectionList connections_;
};

double PaintFixes(MapControlImpl& map) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFixes; ++i) {
        map.onNewPosition(FixAt(i));
        map.invalidate();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PaintPerFixBesideBareMapPaint(benchmark::State& state) {
    bool card = false;
    test_support::MapViewBed bed(state.range(0) != 0, [&card](TempDeviceRoot& root) {
        card = test_support::WriteDemoCard(root.HostPath(L"\\"));
    });
    MapSetPtr mapSet;
    CreateMapSet(mapSet, kCacheKB, &DrawStyleSetFactory::Instance());
    if (!card || mapSet.IsEmpty() || !mapSet->OpenMap(kLevel, 0)) {
        state.SkipWithError("the demo card's map did not open");
        return;
    }
    MapControlImpl map;
    map.setMapDrawer(std::make_shared<MapSetDrawer>(mapSet));
    if (!map.createMapWindowEx(320, 240, 16)) {
        state.SkipWithError("no off-screen map window");
        return;
    }
    map.invalidate();
    map.setFollowPosition(true);
    // Three stops on screen for the flags (the view's own map control places them).
    for (const POINT p : {POINT{40, 200}, POINT{130, 120}, POINT{230, 70}})
        bed.AddRouteTarget(bed.Map().At(p.x, p.y));
    ViewPainter painter(bed.View());
    double withView = 0.0, bare = 0.0;
    for (auto _ : state) {
        map.OverlayPainted().connect(&painter, &ViewPainter::OnPaint);
        withView += PaintFixes(map);
        map.OverlayPainted().disconnect(&painter);
        bare += PaintFixes(map);
    }
    map.destroyMapWindow();
    const double fixes = static_cast<double>(state.iterations()) * kFixes;
    state.counters["view_paint_us"] = withView / fixes * 1e6;
    state.counters["bare_paint_us"] = bare / fixes * 1e6;
    state.counters["ratio"] = bare > 0.0 ? withView / bare : 0.0;
}
BENCHMARK(BM_PaintPerFixBesideBareMapPaint)
    ->ArgName("companion")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
