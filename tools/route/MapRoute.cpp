/*
 * Loads route data into a routing engine, together with the map found beside it, and calculates
 * routes through given positions. One dataset, read through the block cache, serves both the map
 * access and the link adapter that the engine is built with. Open has to succeed before Calculate,
 * which uses the engine without checking that it exists.
 */
#include "tools/route/MapRoute.h"

#include "framework/core/ErrorInfo.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cctype>
#include <list>

namespace fs = std::filesystem;

namespace {

// Gives the path from the file system's root with backslashes, to match the device root "/" that
// Open sets: /maps/a.rd becomes \maps\a.rd.
std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

// The map of the route data: a container is its own map; beside a settings file, the first
// level file of its folder. Empty when there is none.
fs::path MapBeside(const fs::path& data) {
    // Lower-cased so that .MAP counts as a container too.
    std::string tail = data.extension().string();
    for (char& c : tail) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (tail == ".map") {
        return data;
    }
    std::error_code ec;
    std::vector<fs::path> levels;
    // A bare file name has an empty parent path, so the current folder is searched. If the folder
    // cannot be read, ec takes the error and the list stays empty.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(data.parent_path().empty() ? "." : data.parent_path(), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".lvl") {
            levels.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the choice repeatable, a.lvl before b.lvl.
    std::sort(levels.begin(), levels.end());
    return levels.empty() ? fs::path() : levels.front();
}

} // namespace

const char* MapRoute::ResultText(std::int32_t code) {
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

bool MapRoute::Open(const fs::path& data, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(data, ec)) {
        error = data.string() + ": no such file";
        return false;
    }
    platform::SetDeviceRoot("/");
    // The map beside the data, when there is one, gives the routes their shapes.
    const fs::path mapPath = MapBeside(data);
    if (!mapPath.empty()) {
        CreateBlockCache(cache_, 4096);
        CreateDatasets(dataset_, cache_);
        // MapBeside hands back data itself for a container, so equality tells the two cases apart.
        // A separate level file that fails to open ends Open, while a container goes on with
        // mapAccess_ empty.
        const bool container = mapPath == data;
        if (dataset_ && dataset_->Open(ToDevicePath(mapPath).c_str(), 0)) {
            mapAccess_ = RouteMapAccessPtr(new MapDatasetRouteAccess(dataset_));
            adapter_ = MapLinkAdapterPtr(new MapDatasetLinkAdapter(dataset_));
        } else if (!container) {
            error = mapPath.string() + ": not a map this program reads";
            return false;
        }
        // A container of route data without a map routes without shapes, as a plain
        // settings file does.
    }
    // Built after the map part because it takes the access and adapter here; both are null when no
    // map was opened.
    engine_ = std::make_unique<RoutingEngine>(RoutingEngine::Retrieval(), mapAccess_, adapter_);
    const bool opened = engine_->OpenRouteData(ToDevicePath(data).c_str());
    // The graph is fetched once the route data is loaded. The cast below holds because mapAccess_
    // is only ever set to a MapDatasetRouteAccess.
    if (opened && mapAccess_) {
        RoutingGraphPtr graph;
        engine_->GetRoutingGraph(graph);
        static_cast<MapDatasetRouteAccess*>(mapAccess_.get())->SetGraph(graph);
    }
    if (!opened) {
        // With no error info on this thread the message shows error 0.
        IErrorInfo* info = GetThreadErrorInfo();
        error = data.string() + ": cannot load the route data (error " +
                std::to_string(info != nullptr ? info->GetErrorCode() : 0u) + ")";
        return false;
    }
    return true;
}

RouteResult MapRoute::Calculate(const std::vector<GeoPointF>& points, bool shortest,
                                std::int32_t& leg) {
    // Works on a copy, so the engine's other settings go back unchanged.
    RouteCalculationParameters parameters = *engine_->GetCalculationParameters();
    if (shortest) {
        parameters.mode = 0;
    }
    engine_->SetCalculationParameters(&parameters);
    // Without map objects every position is placed by the search on its nearest crossing.
    std::list<RoutePointPtr> list;
    for (const GeoPointF& p : points) {
        // Each position becomes a route point with a single candidate, in the order given.
        RoutePointCandidate candidate;
        candidate.placedPoint = candidate.referencePoint = p;
        list.push_back(RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {candidate})));
    }
    // The result and leg get defined values before the engine receives them to fill in.
    RouteResult result(RoutingEngine::kUnusablePoints);
    leg = 0;
    engine_->CalculateRoute(result, list, &leg, nullptr, 0);
    return result;
}
