#pragma once
// Routing networks drawn as small text maps, as route tests draw them:
//
//     a---b---c        letters are crossings; "-" and "|" roads open both ways;
//     |   |   v        ">", "<", "v" and "^" in a road make it one-way in that direction;
//     d---e---f        "x" in a road closes it.
//
// Character column c, row r lies at (origin lon + c * step, origin lat - r * step). Roads get
// the link ids 2, 4, 6, ... in reading order (rows first, then columns); their lengths are the
// flat distances between their crossings.

#include "tools/writers/routing/RouteNetwork.h"

#include <map>
#include <string>
#include <vector>

struct TextNetwork {
    RouteNetwork network;
    std::map<char, int> crossings; // letter -> crossing index
    struct Road {
        char from;
        char to;
        std::uint32_t linkId;
        int fromLink; // link number at `from`
    };
    std::vector<Road> roads;

    // The road between two letters (in either order); throws when there is none.
    const Road& RoadBetween(char a, char b) const;
    // The link number at crossing `at` of the road between `at` and `other`.
    std::uint8_t LinkAt(char at, char other) const;
    // Bans turning at `at` from the road coming from `from` into the road towards `to`.
    void BanTurn(char from, char at, char to);
};

struct TextNetworkOptions {
    float originLon = 13.40f;
    float originLat = 52.52f;
    float step = 0.001f; // degrees per character
    std::uint8_t roadClass = 0;
};

// Throws std::runtime_error naming the line and column of a drawing it cannot read.
TextNetwork ParseTextNetwork(const std::string& drawing, const TextNetworkOptions& options = {});
