// Full frames of the map at 480x272, as the map window paints them: a draw target over a
// 16-bit picture, the map set's drawing of every object in view, the labels over it. Two
// maps: the fixture town, and a generated dense map of 5,000 objects in view (roads of ten
// classes, railways and small areas). Flat and tilted views.
//
// Each benchmark runs its baseline in the same run, doing the frame's work per frame: cairo
// queries the objects of the map's dataset, reads and projects their points through the
// frame's projection, looks up the styles' widths and colours, fills the areas, strokes
// the road casings, the railways and the road fills the way the map draws wide lines (flat
// start, round corners and end) and draws the names as text, onto an RGB565 image surface
// of the same size; with cairo's antialiasing off (argument 0) and on (1). It reports
// "frame_ms" and "cairo_ms" per frame and "ratio", frame over cairo.
#include "mapdata/dataset/MapDataset.h"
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
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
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

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// How cairo draws one type: a filled area, or a line of one or two strokes (casing, fill)
// in the style's widths and colours (COLORREF values, red in the low byte).
struct CairoStyle {
    bool area = false;
    bool railway = false;
    double width1 = 0, width2 = 0;
    std::uint32_t colour1 = 0, colour2 = 0;
};

// The fixture day style by type code, as the style set holds it.
std::map<std::uint16_t, CairoStyle> CairoStyles() {
    const mpl_writer::File style = mpl_writer::FixtureStyle("Day.mpl");
    std::map<std::uint16_t, CairoStyle> styles;
    for (const mpl_writer::Area& a : style.areas) {
        CairoStyle& s = styles[a.common.code];
        s.area = true;
        s.colour1 = a.colour;
    }
    for (const mpl_writer::Line& l : style.lines) {
        CairoStyle& s = styles[l.common.code];
        s.railway = l.common.code >= 2000 && l.common.code < 3000;
        s.width1 = l.width1;
        s.colour1 = l.colour1;
        s.width2 = l.width2;
        s.colour2 = l.colour2;
    }
    return styles;
}

void SetColour(cairo_t* cr, std::uint32_t colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

struct CairoShape {
    std::vector<std::pair<double, double>> points;
    double width = 0; // 0: a filled area
    std::uint32_t colour = 0;
};

struct CairoLabel {
    double x = 0, y = 0;
    std::string text;
};

// A stroke as the map's wide lines are drawn: flat at the start, round at each corner and
// at the end (a disc of the line's width); lines under 3 pixels without the discs.
void StrokeLikeTheMap(cairo_t* cr, const CairoShape& s) {
    SetColour(cr, s.colour);
    cairo_set_line_width(cr, s.width);
    cairo_set_line_join(cr, s.width < 3 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, s.points[0].first, s.points[0].second);
    for (std::size_t i = 1; i < s.points.size(); ++i)
        cairo_line_to(cr, s.points[i].first, s.points[i].second);
    cairo_stroke(cr);
    if (s.width >= 3) {
        cairo_arc(cr, s.points.back().first, s.points.back().second, s.width / 2, 0,
                  6.283185307179586);
        cairo_fill(cr);
    }
}

// One frame with cairo, doing the frame's work: the query of the objects in view from the
// map's dataset, their points read and projected, the style looked up, the areas filled,
// then the road casings, railways and road fills stroked, and the names of named objects
// drawn as text at their first point. Answers the number of shapes drawn.
std::size_t DrawWithCairo(cairo_t* cr, MapDataset& dataset, const GeoRectF& rect,
                          const MapProjection& projection,
                          const std::map<std::uint16_t, CairoStyle>& styles,
                          std::uint32_t background) {
    SetColour(cr, background);
    cairo_paint(cr);
    std::vector<CairoShape> areas, casings, railways, fills;
    std::vector<CairoLabel> labels;
    IMapObjectIteratorPtr it;
    dataset.QueryObjects(it, rect, 0, 0);
    for (bool valid = !it.IsEmpty() && it->IsValid(); valid; valid = it->Next()) {
        MapObjectPtr object;
        it->Current(object);
        if (object.IsEmpty() || object->GetPointCount() < 2)
            continue;
        const auto style = styles.find(object->GetTypeCode());
        if (style == styles.end())
            continue;
        CairoShape shape;
        for (std::int16_t i = 0; i < object->GetPointCount(); ++i) {
            GeoPointF point{0, 0};
            object->GetPoint(point, static_cast<std::uint32_t>(i));
            const ScreenPoint p = projection.GeoToScreen(DegreesToMicroDegrees(point));
            shape.points.emplace_back(p.x / 100.0, p.y / 100.0);
        }
        const wchar_t* name = object->GetName();
        if (name != nullptr && *name != 0) {
            const std::wstring wide = name;
            labels.push_back({shape.points[0].first, shape.points[0].second,
                              std::string(wide.begin(), wide.end())});
        }
        const CairoStyle& s = style->second;
        if (s.area) {
            shape.colour = s.colour1;
            areas.push_back(std::move(shape));
            continue;
        }
        shape.width = s.width1;
        shape.colour = s.colour1;
        if (s.width2 > 0) {
            CairoShape fill = shape;
            fill.width = s.width2;
            fill.colour = s.colour2;
            fills.push_back(std::move(fill));
        }
        (s.railway ? railways : casings).push_back(std::move(shape));
    }
    for (const CairoShape& a : areas) {
        SetColour(cr, a.colour);
        cairo_move_to(cr, a.points[0].first, a.points[0].second);
        for (std::size_t i = 1; i < a.points.size(); ++i)
            cairo_line_to(cr, a.points[i].first, a.points[i].second);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    for (const auto* part : {&casings, &railways, &fills}) {
        for (const CairoShape& line : *part)
            StrokeLikeTheMap(cr, line);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const CairoLabel& label : labels) {
        cairo_move_to(cr, label.x, label.y);
        cairo_show_text(cr, label.text.c_str());
    }
    cairo_surface_flush(cairo_get_target(cr));
    return areas.size() + casings.size() + railways.size() + fills.size();
}

// The rectangle of every object of the town: both maps are wholly in view.
GeoRectF TownRect(const FixtureTown& town) {
    GeoRectF r{180, 90, -180, -90};
    for (const FixtureObject& o : town.objects) {
        for (const auto& [lon, lat] : o.points) {
            r.x0 = std::min(r.x0, static_cast<float>(lon));
            r.y0 = std::min(r.y0, static_cast<float>(lat));
            r.x1 = std::max(r.x1, static_cast<float>(lon));
            r.y1 = std::max(r.y1, static_cast<float>(lat));
        }
    }
    return r;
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
    // The dataset of the most detailed level.
    MapDatasetPtr Dataset() { return mapSet_->GetRetrievalEngine(0.0f, nullptr); }

private:
    TempDeviceRoot root_;
    FixtureTown town_;
    MapSetPtr mapSet_;
    std::unique_ptr<MapSetDrawer> drawer_;
};

// range(0): cairo's antialiasing off (0) or on (1).
void FrameAgainstCairo(benchmark::State& state, const FixtureTown& town, GeoPointF centre,
                       double scale, std::int32_t tilt) {
    BenchMap map(town);
    MapDatasetPtr dataset = map.Drawer() != nullptr ? map.Dataset() : MapDatasetPtr();
    if (map.Drawer() == nullptr || !dataset) {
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
    const std::map<std::uint16_t, CairoStyle> styles = CairoStyles();
    const GeoRectF rect = TownRect(town);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, state.range(0) != 0 ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    const std::uint32_t background = mpl_writer::FixtureBackground("Day.mpl");

    // Both sides draw on this thread: its processor time, which the machine's load does
    // not stretch.
    double start = ThreadSeconds();
    for (auto _ : state) {
        const MapFrame::Result result = frame.Draw(*map.Drawer(), view);
        benchmark::DoNotOptimize(result);
    }
    const double frameSeconds = ThreadSeconds() - start;
    const std::int64_t iterations = state.iterations();
    std::size_t shapes = 0;
    start = ThreadSeconds();
    for (std::int64_t i = 0; i < iterations; ++i)
        shapes = DrawWithCairo(cr, *dataset, rect, *projection, styles, background);
    const double cairoSeconds = ThreadSeconds() - start;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    const double n = static_cast<double>(iterations);
    state.counters["frame_ms"] = frameSeconds / n * 1e3;
    state.counters["cairo_ms"] = cairoSeconds / n * 1e3;
    state.counters["ratio"] = frameSeconds / cairoSeconds;
    state.counters["shapes"] = static_cast<double>(shapes);
}

void BM_FrameTown2D(benchmark::State& state) {
    FrameAgainstCairo(state, FixtureTownParsed(), kTownCentre, kTownScale, 0);
}
BENCHMARK(BM_FrameTown2D)
    ->ArgName("cairo_antialias")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_FrameTown3D(benchmark::State& state) {
    FrameAgainstCairo(state, FixtureTownParsed(), kTownCentre, kTownScale, kTilt);
}
BENCHMARK(BM_FrameTown3D)
    ->ArgName("cairo_antialias")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_FrameDense2D(benchmark::State& state) {
    FrameAgainstCairo(state, DenseTown(), kDenseCentre, kDenseScale, 0);
}
BENCHMARK(BM_FrameDense2D)
    ->ArgName("cairo_antialias")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_FrameDense3D(benchmark::State& state) {
    FrameAgainstCairo(state, DenseTown(), kDenseCentre, kDenseScale, kTilt);
}
BENCHMARK(BM_FrameDense3D)
    ->ArgName("cairo_antialias")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
