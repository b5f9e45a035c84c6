#include "tests/support/guidance/TownRoute.h"

#include "framework/geo/GeoMath.h"
#include "routing/CalculatedRoute.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/routing/FakeRouteMap.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

FixtureTown ParsedTown() {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error)) {
        throw std::runtime_error(error);
    }
    return town;
}

bool Same(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

TownRoute::TownRoute() : TownRoute(ParsedTown()) {}

TownRoute::TownRoute(FixtureTown ownTown)
    : town(std::move(ownTown)), net(BuildTownRouteNetwork(town)),
      fixture(net.network, static_cast<std::uint32_t>(town.routingPageSize)) {}

bool TownRoute::GetStreetName(std::uint32_t linkId, std::wstring& out) {
    for (const TownRouteNetwork::Piece& piece : net.pieces) {
        if (piece.linkId == (linkId & ~1u)) {
            const std::string& name = town.objects[piece.object].name;
            if (name.empty()) {
                return false;
            }
            out.assign(name.begin(), name.end()); // the town's names are ASCII
            return true;
        }
    }
    return false;
}

RouteResult TownRoute::Calculate(const std::vector<GeoPointF>& crossings) {
    if (crossings.size() < 2 || !fixture.loaded) {
        throw std::runtime_error("a route needs two crossings and a loaded network");
    }
    RouteMapAccessPtr map(new FakeRouteMap());
    FakeRouteMap& objects = static_cast<FakeRouteMap&>(*map);
    for (const TownRouteNetwork::Piece& piece : net.pieces) {
        objects.AddObject(piece.linkId, 0, piece.points);
        objects.AddObject(piece.linkId + 1, 0, piece.points);
    }
    RouteElementsPtr block(new RouteElements());
    std::int32_t length = 0;
    std::int32_t time = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        const TownRouteNetwork::Piece* found = nullptr;
        bool along = true;
        for (const TownRouteNetwork::Piece& piece : net.pieces) {
            if (Same(piece.points.front(), crossings[k]) &&
                Same(piece.points.back(), crossings[k + 1])) {
                found = &piece;
                along = true;
            } else if (Same(piece.points.back(), crossings[k]) &&
                       Same(piece.points.front(), crossings[k + 1])) {
                found = &piece;
                along = false;
            }
        }
        if (found == nullptr) {
            throw std::runtime_error("no road between two crossings of the route");
        }
        RouteElement e;
        // The id the road has at the crossing the element leads to, as the junction lists of
        // the next element look the arriving road up there.
        e.linkId = along ? found->linkId + 1 : found->linkId;
        e.startPoint = crossings[k];
        double metres = 0;
        for (std::size_t j = 1; j < found->points.size(); ++j) {
            metres += FlatDistance(found->points[j - 1], found->points[j].x, found->points[j].y);
        }
        e.length = static_cast<std::int32_t>(metres);
        e.travelTime = e.length / 10;
        for (const RouteCrossingPlan& c : net.network.Crossings()) {
            for (const RouteLinkPlan& link : c.links) {
                if (link.linkId == e.linkId) {
                    e.flags[1] = static_cast<std::uint8_t>(link.flags & 3u);
                }
            }
        }
        e.crossing = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
        length += e.length;
        time += e.travelTime;
        block->elements.push_back(e);
    }
    block->target = crossings.back();
    RoutePtr route(new CalculatedRoute(block, fixture.shared, map, 1, false));
    return RouteResult(RouteResult::kCalculated, route, length, time, RoutePointPtr(),
                       RoutePointPtr());
}
