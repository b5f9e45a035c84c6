#pragma once
// A routing graph of two sections loaded from a generated grid: section 0 holds every
// crossing of an n x n grid, section 1 every `stride`-th row and column with one merged link
// per stretch between its crossings (a chain of the section-0 roads it stands for, in the
// object-to-segment index), and the section-0 crossings on those lines are border crossings.
// Roads on the coarse lines are fast two-way main roads; the others get random classes,
// lengths and some one-way directions.

#include "routing/RoutingGraph.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/routing/RouteDataWriter.h"
#include "tools/writers/routing/RouteNetwork.h"

#include <cstdint>
#include <vector>

struct SectionedGridOptions {
    int n = 17;          // crossings per row and column of section 0
    int stride = 4;      // every stride-th line is a main road
    float step = 0.004f; // degrees between neighbouring crossings
    std::uint32_t seed = 1;
    int oneWayPercent = 10;
    std::uint32_t pageSize = 1024;
};

struct SectionedGridFixture {
    explicit SectionedGridFixture(const SectionedGridOptions& options = {});
    ~SectionedGridFixture();

    // Crossing index r * n + c of section 0.
    CrossingRef Ref(int crossing) const;
    GeoPointF Point(int crossing) const;

    SectionedGridOptions options;
    TempDeviceRoot root;
    RouteNetwork fine;
    RouteNetwork coarse;
    RouteSectionFiles fineFiles;
    RouteSectionFiles coarseFiles;
    RoutingGraphPtr shared{new RoutingGraph()};
    RoutingGraph& graph = *shared;
    bool loaded = false;
    std::uint32_t previousBudget;
};
