#include "tests/support/routing/TextNetwork.h"

#include "framework/geo/GeoMath.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> Lines(const std::string& drawing) {
    std::vector<std::string> lines;
    std::istringstream in(drawing);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

char At(const std::vector<std::string>& lines, int row, int col) {
    if (row < 0 || row >= static_cast<int>(lines.size()) || col < 0 ||
        col >= static_cast<int>(lines[static_cast<size_t>(row)].size())) {
        return ' ';
    }
    return lines[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

[[noreturn]] void Fail(int row, int col, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(row + 1) + ", column " +
                             std::to_string(col + 1) + ": " + what);
}

} // namespace

const TextNetwork::Road& TextNetwork::RoadBetween(char a, char b) const {
    for (const Road& road : roads) {
        if ((road.from == a && road.to == b) || (road.from == b && road.to == a)) {
            return road;
        }
    }
    throw std::runtime_error(std::string("no road between ") + a + " and " + b);
}

std::uint8_t TextNetwork::LinkAt(char at, char other) const {
    const RouteCrossingPlan& c = network.Crossings()[static_cast<size_t>(crossings.at(at))];
    const Road& road = RoadBetween(at, other);
    for (std::size_t i = 0; i < c.links.size(); ++i) {
        if (c.links[i].linkId == road.linkId || c.links[i].linkId == road.linkId + 1) {
            return static_cast<std::uint8_t>(i);
        }
    }
    throw std::runtime_error("no link");
}

void TextNetwork::BanTurn(char from, char at, char to) {
    network.BanTurn(crossings.at(at), LinkAt(at, from), LinkAt(at, to));
}

TextNetwork ParseTextNetwork(const std::string& drawing, const TextNetworkOptions& options) {
    const std::vector<std::string> lines = Lines(drawing);
    TextNetwork result;
    struct Place {
        int row;
        int col;
    };
    std::map<char, Place> places;
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        for (int c = 0; c < static_cast<int>(lines[static_cast<size_t>(r)].size()); ++c) {
            const char ch = At(lines, r, c);
            if (std::islower(static_cast<unsigned char>(ch)) && ch != 'v' && ch != 'x') {
                if (places.count(ch) != 0) {
                    Fail(r, c, std::string("crossing ") + ch + " drawn twice");
                }
                places[ch] = Place{r, c};
                result.crossings[ch] = result.network.AddCrossing(
                    options.originLon + static_cast<float>(c) * options.step,
                    options.originLat - static_cast<float>(r) * options.step);
            }
        }
    }
    std::uint32_t nextLinkId = 2;
    auto addRoad = [&](char from, char to, std::uint8_t direction) {
        const RouteCrossingPlan& a =
            result.network.Crossings()[static_cast<size_t>(result.crossings.at(from))];
        const RouteCrossingPlan& b =
            result.network.Crossings()[static_cast<size_t>(result.crossings.at(to))];
        RouteRoad road;
        road.from = result.crossings.at(from);
        road.to = result.crossings.at(to);
        road.linkId = nextLinkId;
        road.direction = direction;
        road.roadClass = options.roadClass;
        road.lengthMetres =
            static_cast<std::uint32_t>(FlatDistance(GeoPointF{a.lon, a.lat}, b.lon, b.lat));
        const int fromLink = result.network.AddRoad(road);
        result.roads.push_back(TextNetwork::Road{from, to, nextLinkId, fromLink});
        nextLinkId += 2;
    };
    // Walks a road from the crossing at (row, col) in steps (dr, dc) to the next letter.
    auto walk = [&](char from, Place start, int dr, int dc, char both, char forward,
                    char backward) {
        int r = start.row + dr;
        int c = start.col + dc;
        char ch = At(lines, r, c);
        if (ch != both && ch != forward && ch != backward && ch != 'x') {
            return;
        }
        std::uint8_t direction = 2;
        while (ch == both || ch == forward || ch == backward || ch == 'x') {
            if (ch == forward) {
                direction = 1;
            } else if (ch == backward) {
                direction = 3;
            } else if (ch == 'x') {
                direction = 0;
            }
            r += dr;
            c += dc;
            ch = At(lines, r, c);
        }
        if (result.crossings.count(ch) == 0) {
            Fail(r, c, std::string("road from ") + from + " ends without a crossing");
        }
        addRoad(from, ch, direction);
    };
    // Reading order: rows first, then columns, so link ids follow the drawing.
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        for (int c = 0; c < static_cast<int>(lines[static_cast<size_t>(r)].size()); ++c) {
            const char ch = At(lines, r, c);
            if (places.count(ch) != 0 && places[ch].row == r && places[ch].col == c) {
                walk(ch, places[ch], 0, 1, '-', '>', '<');
                walk(ch, places[ch], 1, 0, '|', 'v', '^');
            }
        }
    }
    return result;
}
