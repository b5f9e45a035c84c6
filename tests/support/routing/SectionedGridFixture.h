#pragma once
// A routing graph of two sections loaded from a generated grid: section 0 holds every
// crossing of an n x n grid, section 1 every `stride`-th row and column with one merged link
// per stretch between its crossings (a chain of the section-0 roads it stands for, in the
// object-to-segment index), and the section-0 crossings on those lines are border crossings.
// Roads on the coarse lines are fast two-way main roads; the others get random classes,
// lengths and some one-way directions. On request some crossings off the main roads get a
// prohibited manoeuvre: a banned turn of the turn table, a turn banned for mode 2 only, or a
// banned way over three roads.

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
    int banPercent = 0; // of the crossings off the main roads
    // Road lengths beyond the straight way: main roads by this share (a winding road), side
    // roads by up to this many metres (in steps of 5 m).
    int mainDetourPercent = 0;
    std::uint32_t sideExtraMetres = 195;
};

// A prohibited manoeuvre at a crossing: the leaving link, the arriving one, and for a ban over
// three roads the link the path arrived by at the crossing before (link numbers at each).
struct GridBan {
    enum Kind { TurnTable, ModeTwoTurn, ThreeRoads };
    Kind kind = TurnTable;
    int crossing = 0;
    std::vector<std::uint8_t> links;
};

struct SectionedGridFixture {
    explicit SectionedGridFixture(const SectionedGridOptions& options = {});
    ~SectionedGridFixture();

    // Crossing index r * n + c of section 0.
    CrossingRef Ref(int crossing) const;
    GeoPointF Point(int crossing) const;

    SectionedGridOptions options;
    TempDeviceRoot root;
    std::vector<GridBan> bans;
    RouteNetwork fine;
    RouteNetwork coarse;
    RouteSectionFiles fineFiles;
    RouteSectionFiles coarseFiles;
    RoutingGraphPtr shared{new RoutingGraph()};
    RoutingGraph& graph = *shared;
    bool loaded = false;
    std::uint32_t previousBudget;

private:
    void AddBans();
};
