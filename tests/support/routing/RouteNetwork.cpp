#include "tests/support/routing/RouteNetwork.h"

#include <stdexcept>

int RouteNetwork::AddCrossing(float lon, float lat, std::uint32_t sepWord) {
    RouteCrossingSpec crossing;
    crossing.lon = lon;
    crossing.lat = lat;
    crossing.sepWord = sepWord;
    crossings_.push_back(crossing);
    return static_cast<int>(crossings_.size()) - 1;
}

std::uint16_t RouteNetwork::LinkFlags(std::uint8_t direction, bool firstOfManoeuvre,
                                      std::uint8_t reverseNumber, std::uint8_t roadClass,
                                      bool attributeBit, std::uint8_t attributeCode) {
    return static_cast<std::uint16_t>((direction & 3) | (firstOfManoeuvre ? 4 : 0) |
                                      ((reverseNumber & 0xF) << 3) | ((roadClass & 31) << 7) |
                                      (attributeBit ? 1 << 12 : 0) | ((attributeCode & 7) << 13));
}

int RouteNetwork::AddRoad(const RouteRoad& road) {
    RouteCrossingSpec& from = Crossing(road.from);
    RouteCrossingSpec& to = Crossing(road.to);
    const bool loop = road.from == road.to;
    const std::size_t fromNumber = from.links.size();
    const std::size_t toNumber = to.links.size() + (loop ? 1 : 0);
    if (fromNumber >= 15 || toNumber >= 15) {
        throw std::runtime_error("a crossing holds at most 15 links");
    }
    // The direction seen from the other end: one-way codes 1 and 3 swap.
    const std::uint8_t mirrored = road.direction == 1   ? 3
                                  : road.direction == 3 ? 1
                                                        : road.direction;
    const auto lengthWord = static_cast<std::uint16_t>((road.lengthMetres / 5) & 0x7FFF);
    RouteLinkSpec out{road.to, road.linkId, lengthWord,
                      LinkFlags(road.direction, road.firstOfManoeuvre,
                                static_cast<std::uint8_t>(toNumber), road.roadClass,
                                road.attributeBit, road.attributeCode)};
    RouteLinkSpec back{road.from, road.linkId + 1, lengthWord,
                       LinkFlags(mirrored, road.firstOfManoeuvre,
                                 static_cast<std::uint8_t>(fromNumber), road.roadClass,
                                 road.attributeBit, road.attributeCode)};
    from.links.push_back(out);
    Crossing(road.to).links.push_back(back);
    return static_cast<int>(fromNumber);
}
