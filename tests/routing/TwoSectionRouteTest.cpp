#include "routing/LinkCost.h"
#include "routing/RouteSearch.h"
#include "tests/support/routing/SectionedGridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <queue>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Pairs routed per kind. The sanitizer build runs the test's own code unoptimised, where
// the exact search of 200 pairs outlasts the time-out: it checks the first 40 of them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kQueries = 40;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kQueries = 40;
#else
constexpr int kQueries = 200;
#endif
#else
constexpr int kQueries = 200;
#endif

constexpr std::uint8_t kNone = 31;

// The grid's detailed section as the test wrote it: crossings, their links and the prohibited
// manoeuvres, read from the plan rather than from the route data.
class PlanNetwork {
public:
    PlanNetwork(const SectionedGridFixture& grid, const RoutingParameters& parameters)
        : grid_(grid), cost_(parameters, true) {
        for (const GridBan& ban : grid.bans) {
            bans_.emplace(ban.crossing, ban.links);
        }
    }

    const std::vector<RouteLinkPlan>& Links(int crossing) const {
        return grid_.fine.Crossings()[static_cast<std::size_t>(crossing)].links;
    }
    static bool Leaves(const RouteLinkPlan& link) {
        const std::uint32_t d = link.flags & 3;
        return d == 1 || d == 2;
    }
    float Cost(const RouteLinkPlan& link) const {
        LinkCost::Link l;
        l.costClass = (link.flags >> 7) & 31;
        l.length = static_cast<float>((link.lengthWord & 0x7FFF) * 5u);
        return cost_.Cost(l);
    }
    // Leaving by `leave` a crossing entered by `arrived`, whose crossing before was entered
    // by `before`.
    bool Banned(int crossing, std::uint8_t leave, std::uint8_t arrived, std::uint8_t before) const {
        auto range = bans_.equal_range(crossing);
        for (auto it = range.first; it != range.second; ++it) {
            const std::vector<std::uint8_t>& b = it->second;
            if (b[0] == leave && b[1] == arrived && (b.size() == 2 || b[2] == before)) {
                return true;
            }
        }
        return false;
    }
    // Cheapest lawful cost from a crossing to every crossing (FLT_MAX: unreachable), over the
    // states (crossing, link entered by, link the crossing before was entered by).
    std::vector<float> Exact(int from) const {
        using State = std::tuple<int, std::uint8_t, std::uint8_t>;
        std::vector<float> best(grid_.fine.Crossings().size(), FLT_MAX);
        std::map<State, float> settled;
        using Item = std::pair<float, State>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        open.push({0.0f, {from, kNone, kNone}});
        while (!open.empty()) {
            const auto [cost, state] = open.top();
            open.pop();
            if (!settled.emplace(state, cost).second) {
                continue;
            }
            const auto [at, arrived, before] = state;
            best[static_cast<std::size_t>(at)] = std::min(best[static_cast<std::size_t>(at)], cost);
            const std::vector<RouteLinkPlan>& links = Links(at);
            for (std::size_t i = 0; i < links.size(); ++i) {
                const auto leave = static_cast<std::uint8_t>(i);
                if (!Leaves(links[i]) || Banned(at, leave, arrived, before)) {
                    continue;
                }
                const State next{links[i].target,
                                 static_cast<std::uint8_t>((links[i].flags >> 3) & 0xF), arrived};
                if (settled.count(next) == 0) {
                    open.push({cost + Cost(links[i]), next});
                }
            }
        }
        return best;
    }
    // Follows the route over the plan: its cost; -1 when it breaks off or ends elsewhere, -2
    // when it takes a road against its direction or a prohibited manoeuvre.
    float Follow(const std::vector<RouteElement>& route, int from, int to) const {
        int at = from;
        std::uint8_t arrived = kNone, before = kNone;
        float total = 0.0f;
        for (const RouteElement& e : route) {
            const std::vector<RouteLinkPlan>& links = Links(at);
            auto link = std::find_if(links.begin(), links.end(),
                                     [&e](const RouteLinkPlan& l) { return l.linkId == e.linkId; });
            if (link == links.end()) {
                return -1.0f;
            }
            const auto leave = static_cast<std::uint8_t>(link - links.begin());
            if (!Leaves(*link) || Banned(at, leave, arrived, before)) {
                return -2.0f;
            }
            total += Cost(*link);
            before = arrived;
            arrived = static_cast<std::uint8_t>((link->flags >> 3) & 0xF);
            at = link->target;
        }
        return at == to ? total : -1.0f;
    }

private:
    const SectionedGridFixture& grid_;
    LinkCost cost_;
    std::multimap<int, std::vector<std::uint8_t>> bans_;
};

struct Tally {
    int reachable = 0;
    int routed = 0;
    int lawful = 0;
    int withinOnePercent = 0;
    int climbed = 0;
    double worst = 1.0;
};

} // namespace

// Shortest and fastest routes on a grid of two sections with prohibited manoeuvres: every
// pair an exact search connects gets a route, the route keeps every ban, and it costs what the
// lawful optimum costs or little more.
TEST(TwoSectionRouteTest, EveryConnectedPairGetsALawfulRouteShortestAndFastest) {
    SectionedGridOptions options;
    options.n = 33;
    options.seed = 3;
    options.banPercent = 35;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    ASSERT_EQ(grid.graph.GetSectionCount(), 2u);
    ASSERT_GT(grid.bans.size(), 100u);
    const int n = options.n;

    for (const std::int32_t routeType : {0, 1}) {
        RoutingParameters parameters;
        parameters.routeType = routeType;
        const PlanNetwork plan(grid, parameters);
        RouteSearch search([] { return 0u; });
        search.SetGraph(grid.shared);
        search.SetParams(parameters);
        std::mt19937 random(23);
        Tally t;
        for (int query = 0; query < kQueries; ++query) {
            const int from = static_cast<int>(random() % static_cast<unsigned>(n * n));
            const int to = static_cast<int>(random() % static_cast<unsigned>(n * n));
            if (from == to) {
                continue;
            }
            const float best = plan.Exact(from)[static_cast<std::size_t>(to)];
            if (best == FLT_MAX) {
                continue;
            }
            ++t.reachable;
            RoutePointCandidate start, target;
            start.placedPoint = start.referencePoint = grid.Point(from);
            target.placedPoint = target.referencePoint = grid.Point(to);
            const std::int32_t outcome = search.Calculate(start, target, RouteSearchRequest());
            EXPECT_EQ(outcome, static_cast<std::int32_t>(SearchOutcome::Found))
                << "type " << routeType << ": " << from << " -> " << to;
            if (outcome != static_cast<std::int32_t>(SearchOutcome::Found)) {
                continue;
            }
            ++t.routed;
            t.climbed += search.UsedTopSection() > 0 ? 1 : 0;
            const float found = plan.Follow(search.GetRoute()->elements, from, to);
            EXPECT_GE(found, 0.0f)
                << "type " << routeType << ": " << from << " -> " << to
                << (found == -2.0f ? " takes a banned manoeuvre" : " breaks off");
            if (found < 0.0f) {
                continue;
            }
            ++t.lawful;
            EXPECT_GE(found, best * (1.0f - 1e-4f)) << from << " -> " << to;
            const double ratio = static_cast<double>(found) / static_cast<double>(best);
            t.worst = std::max(t.worst, ratio);
            t.withinOnePercent += ratio <= 1.01 ? 1 : 0;
            EXPECT_LE(ratio, 1.3) << "type " << routeType << ": " << from << " -> " << to;
        }
        SCOPED_TRACE(testing::Message() << "route type " << routeType << ": worst " << t.worst);
        EXPECT_GT(t.reachable, kQueries * 9 / 10);
        EXPECT_EQ(t.routed, t.reachable);
        EXPECT_EQ(t.lawful, t.routed);
        EXPECT_GT(t.climbed, kQueries * 3 / 40) << "long routes run over section 1";
        EXPECT_GE(t.withinOnePercent * 10, t.lawful * 8);
    }
}
