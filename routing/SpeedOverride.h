#pragma once
// A speed override as the routing engine hands it to the graph: the roads it concerns, the
// speed byte it attaches to them, whether it holds for one direction only, and who set it.

#include "onboardserver/geometry/Item16.h"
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

struct SpeedOverride {
    std::vector<LinkRef> links;
    SpeedBytePtr speed;
    bool directed = false;
    // Overrides of different owners on the same roads are kept apart: each holds (the
    // strongest applies) and each is lifted on its own.
    std::uint32_t owner = 0;
};
