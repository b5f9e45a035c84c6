// Full frames of the map at 480x272, as the map window paints them: a draw target over a
// 16-bit picture, the map set's drawing of every object in view, the labels over it. Two
// maps: the fixture town, and a generated dense map of 5,000 objects in view (roads of ten
// classes, railways and small areas). Flat and tilted views.
//
// Each benchmark runs its baseline in the same run: cairo drawing the same polylines and
// polygons (the same screen points, the styles' widths and colours, the areas first, then
// the road casings, the railways and the road fills) onto an RGB565 image surface of the
// same size. It reports "frame_ms" and "cairo_ms" per frame and "ratio", frame over cairo.
#include "mapdata/mapset/MapSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapProjection.h"
#include "maprender/MapSetDrawer.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/maprender/MapFrame.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 272;
constexpr int kDenseObjects = 5000;
constexpr std::int32_t kTilt = 45;

const GeoPointF kTownCentre{13.43f, 52.506f};
constexpr double kTownScale = 15.0; // metres per pixel: the whole town in view
const GeoPointF kDenseCentre{13.40f, 52.50f};
constexpr double kDenseScale = 5.0; // 2.4 km x 1.4 km in view

// A seeded generator, so that every run draws the same map.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    double Unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
    }
    double Between(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint32_t state_;
};

// 5,000 objects inside the view of the dense frame: six in ten roads (2 to 5 points, a
// name on every twentieth), one in ten a railway, three in ten small areas.
FixtureTown DenseTown() {
    FixtureTown town;
    town.name = "Dense";
    town.mapId = "TST-DENSE";
    town.levels.push_back(FixtureLevel{});
    FixtureArea country;
    country.kind = FixtureArea::Kind::Country;
    country.name = "Denseland";
    country.code = 49;
    const double box[4] = {13.30, 52.40, 13.50, 52.60};
    std::copy(std::begin(box), std::end(box), std::begin(country.box));
    town.areas.push_back(country);
    FixtureArea city = country;
    city.kind = FixtureArea::Kind::City;
    city.name = "Densetown";
    city.code = 0;
    city.parent = "Denseland";
    town.areas.push_back(city);

    // Half the view in degrees: 1,200 m east-west at 52.5 degrees, 680 m north-south.
    const double halfLon = 1200.0 / (111143.0 * 0.6088), halfLat = 680.0 / 111143.0;
    const double stepLon = 150.0 / (111143.0 * 0.6088), stepLat = 150.0 / 111143.0;
    Lcg random(2024);
    for (int i = 0; i < kDenseObjects; ++i) {
        FixtureObject o;
        const int kind = i % 10;
        double lon = kDenseCentre.x + random.Between(-halfLon, halfLon);
        double lat = kDenseCentre.y + random.Between(-halfLat, halfLat);
        if (kind < 7) {
            o.kind = kind < 6 ? FixtureObject::Kind::Road : FixtureObject::Kind::Line;
            o.type = static_cast<std::uint16_t>(kind < 6 ? 1001 + (i / 10) % 10 : 2001);
            if (kind == 0 && i % 20 == 0)
                o.name = "Road " + std::to_string(i);
            const int points = 2 + static_cast<int>(random.Unit() * 4);
            for (int p = 0; p < points; ++p) {
                o.points.emplace_back(lon, lat);
                lon += random.Between(-stepLon, stepLon);
                lat += random.Between(-stepLat, stepLat);
            }
        } else {
            o.kind = FixtureObject::Kind::Area;
            o.type = static_cast<std::uint16_t>(3001 + (i / 10) % 10);
            const double r = random.Between(0.2, 0.5);
            const int corners = 4 + static_cast<int>(random.Unit() * 3);
            for (int p = 0; p < corners; ++p) {
                const double a = 6.283185307179586 * p / corners;
                o.points.emplace_back(lon + r * stepLon * std::cos(a),
                                      lat + r * stepLat * std::sin(a));
            }
        }
        town.objects.push_back(std::move(o));
    }
    return town;
}

FixtureTown FixtureTownParsed() {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error))
        town.objects.clear();
    return town;
}

// What cairo draws of one object.
struct CairoShape {
    std::vector<std::pair<double, double>> points;
    double width = 0; // 0: a filled area
    double r = 0, g = 0, b = 0;
};

void SetColour(CairoShape& shape, std::uint32_t rgb) {
    shape.r = ((rgb >> 16) & 0xFF) / 255.0;
    shape.g = ((rgb >> 8) & 0xFF) / 255.0;
    shape.b = (rgb & 0xFF) / 255.0;
}

// The town's objects through the frame's projection, with the fixture style's widths and
// colours, in the order the style draws them.
std::vector<CairoShape> CairoScene(const FixtureTown& town, const MapProjection& projection) {
    const mpl_writer::File style = mpl_writer::FixtureStyle("Day.mpl");
    std::vector<CairoShape> areas, casings, railways, fills;
    for (const FixtureObject& o : town.objects) {
        CairoShape shape;
        for (const auto& [lon, lat] : o.points) {
            const ScreenPoint s = projection.GeoToScreen(
                DegreesToMicroDegrees(GeoPointF{static_cast<float>(lon), static_cast<float>(lat)}));
            shape.points.emplace_back(s.x / 100.0, s.y / 100.0);
        }
        if (shape.points.size() < 2)
            continue;
        if (o.kind == FixtureObject::Kind::Area) {
            for (const mpl_writer::Area& a : style.areas)
                if (a.common.code == o.type) {
                    SetColour(shape, a.colour);
                    areas.push_back(shape);
                }
            continue;
        }
        for (const mpl_writer::Line& l : style.lines) {
            if (l.common.code != o.type)
                continue;
            shape.width = l.width1;
            SetColour(shape, l.colour1);
            (o.kind == FixtureObject::Kind::Line ? railways : casings).push_back(shape);
            if (l.width2 > 0) {
                shape.width = l.width2;
                SetColour(shape, l.colour2);
                fills.push_back(shape);
            }
        }
    }
    std::vector<CairoShape> scene = std::move(areas);
    for (auto* part : {&casings, &railways, &fills})
        scene.insert(scene.end(), part->begin(), part->end());
    return scene;
}

void DrawWithCairo(cairo_t* cr, const std::vector<CairoShape>& scene, std::uint32_t background) {
    CairoShape paper;
    SetColour(paper, background);
    cairo_set_source_rgb(cr, paper.r, paper.g, paper.b);
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const CairoShape& s : scene) {
        cairo_move_to(cr, s.points[0].first, s.points[0].second);
        for (std::size_t i = 1; i < s.points.size(); ++i)
            cairo_line_to(cr, s.points[i].first, s.points[i].second);
        cairo_set_source_rgb(cr, s.r, s.g, s.b);
        if (s.width == 0) {
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, s.width);
            cairo_stroke(cr);
        }
    }
    cairo_surface_flush(cairo_get_target(cr));
}

// One map written with the fixture writers and open in a map set, with its drawer.
class BenchMap {
public:
    explicit BenchMap(const FixtureTown& town) : town_(town) {
        FixtureMapWriter writer(town_);
        writer.WriteFolder(root_, L"\\Maps\\Bench");
        std::vector<std::string> styles;
        for (const FixtureLevel& level : town_.levels) {
            styles.push_back(level.dayStyle);
            styles.push_back(level.nightStyle);
        }
        mpl_writer::WriteFixtureStyles(root_, L"\\Maps\\Bench", styles);
        CreateMapSet(mapSet_, 8192, &DrawStyleSetFactory::Instance());
        const std::wstring path = L"\\Maps\\Bench\\" + writer.LevelFileName();
        if (!mapSet_.IsEmpty() && mapSet_->OpenMap(path.c_str(), 0))
            drawer_ = std::make_unique<MapSetDrawer>(mapSet_);
    }
    ~BenchMap() {
        drawer_.reset();
        if (!mapSet_.IsEmpty())
            mapSet_->CloseMap();
    }
    BenchMap(const BenchMap&) = delete;
    BenchMap& operator=(const BenchMap&) = delete;

    const FixtureTown& Town() const { return town_; }
    IMapDrawer* Drawer() { return drawer_.get(); }

private:
    TempDeviceRoot root_;
    FixtureTown town_;
    MapSetPtr mapSet_;
    std::unique_ptr<MapSetDrawer> drawer_;
};

void FrameAgainstCairo(benchmark::State& state, const FixtureTown& town, GeoPointF centre,
                       double scale, std::int32_t tilt) {
    BenchMap map(town);
    if (map.Drawer() == nullptr) {
        state.SkipWithError("the map does not open");
        return;
    }
    MapFrame frame(kWidth, kHeight);
    MapFrame::View view;
    view.centre = centre;
    view.scale = scale;
    view.tilt = tilt;
    // The first frame fills the render cache, as the first paint of a view does.
    if (frame.Draw(*map.Drawer(), view) != MapFrame::Result::Drawn) {
        state.SkipWithError("the frame is not drawn");
        return;
    }
    const std::unique_ptr<MapProjection> projection =
        MapFrame::MakeProjection(view, kWidth, kHeight);
    const std::vector<CairoShape> scene = CairoScene(town, *projection);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const std::uint32_t background = mpl_writer::FixtureBackground("Day.mpl");

    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (auto _ : state) {
        const MapFrame::Result result = frame.Draw(*map.Drawer(), view);
        benchmark::DoNotOptimize(result);
    }
    const double frameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::int64_t iterations = state.iterations();
    start = Clock::now();
    for (std::int64_t i = 0; i < iterations; ++i)
        DrawWithCairo(cr, scene, background);
    const double cairoSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    const double n = static_cast<double>(iterations);
    state.counters["frame_ms"] = frameSeconds / n * 1e3;
    state.counters["cairo_ms"] = cairoSeconds / n * 1e3;
    state.counters["ratio"] = frameSeconds / cairoSeconds;
    state.counters["shapes"] = static_cast<double>(scene.size());
}

void BM_FrameTown2D(benchmark::State& state) {
    FrameAgainstCairo(state, FixtureTownParsed(), kTownCentre, kTownScale, 0);
}
BENCHMARK(BM_FrameTown2D)->Unit(benchmark::kMillisecond);

void BM_FrameTown3D(benchmark::State& state) {
    FrameAgainstCairo(state, FixtureTownParsed(), kTownCentre, kTownScale, kTilt);
}
BENCHMARK(BM_FrameTown3D)->Unit(benchmark::kMillisecond);

void BM_FrameDense2D(benchmark::State& state) {
    FrameAgainstCairo(state, DenseTown(), kDenseCentre, kDenseScale, 0);
}
BENCHMARK(BM_FrameDense2D)->Unit(benchmark::kMillisecond);

void BM_FrameDense3D(benchmark::State& state) {
    FrameAgainstCairo(state, DenseTown(), kDenseCentre, kDenseScale, kTilt);
}
BENCHMARK(BM_FrameDense3D)->Unit(benchmark::kMillisecond);

} // namespace
