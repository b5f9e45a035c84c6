// Random route queries on generated grids of two sections with 10,000, 100,000 and 1,000,000
// crossings, fastest and shortest, beside an exact Dijkstra over the same links and costs held
// in memory (the anchor a user would pick; the search reads its page files through its cache).
// Main roads wind (15 % longer than the straight way) but are fast; side roads are shorter
// and slower, so shortest and fastest routes differ. Counters, over 200 queries: p50/p90/p99
// milliseconds of the route search (calculation and route building) and of the Dijkstra, the
// p50 ratio of the two, the growth of each p50 from the size before (10 times the crossings),
// the share of routes within 1 % of the exact cost, the share of queries answered, and the
// p50 of the crossings each takes per query.
#include "framework/geo/GeoMath.h"
#include "routing/CrossingMark.h"
#include "routing/LinkCost.h"
#include "routing/RouteSearch.h"
#include "tests/support/routing/SectionedGridFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kQueries = 200;

// Every section-0 link as the search expands it forward: a compact adjacency list.
struct LinkTable {
    std::vector<std::uint32_t> first; // by crossing number; first[n + 1] ends its links
    std::vector<std::uint32_t> target;
    std::vector<float> cost;
};

LinkTable ReadLinks(RoutingGraph& graph, const LinkCost& cost, std::uint32_t mode) {
    LinkTable table;
    const std::uint32_t count = graph.GetSectionCrossingCount(0);
    std::vector<std::vector<std::pair<std::uint32_t, float>>> links(count);
    CrossingPtr c = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
    for (; c && c->IsValid(); c->Next()) {
        const std::int32_t number = c->GetNumber();
        if (number < 0 || static_cast<std::uint32_t>(number) >= count) {
            continue;
        }
        for (LinkIteratorPtr it = graph.OpenLinks(*c, true, CrossingMark::kNoLink, mode, nullptr);
             it && it->IsValid(); it->Next()) {
            LinkCost::Link link;
            link.costClass = it->GetCostClass();
            link.length = static_cast<float>(it->GetLength());
            const float linkCost = cost.Cost(link);
            if (linkCost != LinkCost::kUnusable && it->GetAccessValue() != 2 &&
                it->GetTargetNumber() >= 0) {
                links[static_cast<std::size_t>(number)].push_back(
                    {static_cast<std::uint32_t>(it->GetTargetNumber()), linkCost});
            }
        }
    }
    table.first.push_back(0);
    for (const auto& l : links) {
        for (const auto& [to, linkCost] : l) {
            table.target.push_back(to);
            table.cost.push_back(linkCost);
        }
        table.first.push_back(static_cast<std::uint32_t>(table.target.size()));
    }
    return table;
}

// The exact cost; settled counts the crossings taken.
float Dijkstra(const LinkTable& links, std::uint32_t from, std::uint32_t to, std::size_t& settled) {
    std::vector<float> best(links.first.size() - 1, -1.0f);
    settled = 0;
    using Item = std::pair<float, std::uint32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    open.push({0.0f, from});
    while (!open.empty()) {
        const auto [cost, at] = open.top();
        open.pop();
        if (best[at] >= 0.0f) {
            continue;
        }
        best[at] = cost;
        ++settled;
        if (at == to) {
            return cost;
        }
        for (std::uint32_t i = links.first[at]; i < links.first[at + 1]; ++i) {
            if (best[links.target[i]] < 0.0f) {
                open.push({cost + links.cost[i], links.target[i]});
            }
        }
    }
    return -1.0f;
}

// The cost of a route's links followed over section 0 from the start crossing; -1 when the
// elements do not form a path to the target crossing.
float RouteCost(RoutingGraph& graph, const LinkCost& cost, const std::vector<RouteElement>& route,
                const CrossingRef& from, const CrossingRef& to) {
    CrossingRef at = from;
    float total = 0.0f;
    for (const RouteElement& e : route) {
        CrossingPtr c = graph.OpenCrossing(at);
        bool found = false;
        for (LinkIteratorPtr it = graph.OpenAllLinks(*c, 0, 0); c && it && it->IsValid();
             it->Next()) {
            if (it->GetLinkId() == e.linkId) {
                LinkCost::Link link;
                link.costClass = it->GetCostClass();
                link.length = static_cast<float>(it->GetLength());
                total += cost.Cost(link);
                at = it->GetTargetRef();
                found = true;
                break;
            }
        }
        if (!found) {
            return -1.0f;
        }
    }
    return at.page == to.page && at.offset == to.offset ? total : -1.0f;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One grid per size for all runs: building the largest takes a while.
SectionedGridFixture& Grid(int side) {
    static std::map<int, std::unique_ptr<SectionedGridFixture>> grids;
    std::unique_ptr<SectionedGridFixture>& grid = grids[side];
    if (!grid) {
        SectionedGridOptions options;
        options.n = side;
        options.seed = 3;
        options.pageSize = 4096;
        options.mainDetourPercent = 15;
        options.sideExtraMetres = 20;
        grid = std::make_unique<SectionedGridFixture>(options);
    }
    return *grid;
}

// The p50 figures of the size before, by route type, for the growth counters.
std::map<std::int32_t, std::pair<double, double>>& Previous() {
    static std::map<std::int32_t, std::pair<double, double>> previous;
    return previous;
}

// Arguments: crossings per row and column of section 0, route type (0 shortest, 1 fastest).
void BM_RouteSearchBesideDijkstra(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    SectionedGridFixture& grid = Grid(side);
    if (!grid.loaded) {
        state.SkipWithError("the grid did not load");
        return;
    }
    RoutingParameters parameters;
    parameters.routeType = static_cast<std::int32_t>(state.range(1));
    const LinkCost cost(parameters, true);
    const LinkTable links = ReadLinks(grid.graph, cost, 2);
    RouteSearch search([] { return 0u; });
    search.SetGraph(grid.shared);
    search.SetParams(parameters);

    std::mt19937 random(12345);
    std::vector<std::pair<int, int>> queries;
    while (queries.size() < kQueries) {
        const int from = static_cast<int>(random() % static_cast<unsigned>(side * side));
        const int to = static_cast<int>(random() % static_cast<unsigned>(side * side));
        if (from != to) {
            queries.push_back({from, to});
        }
    }
    std::vector<double> searchMs, dijkstraMs, searchSteps, dijkstraSteps;
    int answered = 0, withinOnePercent = 0;
    for (auto _ : state) {
        searchMs.clear();
        dijkstraMs.clear();
        searchSteps.clear();
        dijkstraSteps.clear();
        answered = 0;
        withinOnePercent = 0;
        for (const auto& [from, to] : queries) {
            RoutePointCandidate start, target;
            start.placedPoint = start.referencePoint = grid.Point(from);
            target.placedPoint = target.referencePoint = grid.Point(to);
            const auto t0 = std::chrono::steady_clock::now();
            const std::int32_t outcome = search.Calculate(start, target, RouteSearchRequest());
            RouteElementsPtr route = search.GetRoute();
            const auto t1 = std::chrono::steady_clock::now();
            CrossingPtr a = grid.graph.OpenCrossing(grid.Ref(from));
            CrossingPtr b = grid.graph.OpenCrossing(grid.Ref(to));
            std::size_t settled = 0;
            const float exact = Dijkstra(links, static_cast<std::uint32_t>(a->GetNumber()),
                                         static_cast<std::uint32_t>(b->GetNumber()), settled);
            const auto t2 = std::chrono::steady_clock::now();
            searchMs.push_back(Milliseconds(t1 - t0));
            dijkstraMs.push_back(Milliseconds(t2 - t1));
            searchSteps.push_back(search.ForwardSteps() + search.BackwardSteps());
            dijkstraSteps.push_back(static_cast<double>(settled));
            if (outcome != static_cast<std::int32_t>(SearchOutcome::Found)) {
                continue;
            }
            ++answered;
            const float found =
                RouteCost(grid.graph, cost, route->elements, grid.Ref(from), grid.Ref(to));
            withinOnePercent += found >= 0.0f && exact > 0.0f && found <= exact * 1.01f ? 1 : 0;
        }
    }
    const double n = static_cast<double>(queries.size());
    const double searchP50 = Percentile(searchMs, 0.5);
    const double dijkstraP50 = Percentile(dijkstraMs, 0.5);
    state.counters["crossings"] = static_cast<double>(side) * side;
    state.counters["search_p50_ms"] = searchP50;
    state.counters["search_p90_ms"] = Percentile(searchMs, 0.9);
    state.counters["search_p99_ms"] = Percentile(searchMs, 0.99);
    state.counters["dijkstra_p50_ms"] = dijkstraP50;
    state.counters["dijkstra_p99_ms"] = Percentile(dijkstraMs, 0.99);
    state.counters["dijkstra_per_search_p50"] = dijkstraP50 / searchP50;
    state.counters["search_crossings_p50"] = Percentile(searchSteps, 0.5);
    state.counters["dijkstra_crossings_p50"] = Percentile(dijkstraSteps, 0.5);
    auto previous = Previous().find(parameters.routeType);
    if (previous != Previous().end()) {
        state.counters["search_growth"] = searchP50 / previous->second.first;
        state.counters["dijkstra_growth"] = dijkstraP50 / previous->second.second;
    }
    Previous()[parameters.routeType] = {searchP50, dijkstraP50};
    state.counters["within_1pct"] = withinOnePercent / n;
    state.counters["answered"] = answered / n;
}

} // namespace

// Sizes in order, so that each reports its growth from the one before.
BENCHMARK(BM_RouteSearchBesideDijkstra)
    ->ArgsProduct({{100, 316, 1000}, {1, 0}})
    ->ArgNames({"side", "type"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
