/*
 * Turns a fixture town's level 0 roads into a routing network and writes it as route data. Roads
 * are cut into pieces wherever they share a point, each piece becoming one road of the network
 * with its own pair of link ids. The pieces also remember their map object, from which the
 * segment-to-object index is built. A routing page size of 0 switches all of this off.
 */
#include "tools/writers/routing/TownRouteNetwork.h"

#include "framework/geo/GeoMath.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using Key = std::pair<float, float>;

// Places match only when both floats are exactly equal, so roads must share identical coordinates
// to be joined.
Key KeyOf(const GeoPointF& p) {
    return Key{p.x, p.y};
}

bool IsNetworkRoad(const FixtureObject& o) {
    return o.kind == FixtureObject::Kind::Road &&
           std::find(o.levels.begin(), o.levels.end(), 0) != o.levels.end() && o.points.size() >= 2;
}

// Narrowing to float happens here, before any comparison, so counting and cutting see the same
// keys.
std::vector<GeoPointF> PointsOf(const FixtureObject& o) {
    std::vector<GeoPointF> points;
    for (const auto& [lon, lat] : o.points) {
        points.push_back(GeoPointF{static_cast<float>(lon), static_cast<float>(lat)});
    }
    return points;
}

} // namespace

// Works in two passes: the first counts the points on each place over all roads, since a road can
// only be cut correctly once the later roads are known as well.
TownRouteNetwork BuildTownRouteNetwork(const FixtureTown& town) {
    TownRouteNetwork result;
    // How many road points fall on each place, and which places are road ends.
    std::map<Key, int> uses;
    std::map<Key, bool> ends;
    for (const FixtureObject& o : town.objects) {
        if (!IsNetworkRoad(o)) {
            continue;
        }
        const std::vector<GeoPointF> points = PointsOf(o);
        for (const GeoPointF& p : points) {
            ++uses[KeyOf(p)];
        }
        ends[KeyOf(points.front())] = true;
        ends[KeyOf(points.back())] = true;
    }
    std::map<Key, int> crossings;
    // Crossings are created on first use, so their indices follow the order in which the pieces
    // reach them.
    auto crossingAt = [&](const GeoPointF& p) {
        auto it = crossings.find(KeyOf(p));
        if (it != crossings.end()) {
            return it->second;
        }
        const int index = result.network.AddCrossing(p.x, p.y);
        crossings[KeyOf(p)] = index;
        return index;
    };
    // The map's object ids, as the map writer gives them.
    const FixtureMapWriter map(town);
    // Ids go up in twos because AddRoad gives the reverse link the odd id after it; starting at 2
    // leaves 0 unused.
    std::uint32_t linkId = 2;
    for (std::size_t i = 0; i < town.objects.size(); ++i) {
        const FixtureObject& o = town.objects[i];
        if (!IsNetworkRoad(o)) {
            continue;
        }
        const std::vector<GeoPointF> points = PointsOf(o);
        const std::uint32_t oneWay = (o.attributes >> 9) & 3;
        // Attribute bit 11 closes the road to cars: its links carry direction 0.
        const bool closed = (o.attributes & 0x800u) != 0;
        // Closure wins over the one-way code, and the codes 0 and 2 both mean two-way traffic.
        const std::uint8_t direction = closed ? 0 : oneWay == 1 ? 1 : oneWay == 3 ? 3 : 2;
        // The last two digits of the type give the class, capped to fit five bits: 107 gives 7,
        // 145 gives 31.
        const std::uint8_t roadClass = static_cast<std::uint8_t>(std::min(o.type % 100, 31));
        std::size_t start = 0;
        for (std::size_t k = 1; k < points.size(); ++k) {
            const Key key = KeyOf(points[k]);
            // An inner point used once only shapes the piece. A road through A, B, C, D with C
            // shared gives the pieces A-B-C and C-D; the last point always closes a piece.
            if (k + 1 < points.size() && uses[key] < 2 && !ends[key]) {
                continue;
            }
            TownRouteNetwork::Piece piece;
            piece.object = i;
            piece.linkId = linkId;
            piece.objectId = map.IdOf(i, 0);
            // Both end points are included, so neighbouring pieces repeat the crossing between
            // them.
            piece.points.assign(points.begin() + static_cast<std::ptrdiff_t>(start),
                                points.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            double length = 0;
            for (std::size_t j = 1; j < piece.points.size(); ++j) {
                length += FlatDistance(piece.points[j - 1], piece.points[j].x, piece.points[j].y);
            }
            RouteRoad road;
            road.from = crossingAt(points[start]);
            road.to = crossingAt(points[k]);
            road.linkId = linkId;
            // The fraction is dropped once for the whole piece, not at each segment.
            road.lengthMetres = static_cast<std::uint32_t>(length);
            road.direction = direction;
            road.roadClass = roadClass;
            result.network.AddRoad(road);
            result.pieces.push_back(std::move(piece));
            linkId += 2;
            start = k;
        }
    }
    return result;
}

RouteDataWriter TownRouteDataWriter(const FixtureTown& town) {
    RouteDataWriter writer;
    // The writer returned here has no sections, which WriteTownRouteData takes as nothing to
    // write.
    if (town.routingPageSize == 0) {
        return writer;
    }
    const TownRouteNetwork net = BuildTownRouteNetwork(town);
    RouteSectionOptions options;
    options.pageSize = static_cast<std::uint32_t>(town.routingPageSize);
    RouteDataWriter::Section section;
    section.files = LayOutRouteSection(net.network, options);
    writer.AddSection(section);
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> objects;
    for (const TownRouteNetwork::Piece& piece : net.pieces) {
        if (piece.objectId == FixtureMapWriter::kNoId) {
            continue; // the town has no map level 0 to hold the object
        }
        // Pieces of one road follow each other, so comparing with the last entry is enough to
        // group their link ids.
        if (objects.empty() || objects.back().first != piece.objectId) {
            objects.emplace_back(piece.objectId, std::vector<std::uint32_t>());
        }
        objects.back().second.push_back(piece.linkId);
    }
    writer.SetSegmentToObject(kTownSegmentToObjectFile, objects);
    return writer;
}

// The section is returned by value because the writer holding it ends with this call; without
// routing data it is a default one and no file is written.
RouteDataWriter::Section WriteTownRouteData(const FixtureTown& town, const DeviceFiles& root,
                                            const std::wstring& folder) {
    const RouteDataWriter writer = TownRouteDataWriter(town);
    if (writer.Sections().empty()) {
        return RouteDataWriter::Section();
    }
    writer.WriteTo(root, folder);
    return writer.Sections().front();
}
