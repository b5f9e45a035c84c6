// route: calculates a route on a map's routing data from the first position to the last,
// through the positions between them (via points), with the routing engine, and prints the
// route's elements and the engine's result code, length and travel time.
//
//   route <route data settings (.rd) | map container (.map)> <lon> <lat> <lon> <lat>
//         [<lon> <lat> ...] [-shortest]
//
// Positions are placed on the nearest crossing of the network. When the map lies beside the
// route data (its level file in the same folder, or the container itself), the route's
// elements carry their shapes from the map and each element's shape is printed with it. The
// exit status is 0 when the route was calculated, 1 when not (or the data cannot be read), 2
// for bad arguments.

#include "framework/core/ErrorInfo.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "platform/files/Files.h"
#include "routing/MapDatasetLinkAdapter.h"
#include "routing/MapDatasetRouteAccess.h"
#include "routing/RoutingEngine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

int Usage() {
    std::fprintf(stderr, "usage: route <route data (.rd) | map container (.map)> <lon> <lat> "
                         "<lon> <lat> [<lon> <lat> ...] [-shortest]\n");
    return 2;
}

const char* ResultText(std::int32_t code) {
    switch (code) {
    case RoutingEngine::kCancelled:
        return "cancelled";
    case RoutingEngine::kUnusablePoints:
        return "fewer than two usable points";
    case RoutingEngine::kStartUnusable:
        return "start not usable";
    case RoutingEngine::kTargetUnusable:
        return "target not usable";
    case RoutingEngine::kSameEnds:
        return "start and target are the same";
    case RoutingEngine::kNoRouteData:
        return "no route data";
    case RoutingEngine::kCalculated:
        return "route calculated";
    case RoutingEngine::kNoRoute:
        return "no route";
    default:
        return "the route cannot be calculated";
    }
}

// The map of the route data: a container is its own map; beside a settings file, the first
// level file of its folder. Empty when there is none.
fs::path MapBeside(const fs::path& data) {
    std::string tail = data.extension().string();
    for (char& c : tail) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (tail == ".map") {
        return data;
    }
    std::error_code ec;
    std::vector<fs::path> levels;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(data.parent_path().empty() ? "." : data.parent_path(), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".lvl") {
            levels.push_back(entry.path());
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels.empty() ? fs::path() : levels.front();
}

bool ParseNumber(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        return Usage();
    }
    bool shortest = false;
    std::vector<GeoPointF> points;
    std::vector<std::string> numbers;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-shortest") {
            shortest = true;
        } else {
            numbers.push_back(arg);
        }
    }
    if (numbers.size() < 4 || numbers.size() % 2 != 0) {
        return Usage();
    }
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        GeoPointF p{0.0f, 0.0f};
        if (!ParseNumber(numbers[i].c_str(), p.x) || !ParseNumber(numbers[i + 1].c_str(), p.y)) {
            return Usage();
        }
        points.push_back(p);
    }
    std::error_code ec;
    if (!fs::is_regular_file(argv[1], ec)) {
        std::fprintf(stderr, "route: %s: no such file\n", argv[1]);
        return 1;
    }
    platform::SetDeviceRoot("/");
    const std::wstring path = ToDevicePath(argv[1]);
    // The map beside the data, when there is one, gives the routes their shapes.
    BlockCachePtr cache;
    MapDatasetPtr dataset;
    RouteMapAccessPtr mapAccess;
    MapLinkAdapterPtr adapter;
    const fs::path mapPath = MapBeside(argv[1]);
    if (!mapPath.empty()) {
        CreateBlockCache(cache, 4096);
        CreateDatasets(dataset, cache);
        const bool container = mapPath == fs::path(argv[1]);
        if (dataset && dataset->Open(ToDevicePath(mapPath).c_str(), 0)) {
            mapAccess = RouteMapAccessPtr(new MapDatasetRouteAccess(dataset));
            adapter = MapLinkAdapterPtr(new MapDatasetLinkAdapter(dataset));
        } else if (!container) {
            std::fprintf(stderr, "route: %s: not a map this program reads\n",
                         mapPath.string().c_str());
            return 1;
        }
        // A container of route data without a map routes without shapes, as a plain
        // settings file does.
    }
    RoutingEngine engine{RoutingEngine::Retrieval(), mapAccess, adapter};
    const bool opened = engine.OpenRouteData(path.c_str());
    if (opened && mapAccess) {
        RoutingGraphPtr graph;
        engine.GetRoutingGraph(graph);
        static_cast<MapDatasetRouteAccess*>(mapAccess.get())->SetGraph(graph);
    }
    if (!opened) {
        IErrorInfo* error = GetThreadErrorInfo();
        std::fprintf(stderr, "route: %s: cannot load the route data (error %u)\n", argv[1],
                     error != nullptr ? error->GetErrorCode() : 0u);
        return 1;
    }
    RouteCalculationParameters parameters = *engine.GetCalculationParameters();
    if (shortest) {
        parameters.mode = 0;
    }
    engine.SetCalculationParameters(&parameters);
    // Without map objects every position is placed by the search on its nearest crossing.
    std::list<RoutePointPtr> list;
    for (const GeoPointF& p : points) {
        RoutePointCandidate candidate;
        candidate.placedPoint = candidate.referencePoint = p;
        list.push_back(RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {candidate})));
    }
    RouteResult result(RoutingEngine::kUnusablePoints);
    std::int32_t leg = 0;
    engine.CalculateRoute(result, list, &leg, nullptr, 0);
    std::size_t elements = 0;
    if (result.route) {
        for (RoutePtr walk = result.route->NewFromStart(); walk->IsValid(); walk->Next()) {
            const RouteElement* e = walk->GetCurrent();
            std::printf("  link %u length %d m time %d s from %.6f %.6f", e->linkId, e->length,
                        e->travelTime, e->startPoint.x, e->startPoint.y);
            if (mapAccess) {
                std::printf("  shape %zu points", e->shape.size());
                if (!e->shape.empty()) {
                    std::printf(" %.6f %.6f to %.6f %.6f", e->shape.front().x, e->shape.front().y,
                                e->shape.back().x, e->shape.back().y);
                }
            }
            std::printf("\n");
            ++elements;
        }
    }
    std::printf("route: result %d (%s), %zu via points, length %d m, time %d s, %zu elements\n",
                result.code, ResultText(result.code), points.size() - 2, result.length,
                result.travelTime, elements);
    if (result.code != RoutingEngine::kCalculated && result.code != RoutingEngine::kSameEnds) {
        std::printf("route: failed in the leg from point %d\n", leg + 1);
        return 1;
    }
    return 0;
}
