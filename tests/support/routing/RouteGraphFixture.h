#pragma once
// A routing graph loaded from a network written into a temporary device root, with a fixed
// cache budget for as long as it lives.

#include "routing/RouteDataLoader.h"
#include "routing/RoutingGraph.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <string>

struct RouteGraphFixture {
    // Writes the network as one section ("\Maps\Net\Route.rd") and loads it.
    explicit RouteGraphFixture(const RouteNetwork& network, std::uint32_t pageSize = 512,
                               bool compact = false);
    ~RouteGraphFixture();

    CrossingPtr Open(int crossing) {
        return graph.OpenCrossing(
            CrossingRef::At(files.positions.at(static_cast<size_t>(crossing)), 0));
    }

    TempDeviceRoot root;
    RouteSectionFiles files;
    RoutingGraphPtr shared{new RoutingGraph()}; // for routes that keep the graph
    RoutingGraph& graph = *shared;
    bool loaded = false;
    std::uint32_t previousBudget;
};
