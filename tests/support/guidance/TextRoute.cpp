#include "tests/support/guidance/TextRoute.h"

#include "framework/geo/GeoMath.h"
#include "routing/CalculatedRoute.h"
#include "tests/support/routing/FakeRouteMap.h"

#include <stdexcept>

TextRoute::TextRoute(const std::string& drawing, const TextNetworkOptions& options)
    : net(ParseTextNetwork(drawing, options)), fixture(net.network) {}

TextRoute::TextRoute(TextNetwork network) : net(std::move(network)), fixture(net.network) {}

GeoPointF TextRoute::Point(char crossing) const {
    const RouteCrossingPlan& c =
        net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(crossing))];
    return GeoPointF{c.lon, c.lat};
}

std::uint32_t TextRoute::Link(char at, char to) const {
    const RouteCrossingPlan& c =
        net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(at))];
    return c.links[net.LinkAt(at, to)].linkId;
}

void TextRoute::Name(char a, char b, const std::wstring& name) {
    names_[Link(a, b)] = name;
    names_[Link(b, a)] = name;
}

bool TextRoute::GetStreetName(std::uint32_t linkId, std::wstring& out) {
    auto it = names_.find(linkId);
    if (it == names_.end()) {
        return false;
    }
    out = it->second;
    return true;
}

namespace {

RouteMapAccessPtr RoadObjects(const TextRoute& route) {
    RouteMapAccessPtr map(new FakeRouteMap());
    FakeRouteMap& objects = static_cast<FakeRouteMap&>(*map);
    for (const TextNetwork::Road& road : route.net.roads) {
        const std::vector<GeoPointF> shape = {route.Point(road.from), route.Point(road.to)};
        objects.AddObject(road.linkId, 0, shape);
        objects.AddObject(road.linkId + 1, 0, shape);
    }
    return map;
}

} // namespace

RouteResult TextRoute::Calculate(const std::string& path, float startShare, bool turnAround) {
    if (path.size() < 2 || !fixture.loaded) {
        throw std::runtime_error("a route needs two crossings and a loaded network");
    }
    RouteMapAccessPtr map = RoadObjects(*this);
    RouteElementsPtr block(new RouteElements());
    std::int32_t length = 0;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const GeoPointF from = Point(path[k]);
        const GeoPointF to = Point(path[k + 1]);
        RouteElement e;
        // The element carries the id its road has at the crossing it leads to: the junction
        // lists of the next element find the arriving road there by that id.
        e.linkId = Link(path[k + 1], path[k]);
        e.startPoint = from;
        if (k == 0 && startShare < 1.0f) {
            e.startPoint =
                GeoPointF{to.x + (from.x - to.x) * startShare, to.y + (from.y - to.y) * startShare};
        }
        e.length = static_cast<std::int32_t>(FlatDistance(e.startPoint, to.x, to.y));
        e.travelTime = e.length / 10;
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(path[k + 1]))];
        e.flags[1] =
            static_cast<std::uint8_t>(c.links[net.LinkAt(path[k + 1], path[k])].flags & 3u);
        e.crossing = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
        length += e.length;
        block->elements.push_back(e);
    }
    block->target = Point(path.back());
    RoutePtr route(new CalculatedRoute(block, fixture.shared, map, 1, turnAround));
    // A turn-around start drives the first road twice over.
    length = 0;
    std::int32_t time = 0;
    for (const RouteElement& e : block->elements) {
        length += e.length;
        time += e.travelTime;
    }
    return RouteResult(RouteResult::kCalculated, route, length, time, RoutePointPtr(),
                       RoutePointPtr());
}
