// Random route queries on a generated grid of about one million crossings in two sections,
// beside an exact Dijkstra over the same links and costs (held in memory) on the same queries.
// Counters: p50/p90/p99 milliseconds of the route search (calculation and route building) and
// of the Dijkstra, the p50 speed-up, and the share of routes whose cost is within 1 % of the
// exact cost (and the share of queries the search answered).
#include "framework/geo/GeoMath.h"
#include "routing/CrossingMark.h"
#include "routing/LinkCost.h"
#include "routing/RouteSearch.h"
#include "tests/support/routing/SectionedGridFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kSide = 1000; // crossings per row and column of section 0
constexpr int kQueries = 60;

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

float Dijkstra(const LinkTable& links, std::uint32_t from, std::uint32_t to) {
    std::vector<float> best(links.first.size() - 1, -1.0f);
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

void BM_RouteSearchBesideDijkstra(benchmark::State& state) {
    SectionedGridOptions options;
    options.n = kSide;
    options.seed = 3;
    options.pageSize = 4096;
    SectionedGridFixture grid(options);
    if (!grid.loaded) {
        state.SkipWithError("the grid did not load");
        return;
    }
    const RoutingParameters parameters;
    const LinkCost cost(parameters, true);
    const LinkTable links = ReadLinks(grid.graph, cost, 2);
    RouteSearch search([] { return 0u; });
    search.SetGraph(grid.shared);

    std::mt19937 random(12345);
    std::vector<std::pair<int, int>> queries;
    while (queries.size() < kQueries) {
        const int from = static_cast<int>(random() % (kSide * kSide));
        const int to = static_cast<int>(random() % (kSide * kSide));
        if (from != to) {
            queries.push_back({from, to});
        }
    }
    std::vector<double> searchMs, dijkstraMs, ratios;
    int answered = 0, withinOnePercent = 0;
    for (auto _ : state) {
        searchMs.clear();
        ratios.clear();
        ratios.clear();
        dijkstraMs.clear();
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
            const float exact = Dijkstra(links, static_cast<std::uint32_t>(a->GetNumber()),
                                         static_cast<std::uint32_t>(b->GetNumber()));
            const auto t2 = std::chrono::steady_clock::now();
            searchMs.push_back(Milliseconds(t1 - t0));
            dijkstraMs.push_back(Milliseconds(t2 - t1));
            if (outcome != static_cast<std::int32_t>(SearchOutcome::Found)) {
                continue;
            }
            ++answered;
            const float found =
                RouteCost(grid.graph, cost, route->elements, grid.Ref(from), grid.Ref(to));
            if (found >= 0.0f && exact > 0.0f) {
                ratios.push_back(static_cast<double>(found) / static_cast<double>(exact));
                withinOnePercent += found <= exact * 1.01f ? 1 : 0;
            }
        }
    }
    const double n = static_cast<double>(queries.size());
    state.counters["search_p50_ms"] = Percentile(searchMs, 0.5);
    state.counters["search_p90_ms"] = Percentile(searchMs, 0.9);
    state.counters["search_p99_ms"] = Percentile(searchMs, 0.99);
    state.counters["dijkstra_p50_ms"] = Percentile(dijkstraMs, 0.5);
    state.counters["dijkstra_p90_ms"] = Percentile(dijkstraMs, 0.9);
    state.counters["dijkstra_p99_ms"] = Percentile(dijkstraMs, 0.99);
    state.counters["speedup_p50"] = Percentile(dijkstraMs, 0.5) / Percentile(searchMs, 0.5);
    state.counters["within_1pct"] = withinOnePercent / n;
    state.counters["answered"] = answered / n;
    state.counters["cost_ratio_p50"] = Percentile(ratios, 0.5);
    state.counters["cost_ratio_p90"] = Percentile(ratios, 0.9);
    state.counters["cost_ratio_p50"] = Percentile(ratios, 0.5);
    state.counters["cost_ratio_p90"] = Percentile(ratios, 0.9);
}

} // namespace

BENCHMARK(BM_RouteSearchBesideDijkstra)->Iterations(1)->Unit(benchmark::kMillisecond);
