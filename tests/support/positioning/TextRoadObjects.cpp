#include "tests/support/positioning/TextRoadObjects.h"

#include "framework/geo/GeoMath.h"

#include <algorithm>

TextRoadObjects::TextRoadObjects(const TextNetwork& network) {
    for (const TextNetwork::Road& road : network.roads) {
        RoadObject object;
        object.id = static_cast<std::int32_t>(road.linkId);
        object.points = {At(network, road.from), At(network, road.to)};
        object.length = static_cast<float>(
            FlatDistance(object.points[0], object.points[1].x, object.points[1].y));
        // The link at `from` carries the road's direction as seen from there: 1 only towards
        // `to` (the digitised direction), 3 only against it.
        const auto& links =
            network.network.Crossings()[static_cast<size_t>(network.crossings.at(road.from))].links;
        const std::uint32_t direction = links[static_cast<size_t>(road.fromLink)].flags & 3u;
        const std::uint32_t code = direction == 1 ? 1u : (direction == 3 ? 3u : 0u);
        object.attributes = code << 9;
        roads_[object.id] = object;
    }
}

GeoPointF TextRoadObjects::At(const TextNetwork& network, char crossing) const {
    const RouteCrossingPlan& c =
        network.network.Crossings()[static_cast<size_t>(network.crossings.at(crossing))];
    return GeoPointF{c.lon, c.lat};
}

const RoadObject& TextRoadObjects::Between(const TextNetwork& network, char a, char b) const {
    return roads_.at(static_cast<std::int32_t>(network.RoadBetween(a, b).linkId));
}

TextRoadObjects::TextRoadObjects(const FixtureTown& town, const TownRouteNetwork& network) {
    for (const TownRouteNetwork::Piece& piece : network.pieces) {
        RoadObject object;
        object.id = static_cast<std::int32_t>(piece.linkId);
        object.points = piece.points;
        object.attributes = town.objects[piece.object].attributes;
        for (size_t i = 1; i < piece.points.size(); ++i) {
            object.length += static_cast<float>(
                FlatDistance(piece.points[i - 1], piece.points[i].x, piece.points[i].y));
        }
        roads_[object.id] = object;
    }
}

void TextRoadObjects::QueryRoads(const GeoRectF& square, std::vector<RoadObject>& out) {
    // As the map data answers: every object whose bounds meet the square.
    for (const auto& [id, road] : roads_) {
        if (road.points.empty()) {
            continue;
        }
        float x0 = road.points.front().x, x1 = x0, y0 = road.points.front().y, y1 = y0;
        for (const GeoPointF& p : road.points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        if (x0 <= square.x1 && x1 >= square.x0 && y0 <= square.y1 && y1 >= square.y0) {
            out.push_back(road);
        }
    }
}

bool TextRoadObjects::GetRoad(std::int32_t id, RoadObject& out) {
    ++lookups;
    const auto it = roads_.find(id);
    if (it == roads_.end()) {
        return false;
    }
    out = it->second;
    return true;
}
