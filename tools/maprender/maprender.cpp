// maprender: draws a map around a position into a PNG file, as the map window would show
// it, so that a person can look at the renderer's output.
//
//   maprender <map> <lon> <lat> <scale> <output.png> [-tilt DEGREES] [-night]
//             [-size WIDTHxHEIGHT] [-route FROMLON FROMLAT TOLON TOLAT]
//             [-position LON LAT HEADING]
//
// <map>: a map database folder (as mapmake writes it), its level file, or a ".map"
// container. <lon> <lat>: the centre of the picture in degrees. <scale>: metres per pixel.
// -tilt: the tilted 3D view, the map leaning back by that many degrees (1 to 84) with the
// sky above the horizon (default: the flat 2D map). -night: the night style of the map's
// level (default: the day style). -size: the picture's size in pixels (default 480x272).
// -route: the route between the two positions, calculated on the map's routing data, drawn
// over the roads in the map control's route style. -position: the vehicle's marker there,
// pointing along the heading (degrees from north), as the map control draws it.
// The exit status is 0 when the picture was written, 1 when the map cannot be read, the
// position lies outside it, nothing can be drawn at the scale, the route cannot be
// calculated or the file cannot be written, 2 for bad arguments.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/mapset/MapSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "maprender/NullMapDrawCallback.h"
#include "navlib/MapControlImpl.h"
#include "navlib/PositionMarker.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "routing/MapDatasetLinkAdapter.h"
#include "routing/MapDatasetRouteAccess.h"
#include "routing/RoutingEngine.h"
#include "tools/maprender/MapFrame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The largest picture side the tool draws.
constexpr long kMaxSide = 4096;
constexpr std::uint32_t kCacheKB = 4096;

int Usage() {
    std::fprintf(stderr, "usage: maprender <map folder | level file | map.map> <lon> <lat> "
                         "<metres per pixel> <output.png> [-tilt DEGREES] [-night] "
                         "[-size WIDTHxHEIGHT] [-route FROMLON FROMLAT TOLON TOLAT] "
                         "[-position LON LAT HEADING]\n");
    return 2;
}

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

bool ParseWhole(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && low <= out && out <= high;
}

bool ParseSize(const std::string& text, long& width, long& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    return ParseWhole(w.c_str(), 1, kMaxSide, width) && ParseWhole(h.c_str(), 1, kMaxSide, height);
}

// The file the map set opens: the container or level file itself, or the one level file
// of a map folder. Empty (with the reason) when there is none.
std::string MainFile(const std::string& given, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(given, ec))
        return given;
    if (!fs::is_directory(given, ec)) {
        error = "no such map";
        return {};
    }
    std::vector<fs::path> levels;
    for (const fs::directory_entry& entry : fs::directory_iterator(given, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".lvl")
            levels.push_back(entry.path());
    }
    if (levels.size() != 1) {
        error = levels.empty() ? "no level file (.lvl) in the map folder"
                               : "more than one level file (.lvl) in the map folder";
        return {};
    }
    return levels.front().string();
}

// The route's shape, element after element; empty (with the reason) when it cannot be had.
std::vector<GeoPointF> CalculateRoute(const std::string& mainFile, GeoPointF from, GeoPointF to,
                                      std::string& error) {
    BlockCachePtr cache;
    CreateBlockCache(cache, kCacheKB);
    MapDatasetPtr dataset;
    CreateDatasets(dataset, cache);
    if (!dataset || !dataset->Open(ToDevicePath(mainFile).c_str(), 0)) {
        error = "the map's objects cannot be read";
        return {};
    }
    // The route data beside a level file, or in the container itself.
    std::error_code ec;
    const fs::path beside = fs::path(mainFile).parent_path() / "Route.rd";
    const fs::path data = fs::path(mainFile).extension() == ".lvl" ? beside : fs::path(mainFile);
    if (!fs::is_regular_file(data, ec)) {
        error = "no routing data (Route.rd) beside the map";
        return {};
    }
    RouteMapAccessPtr access(new MapDatasetRouteAccess(dataset));
    MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(dataset));
    RoutingEngine engine{RoutingEngine::Retrieval(), access, adapter};
    if (!engine.OpenRouteData(ToDevicePath(data.string()).c_str())) {
        error = "the routing data cannot be read";
        return {};
    }
    RoutingGraphPtr graph;
    engine.GetRoutingGraph(graph);
    static_cast<MapDatasetRouteAccess*>(access.get())->SetGraph(graph);
    std::list<RoutePointPtr> points;
    for (const GeoPointF& p : {from, to}) {
        RoutePointCandidate candidate;
        candidate.placedPoint = candidate.referencePoint = p;
        points.push_back(RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {candidate})));
    }
    RouteResult result(RoutingEngine::kUnusablePoints);
    std::int32_t leg = 0;
    engine.CalculateRoute(result, points, &leg, nullptr, 0);
    std::vector<GeoPointF> shape;
    if (result.code == RoutingEngine::kCalculated && result.route) {
        for (RoutePtr walk = result.route->NewFromStart(); walk->IsValid(); walk->Next()) {
            const RouteElement* e = walk->GetCurrent();
            if (e->shape.empty())
                shape.push_back(e->startPoint);
            shape.insert(shape.end(), e->shape.begin(), e->shape.end());
        }
    }
    if (shape.size() < 2)
        error = "no route between the positions";
    return shape;
}

// Draws the route over the roads: as the map control does, once the line groups are done.
class RouteOverlay : public NullMapDrawCallback {
public:
    RouteOverlay(IMapDrawer& drawer, const std::vector<GeoPointF>& route) : drawer_(drawer) {
        for (const GeoPointF& p : route)
            points_.push_back(DegreesToMicroDegrees(p));
    }
    std::uint32_t BeginDraw(MapDrawTarget&) override {
        drawn_ = false;
        return MapSetDrawer::kCallBeginGroup;
    }
    std::uint32_t BeginGroup(MapDrawTarget&, std::uint32_t group, std::uint32_t*) override {
        if ((group >> 16) > 1 && !drawn_) {
            drawn_ = true;
            drawer_.SetOverlayPolyline(points_, MapControlImpl::kRouteStyle);
        }
        return 0;
    }

private:
    IMapDrawer& drawer_;
    std::vector<GeoPoint> points_;
    bool drawn_ = false;
};

bool ParseNumbers(char** argv, int& i, int argc, int count, std::vector<double>& out) {
    out.clear();
    for (int k = 1; k <= count; ++k) {
        double value = 0.0;
        if (i + k >= argc || !ParseNumber(argv[i + k], value))
            return false;
        out.push_back(value);
    }
    i += count;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The font lookup ends after everything else main makes, on every way out.
    struct FontLookupEnd {
        ~FontLookupEnd() { platform::EndFontLookup(); }
    } fontLookupEnd;
    if (argc < 6)
        return Usage();
    MapFrame::View view;
    double lon = 0.0, lat = 0.0;
    if (!ParseNumber(argv[2], lon) || !ParseNumber(argv[3], lat) ||
        !ParseNumber(argv[4], view.scale) || lon < -180.0 || lon > 180.0 || lat < -90.0 ||
        lat > 90.0 || !(view.scale > 0.0))
        return Usage();
    view.centre = GeoPointF{static_cast<float>(lon), static_cast<float>(lat)};
    long width = MapFrame::kDefaultWidth, height = MapFrame::kDefaultHeight;
    std::vector<double> numbers, routeEnds, position;
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        long tilt = 0;
        if (option == "-tilt" && i + 1 < argc && ParseWhole(argv[i + 1], 1, 84, tilt)) {
            view.tilt = static_cast<std::int32_t>(tilt);
            ++i;
        } else if (option == "-night") {
            view.night = true;
        } else if (option == "-size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
            ++i;
        } else if (option == "-route" && ParseNumbers(argv, i, argc, 4, numbers)) {
            routeEnds = numbers;
        } else if (option == "-position" && ParseNumbers(argv, i, argc, 3, numbers)) {
            position = numbers;
        } else {
            return Usage();
        }
    }
    const std::string output = argv[5];

    platform::SetDeviceRoot("/");
    std::string error;
    const std::string mainFile = MainFile(argv[1], error);
    if (mainFile.empty()) {
        std::fprintf(stderr, "maprender: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    MapSetPtr mapSet;
    CreateMapSet(mapSet, kCacheKB, &DrawStyleSetFactory::Instance());
    if (mapSet.IsEmpty()) {
        std::fprintf(stderr, "maprender: cannot make the map set\n");
        return 1;
    }
    MapSetDrawer drawer(mapSet);
    if (!drawer.OpenMap(ToDevicePath(mainFile).c_str(), 0)) {
        std::fprintf(stderr, "maprender: %s: not a map this program reads\n", argv[1]);
        return 1;
    }
    std::unique_ptr<RouteOverlay> overlay;
    if (!routeEnds.empty()) {
        const std::vector<GeoPointF> route = CalculateRoute(
            mainFile, GeoPointF{static_cast<float>(routeEnds[0]), static_cast<float>(routeEnds[1])},
            GeoPointF{static_cast<float>(routeEnds[2]), static_cast<float>(routeEnds[3])}, error);
        if (route.empty()) {
            std::fprintf(stderr, "maprender: %s: %s\n", argv[1], error.c_str());
            drawer.CloseMap();
            return 1;
        }
        overlay = std::make_unique<RouteOverlay>(drawer, route);
    }
    int result = 0;
    MapFrame frame(static_cast<int>(width), static_cast<int>(height));
    const MapFrame::Result drawn = frame.Draw(drawer, view, overlay.get());
    if (drawn == MapFrame::Result::Drawn && !position.empty()) {
        const std::unique_ptr<MapProjection> projection =
            MapFrame::MakeProjection(view, frame.Width(), frame.Height());
        const PixelPoint at = DividePointBy100(projection->GeoToScreen(DegreesToMicroDegrees(
            GeoPointF{static_cast<float>(position[0]), static_cast<float>(position[1])})));
        PositionMarker marker;
        marker.Draw(frame.GetDC(), frame.Width(), frame.Height(), at.x, at.y, position[2],
                    view.tilt);
    }
    if (drawn != MapFrame::Result::Drawn) {
        std::fprintf(stderr, "maprender: %s at %.6f %.6f, %g m per pixel: %s\n", argv[1], lon, lat,
                     view.scale, MapFrame::ResultText(drawn));
        result = 1;
    } else if (!frame.WritePng(output, error)) {
        std::fprintf(stderr, "maprender: %s: %s\n", output.c_str(), error.c_str());
        result = 1;
    }
    drawer.CloseMap();
    return result;
}
