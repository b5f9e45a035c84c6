#pragma once
// A speed override as the routing engine hands it to the graph: the roads it concerns, the
// speed byte it attaches to them, and whether it holds for one direction only.

#include "routing/LinkSpeedTable.h"

#include <cstdint>
#include <vector>

// One road of an override: its map object id, its first or last shape point (telling the
// direction), and per section the position of its crossing (page x 65536 + offset; -1 not
// yet looked up, -2 no link in that section).
struct LinkRef {
    std::uint32_t objectId = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t sectionWords[3] = {-1, -1, -1};
};

// A road as callers name it for an override: bits 0-27 the map object id, bits 30-31 the
// kind (10 the whole road; 01 one direction, told by its first shape point; 00 and 11 the
// other, told by its last), then the three section positions passed on unchanged.
struct Item16 {
    static constexpr std::uint32_t kObjectMask = 0x0FFFFFFF;
    static constexpr std::uint32_t kWholeLink = 2;      // kind bits 10
    static constexpr std::uint32_t kFromFirstPoint = 1; // kind bits 01

    std::uint32_t id = 0;
    std::int32_t sectionWords[3] = {-1, -1, -1};

    std::uint32_t ObjectId() const { return id & kObjectMask; }
    std::uint32_t Kind() const { return id >> 30; }
};

struct SpeedOverride {
    std::vector<LinkRef> links;
    SpeedBytePtr speed;
    bool directed = false;
};
