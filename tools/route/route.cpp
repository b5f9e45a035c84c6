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

#include "tools/route/MapRoute.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: route <route data (.rd) | map container (.map)> <lon> <lat> "
                         "<lon> <lat> [<lon> <lat> ...] [-shortest]\n");
    return 2;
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
    MapRoute map;
    std::string error;
    if (!map.Open(argv[1], error)) {
        std::fprintf(stderr, "route: %s\n", error.c_str());
        return 1;
    }
    std::int32_t leg = 0;
    const RouteResult result = map.Calculate(points, shortest, leg);
    std::size_t elements = 0;
    if (result.route) {
        for (RoutePtr walk = result.route->NewFromStart(); walk->IsValid(); walk->Next()) {
            const RouteElement* e = walk->GetCurrent();
            std::printf("  link %u length %d m time %d s from %.6f %.6f", e->linkId, e->length,
                        e->travelTime, e->startPoint.x, e->startPoint.y);
            if (map.HasShapes()) {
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
                result.code, MapRoute::ResultText(result.code), points.size() - 2, result.length,
                result.travelTime, elements);
    if (result.code != RoutingEngine::kCalculated && result.code != RoutingEngine::kSameEnds) {
        std::printf("route: failed in the leg from point %d\n", leg + 1);
        return 1;
    }
    return 0;
}
