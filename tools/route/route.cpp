// route: calculates a route on a map's routing data from the first position to the last,
// through the positions between them, and prints each leg's search outcome, length, travel
// time and elements, then the whole route's.
//
//   route <route data settings (.rd) | map container (.map)> <lon> <lat> <lon> <lat>
//         [<lon> <lat> ...] [-shortest]
//
// Positions are placed on the nearest crossing of the network. The exit status is 0 when
// every leg was found, 1 when one was not (or the data cannot be read), 2 for bad arguments.

#include "framework/core/ErrorInfo.h"
#include "platform/files/Files.h"
#include "routing/RouteDataLoader.h"
#include "routing/RouteSearch.h"
#include "routing/RoutingGraph.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

const char* OutcomeText(std::int32_t outcome) {
    switch (static_cast<SearchOutcome>(outcome)) {
    case SearchOutcome::Cancelled:
        return "cancelled";
    case SearchOutcome::Found:
        return "route found";
    case SearchOutcome::TableFull:
        return "crossing table full (backward search)";
    case SearchOutcome::ForwardTableFull:
        return "crossing table full (forward search)";
    case SearchOutcome::NoRoute:
        return "no route";
    case SearchOutcome::StartNotPlaced:
        return "start not on the network";
    case SearchOutcome::TargetNotPlaced:
        return "target not on the network";
    case SearchOutcome::SameEnds:
        return "start and target are the same";
    default:
        return "the ends cannot be used";
    }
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
    RoutingParameters parameters;
    std::vector<GeoPointF> points;
    std::vector<std::string> numbers;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-shortest") {
            parameters.routeType = 0;
            parameters.BuildCostTable();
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
    RoutingGraphPtr graph(new RoutingGraph());
    if (!graph || !LoadRouteData(*graph, path)) {
        IErrorInfo* error = GetThreadErrorInfo();
        std::fprintf(stderr, "route: %s: cannot load the route data (error %u)\n", argv[1],
                     error != nullptr ? error->GetErrorCode() : 0u);
        return 1;
    }
    RouteSearch search;
    search.SetGraph(graph);
    search.LoadZones(path.c_str());
    search.SetParams(parameters);
    double totalLength = 0.0;
    double totalSeconds = 0.0;
    std::size_t totalElements = 0;
    for (std::size_t leg = 0; leg + 1 < points.size(); ++leg) {
        RoutePointCandidate start, target;
        start.placedPoint = start.referencePoint = points[leg];
        target.placedPoint = target.referencePoint = points[leg + 1];
        RouteSearchRequest request;
        request.reuseFlag = 1;
        const std::int32_t outcome = search.Calculate(start, target, request);
        std::printf("leg %zu: outcome %d (%s)\n", leg + 1, outcome, OutcomeText(outcome));
        if (outcome != static_cast<std::int32_t>(SearchOutcome::Found)) {
            std::printf("route: outcome %d (%s) in leg %zu\n", outcome, OutcomeText(outcome),
                        leg + 1);
            return 1;
        }
        RouteElementsPtr route = search.GetRoute();
        const double length = search.GetTotalLength();
        const double seconds = static_cast<double>(search.GetTotalHours()) * 3600.0;
        std::printf("  length %.0f m, time %.0f s, %zu elements\n", length, seconds,
                    route->elements.size());
        for (const RouteElement& e : route->elements) {
            std::printf("  link %u length %d m time %d s from %.6f %.6f\n", e.linkId, e.length,
                        e.travelTime, e.startPoint.x, e.startPoint.y);
        }
        totalLength += length;
        totalSeconds += seconds;
        totalElements += route->elements.size();
    }
    std::printf("route: outcome %d (%s), length %.0f m, time %.0f s, %zu elements\n",
                static_cast<std::int32_t>(SearchOutcome::Found),
                OutcomeText(static_cast<std::int32_t>(SearchOutcome::Found)), totalLength,
                totalSeconds, totalElements);
    return 0;
}
