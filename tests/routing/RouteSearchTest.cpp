/*
 * Runs RouteSearch on small generated or drawn road networks and checks its outcomes, routes,
 * totals, progress reports and parameter conversion. A network is turned into a graph by a
 * fixture, the graph is handed to the search, Calculate answers an outcome code, and GetRoute then
 * gives the elements of that last run. Where costs are compared, RouteCost walks the elements over
 * the graph and prices them with the same ForwardCost that Dijkstra uses for the reference value,
 * so both sums are in one unit. Speed overrides act on the graph shared with the search, so a test
 * that changes one affects its later runs until the change is taken back.
 */
#include "routing/RouteSearch.h"

#include "framework/geo/GeoMath.h"
#include "routing/CalculatedRoute.h"
#include "routing/CrossingMark.h"
#include "tests/support/routing/FakeRouteMap.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/SectionedGridFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stands for "no link" in a candidate's objectId; as a signed 32-bit value it is -1.
constexpr std::uint32_t kNoObject = 0xFFFFFFFF;

// A grid of n x n crossings 0.001 degrees apart with roads of random classes and lengths
// (at least the straight distance), some of them one-way.
RouteNetwork Grid(int n, std::uint32_t seed, int oneWayPercent = 10) {
    std::mt19937 random(seed);
    RouteNetwork network;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            network.AddCrossing(13.40f + 0.001f * static_cast<float>(c),
                                52.52f - 0.001f * static_cast<float>(r));
        }
    }
    // Ids go up in twos, so the odd id after each road stays free. Tests below count linkId + 1 as
    // the same road travelled against its drawn direction.
    std::uint32_t link = 2;
    // The three draws per road (length, class, direction) come in a fixed order from one
    // generator. Adding, dropping or reordering a draw gives a different network for the same
    // seed, and with it different routes in the tests that rely on that seed.
    auto road = [&](int from, int to, std::uint32_t straight) {
        RouteRoad road;
        road.from = from;
        road.to = to;
        road.linkId = link;
        link += 2;
        // Adds 0 to 295 m in steps of 5 m, so a road with a straight length of 70 comes out
        // between 70 and 365 m.
        road.lengthMetres = straight + static_cast<std::uint32_t>(random() % 60) * 5;
        road.roadClass = static_cast<std::uint8_t>(random() % 6);
        const int d = static_cast<int>(random() % 100);
        // Splits the one-way share between directions 1 and 3, the rest gets 2. With 10 percent, d
        // of 0 to 4 gives 1, 5 to 9 gives 3 and 10 to 99 gives 2; with 0 percent no road is
        // one-way.
        road.direction = d < oneWayPercent / 2 ? 1 : d < oneWayPercent ? 3 : 2;
        network.AddRoad(road);
    };
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // A road is added from its western or northern end only, so a pair of neighbours gets
            // one road and the last column and row add none outwards. Crossing r * n + c is the
            // number the tests use: in a 12 x 12 grid, 25 is row 2, column 1.
            if (c + 1 < n) {
                road(r * n + c, r * n + c + 1, 70);
            }
            if (r + 1 < n) {
                road(r * n + c, (r + 1) * n + c, 110);
            }
        }
    }
    return network;
}

// Takes the crossing's number in the plan, in the order of the AddCrossing calls, not the number
// the crossing gets in the finished graph.
GeoPointF At(const RouteNetwork& network, int crossing) {
    const RouteCrossingPlan& c = network.Crossings()[static_cast<std::size_t>(crossing)];
    return GeoPointF{c.lon, c.lat};
}

// The candidate names no link, so the search has to place it by its coordinates; reference point
// and placed point are the same.
RoutePointCandidate AtCrossing(const RouteNetwork& network, int crossing) {
    RoutePointCandidate p;
    p.placedPoint = At(network, crossing);
    p.referencePoint = p.placedPoint;
    p.objectId = kNoObject;
    return p;
}

// A clock that moves only when it is read. The step is added before the value is returned: with a
// step of 201 the first reading is 1201, with 0 every reading is 1000.
struct ManualClock {
    std::uint32_t now = 1000;
    std::uint32_t step = 0; // added at every reading
    std::uint32_t operator()() {
        now += step;
        return now;
    }
};

// Ties a network, its graph, a clock and a search together. The clock function given to the search
// captures this, so a Searcher has to stay where it was constructed and must not be copied or
// moved.
struct Searcher {
    explicit Searcher(const RouteNetwork& network, RoutingParameters parameters = {})
        : net(network), fixture(network), search([this] { return clock(); }) {
        search.SetGraph(fixture.shared);
        search.SetParams(parameters);
    }
    // Both ends are crossing numbers of the plan. The outcome comes back as the plain integer
    // Calculate gives, which is why callers cast SearchOutcome before comparing.
    std::int32_t Run(int from, int to, std::uint8_t reuse = 0) {
        RouteSearchRequest request;
        request.reuseFlag = reuse;
        return search.Calculate(AtCrossing(net, from), AtCrossing(net, to), request);
    }

    // Members are built in this order and destroyed in reverse. The search comes last so that it
    // goes before the clock its function reads and before the fixture holding the graph.
    RouteNetwork net;
    RouteGraphFixture fixture;
    ManualClock clock;
    RouteSearch search;
};

// The cost of a link as the search's expansion sees it forward.
float ForwardCost(const LinkCost& cost, const LinkIterator& it) {
    LinkCost::Link link;
    link.costClass = it.GetCostClass();
    link.length = static_cast<float>(it.GetLength());
    return cost.Cost(link);
}

// Exact cheapest costs from one crossing to every crossing (by crossing number).
std::map<std::int32_t, float> Dijkstra(RoutingGraph& graph, const LinkCost& cost,
                                       const CrossingRef& from, std::uint32_t mode) {
    std::map<std::int32_t, float> settled;
    using Item = std::pair<float, std::pair<std::int32_t, CrossingRef>>;
    // The comparison is turned round because a priority_queue puts the greatest item on top; this
    // way the top is the cheapest.
    auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
    std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);
    CrossingPtr start = graph.OpenCrossing(from);
    open.push({0.0f, {start->GetNumber(), from}});
    while (!open.empty()) {
        const Item item = open.top();
        open.pop();
        // A crossing can be queued once for each link that reaches it. Its cheapest entry is
        // popped first and settles it: queued at 9 and later at 7, it is settled with 7 and the
        // entry with 9 is dropped here. This holds as long as link costs are not negative.
        if (settled.count(item.second.first) != 0) {
            continue;
        }
        settled[item.second.first] = item.first;
        CrossingPtr c = graph.OpenCrossing(item.second.second);
        // Costs are kept per crossing and kNoLink is passed at every step, so the road a crossing
        // was reached by plays no part. The result is a fair reference only on networks without
        // turn bans, such as the grids used here.
        for (LinkIteratorPtr it = graph.OpenLinks(*c, true, CrossingMark::kNoLink, mode, nullptr);
             it && it->IsValid(); it->Next()) {
            const float linkCost = ForwardCost(cost, *it);
            // Links without a usable cost and links with access value 2 are left out. A crossing
            // that can be reached only over such links is missing from the result, and callers
            // read that as "no route".
            if (linkCost == LinkCost::kUnusable || it->GetAccessValue() == 2) {
                continue;
            }
            if (settled.count(it->GetTargetNumber()) == 0) {
                open.push({item.first + linkCost, {it->GetTargetNumber(), it->GetTargetRef()}});
            }
        }
    }
    return settled;
}

// Follows the route's elements over the graph: each must be the whole link leaving the
// crossing the one before reached. Answers the cost of the links, -1 when the chain breaks,
// -2 when an element's length or crossing is not its link's.
float RouteCost(RoutingGraph& graph, const LinkCost& cost, const std::vector<RouteElement>& route,
                const CrossingRef& from, const CrossingRef& to) {
    CrossingRef at = from;
    float total = 0.0f;
    for (const RouteElement& e : route) {
        CrossingPtr c = graph.OpenCrossing(at);
        if (!c || !c->IsValid()) {
            return -1.0f;
        }
        bool found = false;
        // Looks through all links of the crossing, whatever the turn rules say about them, so a
        // route that makes a banned turn still gets a cost. Turn rules are checked in their own
        // tests by comparing link ids.
        for (LinkIteratorPtr it = graph.OpenAllLinks(*c, 0, 0); it && it->IsValid(); it->Next()) {
            if (it->GetLinkId() == e.linkId) {
                // The element is the whole link and begins at the crossing it leaves.
                if (e.length != static_cast<std::int32_t>(it->GetLength()) ||
                    e.crossing.page != at.page || e.crossing.offset != at.offset) {
                    // An element cut short at the start or target also ends up here, so this
                    // function suits only routes that begin and end on crossings.
                    return -2.0f;
                }
                total += ForwardCost(cost, *it);
                at = it->GetTargetRef();
                found = true;
                break;
            }
        }
        if (!found) {
            return -1.0f;
        }
    }
    // The chain must also end at the requested crossing. An empty route costs 0 when both ends are
    // the same and gives -1 otherwise.
    return at.page == to.page && at.offset == to.offset ? total : -1.0f;
}

// Turns a plan number into a reference to the crossing's record in section 0. An index out of
// range throws from at() instead of reading past the table.
CrossingRef RefOf(const RouteGraphFixture& f, int crossing) {
    return CrossingRef::At(f.files.positions.at(static_cast<std::size_t>(crossing)), 0);
}

} // namespace

// Compares the search with Dijkstra on a one-section grid, for both route types. With a single
// section there is nothing to climb to, so the route has to cost the same as the exact one, apart
// from rounding.
TEST(RouteSearchTest, SingleSectionRoutesCostWhatTheExactSearchFinds) {
    struct Case {
        const char* name;
        int routeType; // 0 shortest, 1 fastest
    };
    const Case cases[] = {{"shortest", 0}, {"fastest", 1}};
    for (const Case& c : cases) {
        RoutingParameters parameters;
        parameters.routeType = c.routeType;
        parameters.BuildCostTable();
        const int n = 12;
        // The two route types get different grids, seeds 7 and 8, while the query generator starts
        // at 99 in both, so the same pairs of crossings are asked for.
        Searcher s(Grid(n, 7u + static_cast<std::uint32_t>(c.routeType)), parameters);
        ASSERT_TRUE(s.fixture.loaded);
        const LinkCost cost(parameters, true);
        std::mt19937 random(99);
        int compared = 0;
        for (int query = 0; query < 60; ++query) {
            const int from = static_cast<int>(random() % (n * n));
            const int to = static_cast<int>(random() % (n * n));
            // Equal ends give SameEnds and no elements; that outcome has its own test.
            if (from == to) {
                continue;
            }
            // Mode 2 is the link mode the search expands with; another mode could open other links
            // and make the reference wrong.
            const std::map<std::int32_t, float> exact =
                Dijkstra(s.fixture.graph, cost, RefOf(s.fixture, from), 2);
            // Dijkstra's map is keyed by the graph's own crossing numbers, so the plan number has
            // to be translated before the lookup.
            const std::int32_t toNumber =
                static_cast<std::int32_t>(s.fixture.files.numbers.at(static_cast<std::size_t>(to)));
            const std::int32_t outcome = s.Run(from, to);
            // One-way roads can leave a pair unconnected. The search must then say so, and the
            // query does not count as a comparison.
            if (exact.count(toNumber) == 0) {
                EXPECT_EQ(outcome, static_cast<std::int32_t>(SearchOutcome::NoRoute))
                    << c.name << " " << from << " -> " << to;
                continue;
            }
            ASSERT_EQ(outcome, static_cast<std::int32_t>(SearchOutcome::Found))
                << c.name << " " << from << " -> " << to;
            RouteElementsPtr route = s.search.GetRoute();
            ASSERT_FALSE(route->elements.empty());
            const float found = RouteCost(s.fixture.graph, cost, route->elements,
                                          RefOf(s.fixture, from), RefOf(s.fixture, to));
            ASSERT_GE(found, 0.0f)
                << c.name << ": the elements form a path " << from << " -> " << to;
            // Allows a thousandth of the cost plus 0.001, so a cost of 200 may be off by 0.201.
            // The two sums add floats in different orders, and the absolute part keeps very small
            // costs from failing on rounding.
            EXPECT_NEAR(found, exact.at(toNumber), 1e-3f * exact.at(toNumber) + 1e-3f)
                << c.name << " " << from << " -> " << to;
            double length = 0.0;
            for (const RouteElement& e : route->elements) {
                length += e.length;
            }
            // The total must be the sum of the element lengths; the sum is made in double, where
            // whole metres add up exactly, and rounded to float once.
            EXPECT_FLOAT_EQ(s.search.GetTotalLength(), static_cast<float>(length));
            ++compared;
        }
        // Keeps the test from passing on a grid where most pairs are unconnected or equal: more
        // than 40 of the 60 queries must have led to a cost comparison.
        EXPECT_GT(compared, 40) << c.name;
    }
}

// Goes through the outcomes without a route on one search object and checks what is left behind
// after each: totals of -1 and an empty element list, even when the run before had found a route.
// The order of the runs matters for that.
TEST(RouteSearchTest, OutcomesOfRunsThatFindNoRoute) {
    RouteNetwork network = Grid(3, 1, 0);
    // Two crossings with a road between them and none to the grid.
    const int island = network.AddCrossing(13.402f, 52.525f);
    const int shore = network.AddCrossing(13.403f, 52.525f);
    // The link id 900 is clear of the grid's own ids: a 3 x 3 grid has 12 roads, numbered 2 to 24.
    network.AddRoad(RouteRoad{island, shore, 900, 70, 2, 0});
    Searcher s(network);
    ASSERT_TRUE(s.fixture.loaded);
    EXPECT_EQ(s.Run(0, 0), static_cast<std::int32_t>(SearchOutcome::SameEnds));
    EXPECT_EQ(s.Run(0, island), static_cast<std::int32_t>(SearchOutcome::NoRoute));
    EXPECT_EQ(s.search.GetTotalLength(), -1.0f);
    EXPECT_EQ(s.search.GetTotalHours(), -1.0f);
    EXPECT_TRUE(s.search.GetRoute()->elements.empty());

    RoutePointCandidate far = AtCrossing(network, 0);
    far.placedPoint = GeoPointF{14.5f, 52.52f}; // about 75 km east of the grid
    far.referencePoint = far.placedPoint;
    // Crossing 4 is the middle of the 3 x 3 grid and can be placed, so the two runs below differ
    // only in which end is too far away.
    const RoutePointCandidate near = AtCrossing(network, 4);
    RouteSearchRequest request;
    EXPECT_EQ(s.search.Calculate(far, near, request),
              static_cast<std::int32_t>(SearchOutcome::StartNotPlaced));
    EXPECT_EQ(s.search.Calculate(near, far, request),
              static_cast<std::int32_t>(SearchOutcome::TargetNotPlaced));

    // A search that was given no graph cannot place its start and reports that like a point too
    // far from any road.
    RouteSearch without;
    EXPECT_EQ(without.Calculate(near, AtCrossing(network, 8), request),
              static_cast<std::int32_t>(SearchOutcome::StartNotPlaced));

    // A found route after the failures; the totals are its own.
    ASSERT_EQ(s.Run(0, 8), static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_GT(s.search.GetTotalLength(), 0.0f);
    EXPECT_GT(s.search.GetTotalHours(), 0.0f);
    // A failed run leaves no result, not the one before it.
    EXPECT_EQ(s.search.Calculate(far, near, request),
              static_cast<std::int32_t>(SearchOutcome::StartNotPlaced));
    EXPECT_EQ(s.search.GetTotalLength(), -1.0f);
    EXPECT_TRUE(s.search.GetRoute()->elements.empty());
    EXPECT_EQ(s.Run(4, 4), static_cast<std::int32_t>(SearchOutcome::SameEnds));
    EXPECT_EQ(s.search.GetTotalHours(), -1.0f);
    ASSERT_EQ(s.Run(0, 8), static_cast<std::int32_t>(SearchOutcome::Found));
    // The flag 4 makes the call give up the result it returns, so the totals fall back to -1 as
    // after a failed run. A caller that needs the totals has to read them before this call.
    s.search.GetRoute(4);
    EXPECT_EQ(s.search.GetTotalLength(), -1.0f) << "the memory was freed";
}

// Checks when the observer is asked and what it is told. The search decides by its clock, not by
// its steps, when to poll, so the test sets the clock's step to choose between no polling and a
// poll at the first chance.
TEST(RouteSearchTest, TheObserverIsPolledOnTheGivenClock) {
    struct Observer : IRouteProgress {
        bool IsCancelled() override {
            ++asked;
            return cancel;
        }
        void SetProgress(std::int32_t percent) override { reported.push_back(percent); }
        bool cancel = true;
        int asked = 0;
        std::vector<std::int32_t> reported;
    };
    Searcher s(Grid(10, 3, 0));
    ASSERT_TRUE(s.fixture.loaded);
    Observer observer;
    // The search is handed a plain pointer, so the observer has to live through all the runs that
    // follow.
    s.search.SetObserver(&observer);

    // The clock stands still: the search never polls, however long it takes.
    EXPECT_EQ(s.Run(0, 99), static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_EQ(observer.asked, 0);
    ASSERT_FALSE(observer.reported.empty());
    EXPECT_EQ(observer.reported.front(), 1);
    EXPECT_EQ(observer.reported.back(), 97);

    // 201 ms pass at every reading: the first poll cancels.
    s.clock.step = RouteSearch::kPollInterval + 1;
    EXPECT_EQ(s.Run(0, 99), static_cast<std::int32_t>(SearchOutcome::Cancelled));
    // One question is enough: after the answer true the search stops without asking again, and no
    // result is left.
    EXPECT_EQ(observer.asked, 1);
    EXPECT_EQ(s.search.GetTotalLength(), -1.0f);

    // Polled but not cancelled: progress is reported in order and never above 97.
    observer.cancel = false;
    // The vector still holds the reports of the two runs before; without clearing it, the checks
    // below would look at old values.
    observer.reported.clear();
    EXPECT_EQ(s.Run(0, 99), static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_GT(observer.asked, 1);
    for (std::size_t i = 1; i < observer.reported.size(); ++i) {
        EXPECT_LE(observer.reported[i], 97);
    }
    EXPECT_EQ(observer.reported.back(), 97);
}

// A result block handed out by GetRoute belongs to whoever holds it. Later runs on the same search
// must fill a new block, because a CalculatedRoute may still be walking the old one.
TEST(RouteSearchTest, RoutesOfAnEarlierRunKeepTheirElements) {
    Searcher s(Grid(6, 5, 0));
    ASSERT_TRUE(s.fixture.loaded);
    RouteMapAccessPtr map(new FakeRouteMap());
    ASSERT_EQ(s.Run(0, 35), static_cast<std::int32_t>(SearchOutcome::Found));
    RouteElementsPtr firstBlock = s.search.GetRoute();
    RoutePtr first(new CalculatedRoute(firstBlock, s.fixture.shared, map, 1, false));
    // Copies the ids out as plain numbers, so that a later change to the block itself would show
    // up in the comparison.
    std::vector<std::uint32_t> firstLinks;
    for (const RouteElement& e : firstBlock->elements) {
        firstLinks.push_back(e.linkId);
    }
    ASSERT_FALSE(firstLinks.empty());

    // Failed runs and a second run on the same search, to another target: the first route is
    // unchanged.
    EXPECT_EQ(s.Run(3, 3), static_cast<std::int32_t>(SearchOutcome::SameEnds));
    EXPECT_TRUE(s.search.GetRoute()->elements.empty());
    EXPECT_EQ(firstBlock->elements.size(), firstLinks.size());
    ASSERT_EQ(s.Run(0, 5), static_cast<std::int32_t>(SearchOutcome::Found));
    RouteElementsPtr second = s.search.GetRoute();
    // Comparing the pointers shows that the second run did not refill the block of the first.
    EXPECT_NE(second.get(), firstBlock.get());
    std::vector<std::uint32_t> walked;
    // Walks the route object rather than the block, so the comparison covers what a user of the
    // route sees after the later runs.
    for (RoutePtr r = first->NewFromStart(); r->IsValid(); r->Next()) {
        walked.push_back(r->GetCurrent()->linkId);
    }
    EXPECT_EQ(walked, firstLinks);
    const float secondCost = RouteCost(s.fixture.graph, LinkCost(RoutingParameters(), true),
                                       second->elements, RefOf(s.fixture, 0), RefOf(s.fixture, 5));
    EXPECT_GE(secondCost, 0.0f) << "the second route ends at its own target";
}

// A run on the kept backward tree reports the progress the first phase had reached (at most
// 80 %), not the 1 % every run starts with.
TEST(RouteSearchTest, AReusedBackwardTreeReportsTheProgressOfItsFirstPhase) {
    struct Observer : IRouteProgress {
        bool IsCancelled() override { return false; }
        void SetProgress(std::int32_t percent) override { reported.push_back(percent); }
        std::vector<std::int32_t> reported;
    };
    SectionedGridOptions options;
    options.seed = 9;
    options.n = 41;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    ManualClock clock;
    // With a poll interval of 200 ms and 50 ms added per reading, a poll comes round about every
    // fourth or fifth reading.
    clock.step = 50; // a poll every few crossings
    RouteSearch search([&clock] { return clock(); });
    search.SetGraph(grid.shared);
    Observer observer;
    search.SetObserver(&observer);
    auto at = [&grid](int crossing) {
        RoutePointCandidate c;
        c.placedPoint = c.referencePoint = grid.Point(crossing);
        return c;
    };
    const int n = options.n;
    RouteSearchRequest reuse;
    // The flag is set on the first run too, as in the recalculation test, where the run after it
    // then finds a backward tree to take over.
    reuse.reuseFlag = 1;
    ASSERT_EQ(search.Calculate(at(30 * n + 30), at(0), reuse),
              static_cast<std::int32_t>(SearchOutcome::Found));
    const std::vector<std::int32_t> first = observer.reported;
    observer.reported.clear();
    // The start moves one row towards the target and the target stays, which is the case the kept
    // tree is meant for.
    ASSERT_EQ(search.Calculate(at(29 * n + 30), at(0), reuse),
              static_cast<std::int32_t>(SearchOutcome::Found));
    ASSERT_TRUE(search.ReusedBackwardTree());
    ASSERT_GE(observer.reported.size(), 2u);
    EXPECT_EQ(observer.reported[0], 1);
    EXPECT_GT(observer.reported[1], 1) << "the first phase had got on";
    EXPECT_LE(observer.reported[1], 80);
    // The last report of the first run is left out because it is the closing 97, not progress of
    // the first phase. Had the first run reported 1, 40, 80, 97, the bound would be 80.
    EXPECT_LE(observer.reported[1], *std::max_element(first.begin(), first.end() - 1));
}

// All targets here carry the same "no link" id, so a kept target crossing must not be recognised
// by the id alone. Returning to crossing 24 at the end checks the change back as well.
TEST(RouteSearchTest, AKeptTargetCrossingServesOnlyItsOwnCandidate) {
    // Two targets without a map object (id -1) at different crossings, one after the other.
    Searcher s(Grid(5, 11, 0));
    ASSERT_TRUE(s.fixture.loaded);
    const RoutingParameters parameters;
    const LinkCost cost(parameters, true);
    for (int target : {24, 20, 4, 24}) {
        ASSERT_EQ(s.Run(0, target), static_cast<std::int32_t>(SearchOutcome::Found)) << target;
        // RouteCost gives -1 when the chain ends at another crossing than the target, so a cost of
        // at least 0 shows that no earlier target was used.
        EXPECT_GE(RouteCost(s.fixture.graph, cost, s.search.GetRoute()->elements,
                            RefOf(s.fixture, 0), RefOf(s.fixture, target)),
                  0.0f)
            << "the route ends at crossing " << target;
    }

    // A target whose link is closed is placed and then refused; the crossing placed for it
    // does not serve the target of the run before.
    const RouteCrossingPlan& c12 = s.net.Crossings()[12];
    const std::uint32_t closedLink = c12.links[0].linkId;
    SpeedOverride closed;
    closed.speed = SpeedBytePtr(new SpeedByte);
    closed.speed->value = 0x80;
    // The graph is told the link's id together with a position, here the crossing the link leaves.
    LinkRef ref;
    ref.objectId = closedLink;
    ref.x = c12.lon;
    ref.y = c12.lat;
    closed.links = {ref};
    ASSERT_TRUE(s.fixture.graph.AddLinkSpeedOverride(closed));
    RoutePointCandidate onClosed;
    onClosed.objectId = closedLink;
    onClosed.referencePoint = GeoPointF{c12.lon, c12.lat};
    onClosed.placedPoint = onClosed.referencePoint;
    onClosed.distanceAlong = 10.0f;
    // A default request heeds live speeds, which is why the closed link leads to a refusal here.
    EXPECT_EQ(s.search.Calculate(AtCrossing(s.net, 0), onClosed, RouteSearchRequest()),
              static_cast<std::int32_t>(SearchOutcome::TargetClosed));
    ASSERT_EQ(s.Run(0, 24), static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_GE(RouteCost(s.fixture.graph, cost, s.search.GetRoute()->elements, RefOf(s.fixture, 0),
                        RefOf(s.fixture, 24)),
              0.0f)
        << "the route ends at crossing 24 again, not where the refused target was placed";
}

// With two sections the search may climb to the coarser one and is no longer exact. The test
// therefore measures how far its routes are from the exact cost: a hard limit for each route and a
// stricter one for nine tenths of them.
TEST(RouteSearchTest, TwoSectionRoutesStayCloseToTheExactCost) {
    SectionedGridOptions options;
    options.seed = 5;
    options.n = 41;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    ASSERT_EQ(grid.graph.GetSectionCount(), 2u);
    // A clock that stands at 0 lets no poll interval pass, so timing cannot influence the runs.
    RouteSearch search([] { return 0u; });
    search.SetGraph(grid.shared);
    const RoutingParameters parameters;
    const LinkCost cost(parameters, true);
    std::mt19937 random(17);
    const int n = options.n;
    int compared = 0, climbed = 0, mergedRoutes = 0, exact = 0, withinOnePercent = 0;
    double worst = 1.0;
    for (int query = 0; query < 80; ++query) {
        const int from = static_cast<int>(random() % (n * n));
        const int to = static_cast<int>(random() % (n * n));
        if (from == to) {
            continue;
        }
        RoutePointCandidate start, target;
        start.placedPoint = start.referencePoint = grid.Point(from);
        target.placedPoint = target.referencePoint = grid.Point(to);
        const std::map<std::int32_t, float> all = Dijkstra(grid.graph, cost, grid.Ref(from), 2);
        CrossingPtr t = grid.graph.OpenCrossing(grid.Ref(to));
        // Every queried pair has to be connected in this grid; otherwise there would be no best
        // cost to divide by.
        ASSERT_TRUE(all.count(t->GetNumber()) != 0);
        const float best = all.at(t->GetNumber());
        const std::int32_t outcome = search.Calculate(start, target, RouteSearchRequest());
        ASSERT_EQ(outcome, static_cast<std::int32_t>(SearchOutcome::Found)) << from << " -> " << to;
        const float found =
            RouteCost(grid.graph, cost, search.GetRoute()->elements, grid.Ref(from), grid.Ref(to));
        ASSERT_GE(found, 0.0f) << "a path over section 0 " << from << " -> " << to;
        // No route can be cheaper than the exact one. If one is, the two sides price links
        // differently or the route uses a link it may not use; the slack of 0.0001 is for float
        // rounding.
        EXPECT_GE(found, best * (1.0f - 1e-4f)) << from << " -> " << to;
        const double ratio = static_cast<double>(found) / static_cast<double>(best);
        worst = std::max(worst, ratio);
        exact += ratio < 1.0 + 1e-4 ? 1 : 0;
        withinOnePercent += ratio <= 1.01 ? 1 : 0;
        // No route may cost more than 1.25 times the best, however short it is; on short routes a
        // small detour weighs much more in the ratio.
        EXPECT_LE(ratio, 1.25) << from << " -> " << to;
        if (search.UsedTopSection() > 0) {
            ++climbed;
            bool merged = false;
            for (const RouteElement& e : search.GetRoute()->elements) {
                // An element whose mergedLinkId differs from its own linkId was part of a merged
                // road of the upper section and was expanded into section 0 links.
                merged = merged || e.mergedLinkId != e.linkId;
            }
            mergedRoutes += merged ? 1 : 0;
        }
        ++compared;
    }
    // Long routes climb; some of them then run over the merged main roads of section 1.
    EXPECT_GT(climbed, 20);
    EXPECT_GT(mergedRoutes, 0);
    // Nine tenths, written in whole numbers: with 80 compared routes at least 72 must lie within
    // one percent. The worst ratio and the number of exact routes are printed only to help when
    // this fails.
    EXPECT_GE(withinOnePercent * 10, compared * 9) << "worst " << worst << ", exact " << exact;
}

// A top section of a few crossings fits a table of one or two pages: its budget never runs
// out, so the top run goes on to its cost limit, and the forward search meets it there
// instead of sweeping the whole detailed section.
TEST(RouteSearchTest, ALongRouteOverASmallTopSectionMeetsThere) {
    SectionedGridOptions options;
    options.seed = 5;
    options.n = 41;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    ASSERT_LT(grid.graph.GetSectionCrossingCount(1), 512u);
    RouteSearch search([] { return 0u; });
    search.SetGraph(grid.shared);
    const int n = options.n;
    // Both diagonals of the grid: 0 to 1680 and 40 to 1640 for n = 41.
    for (const auto& [from, to] : {std::pair{0, n * n - 1}, std::pair{n - 1, n * (n - 1)}}) {
        RoutePointCandidate start, target;
        start.placedPoint = start.referencePoint = grid.Point(from);
        target.placedPoint = target.referencePoint = grid.Point(to);
        ASSERT_EQ(search.Calculate(start, target, RouteSearchRequest()),
                  static_cast<std::int32_t>(SearchOutcome::Found));
        EXPECT_EQ(search.UsedTopSection(), 1) << from << " -> " << to;
        // Less than half of the detailed section, here fewer than 840 of 1681 crossings, may be
        // taken by the forward search; a full sweep would go well past that.
        EXPECT_LT(search.ForwardSteps(), static_cast<std::uint32_t>(n * n / 2))
            << from << " -> " << to;
    }
}

// The backward run in the top section heads for the start: it takes fewer crossings than the
// run by cost alone, which it falls back to while a live speed entry in the section could
// raise a speed (here one that keeps the speed as it is), and its routes cost no more.
TEST(RouteSearchTest, TheTopRunHeadsForTheStartAndItsRoutesCostNoMore) {
    SectionedGridOptions options;
    options.seed = 7;
    options.n = 81;
    options.stride = 2;
    options.step = 0.04f; // wide enough for the run's margin beyond the start to matter
    options.mainDetourPercent = 15;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    ASSERT_EQ(grid.graph.GetSectionCount(), 2u);
    for (const std::int32_t routeType : {0, 1}) {
        RoutingParameters parameters;
        parameters.routeType = routeType;
        const LinkCost cost(parameters, true);
        RouteSearch search([] { return 0u; });
        search.SetGraph(grid.shared);
        search.SetParams(parameters);
        const int n = options.n;
        std::mt19937 random(29);
        // Runs one query, adds its backward steps to the given counter and returns the route's
        // cost. The counters sum over all queries, so that single lucky or unlucky pairs do not
        // decide the comparison.
        auto run = [&](int from, int to, std::uint32_t& steps) {
            RoutePointCandidate start, target;
            start.placedPoint = start.referencePoint = grid.Point(from);
            target.placedPoint = target.referencePoint = grid.Point(to);
            // EXPECT is used because ASSERT returns without a value and does not compile in a
            // lambda that returns a cost. A broken route still shows: its negative cost fails the
            // check on headed below.
            EXPECT_EQ(search.Calculate(start, target, RouteSearchRequest()),
                      static_cast<std::int32_t>(SearchOutcome::Found));
            steps += search.BackwardSteps();
            return RouteCost(grid.graph, cost, search.GetRoute()->elements, grid.Ref(from),
                             grid.Ref(to));
        };
        // Takes the first record of section 1; any link in that section would do, since the mere
        // presence of a live entry there is what changes the run.
        CrossingPtr main = grid.graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 1));
        ASSERT_TRUE(main && main->IsValid());
        LinkIteratorPtr link = grid.graph.OpenAllLinks(*main, 0, 0);
        ASSERT_TRUE(link && link->IsValid());
        SpeedBytePtr same(new SpeedByte);
        // The entry leaves the speed unchanged, so both runs work with equal costs and differ only
        // in how the backward run proceeds.
        same->value = 50; // 2 x 50 % of the speed

        std::uint32_t directed = 0, byCost = 0;
        int climbed = 0;
        for (int query = 0; query < 30; ++query) {
            const int from = static_cast<int>(random() % static_cast<unsigned>(n * n));
            const int to = static_cast<int>(random() % static_cast<unsigned>(n * n));
            if (from == to) {
                continue;
            }
            const float headed = run(from, to, directed);
            climbed += search.UsedTopSection() > 0 ? 1 : 0;
            // The entry has to go in after the headed run and come out again after the plain one.
            // Left in place, it would make the next query's headed run fall back as well, and the
            // two counts would no longer differ.
            ASSERT_TRUE(grid.graph.InstallLinkSpeed(*main, link->GetLinkId(), same, 0));
            const float plain = run(from, to, byCost);
            grid.graph.ClearLinkSpeed(same.get());
            // Heading for the start, the top run leaves out crossings beyond it, so the forward
            // search hands up fewer and looks further around in the detailed section: its
            // shortest routes come out as cheap or a little cheaper.
            EXPECT_GT(headed, 0.0f);
            EXPECT_LE(headed, plain * (1.0f + 1e-4f)) << routeType << ": " << from << " -> " << to;
        }
        EXPECT_GT(climbed, 20);
        // The directed runs must save more than a tenth of the steps: against 10000 steps by cost
        // alone, 8999 would pass and 9000 would not.
        EXPECT_LT(directed * 10, byCost * 9) << "route type " << routeType;
    }
}

// Walks through a series of starts for one target on a single search and checks for each whether
// the backward tree is taken over, and that a route built on a kept tree is still within one
// percent of the exact cost.
TEST(RouteSearchTest, ARecalculationToTheSameTargetReusesTheBackwardTree) {
    SectionedGridOptions options;
    options.seed = 9;
    options.n = 41;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    RouteSearch search([] { return 0u; });
    search.SetGraph(grid.shared);
    const RoutingParameters parameters;
    const LinkCost cost(parameters, true);
    const int n = options.n;
    auto at = [&grid](int crossing) {
        RoutePointCandidate c;
        c.placedPoint = c.referencePoint = grid.Point(crossing);
        return c;
    };
    const int target = 0;
    RouteSearchRequest reuse;
    reuse.reuseFlag = 1;
    struct Step {
        const char* name;
        int start;
        std::uint8_t reuseFlag;
        bool reused;
    };
    // The steps depend on their order, because each is judged against the tree the runs before it
    // left. The start that is too far away lies at row and column 40 after a run from row and
    // column 30, so it is about 1.33 times as far.
    const Step steps[] = {
        {"first run", 30 * n + 30, 1, false},
        {"nearer start", 29 * n + 30, 1, true},
        {"a little nearer again", 30 * n + 29, 1, true},
        // Starts whose routes meet the kept tree elsewhere and join the route before on the way.
        {"further west", 30 * n + 18, 1, true},
        {"further north", 18 * n + 30, 1, true},
        {"far west", 30 * n + 10, 1, true},
        {"south-west", 33 * n + 5, 1, true},
        {"without the reuse flag", 30 * n + 30, 0, false},
        {"more than 1.2 x as far", 40 * n + 40, 1, false},
        {"closer than 5000 m", 3 * n + 3, 1, false},
    };
    for (const Step& step : steps) {
        RouteSearchRequest request;
        request.reuseFlag = step.reuseFlag;
        ASSERT_EQ(search.Calculate(at(step.start), at(target), request),
                  static_cast<std::int32_t>(SearchOutcome::Found))
            << step.name;
        EXPECT_EQ(search.ReusedBackwardTree(), step.reused) << step.name;
        // The start at row and column 3 is nearer than 5000 m, a distance at which the search
        // stays in section 0, so the check on the top section leaves it out.
        if (step.start != 3 * n + 3) {
            EXPECT_EQ(search.UsedTopSection(), 1) << step.name;
        }
        // A taken-over tree means that no backward step is made at all, not merely fewer.
        EXPECT_EQ(search.BackwardSteps() == 0, step.reused) << step.name;
        // Called for its effect, before TailReused is read: that answer concerns how the route was
        // put together, so the route is asked for first.
        search.GetRoute();
        EXPECT_EQ(search.TailReused(), step.reused)
            << step.name << ": the backward part of the route before is taken over";
        const float found = RouteCost(grid.graph, cost, search.GetRoute()->elements,
                                      grid.Ref(step.start), grid.Ref(target));
        const std::map<std::int32_t, float> all =
            Dijkstra(grid.graph, cost, grid.Ref(step.start), 2);
        CrossingPtr t = grid.graph.OpenCrossing(grid.Ref(target));
        ASSERT_GE(found, 0.0f) << step.name;
        EXPECT_LE(found, all.at(t->GetNumber()) * 1.01f) << step.name;
    }

    // Another graph (the same one handed again counts too) drops the kept tree.
    search.SetGraph(grid.shared);
    // The first run builds a tree, the second takes it over. After the graph is set once more, the
    // very same call has to start afresh, although graph, start and target are unchanged.
    ASSERT_EQ(search.Calculate(at(30 * n + 30), at(target), reuse),
              static_cast<std::int32_t>(SearchOutcome::Found));
    ASSERT_EQ(search.Calculate(at(29 * n + 30), at(target), reuse),
              static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_TRUE(search.ReusedBackwardTree());
    search.SetGraph(grid.shared);
    ASSERT_EQ(search.Calculate(at(29 * n + 30), at(target), reuse),
              static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_FALSE(search.ReusedBackwardTree());
}

// Start and target inside a road must cut the first and last element to the part really travelled,
// while the roads between keep their full length.
TEST(RouteSearchTest, EndsInsideLinksBecomePartialFirstAndLastElements) {
    const TextNetwork net = ParseTextNetwork("a-----b-----c-----d\n");
    Searcher s(net.network);
    ASSERT_TRUE(s.fixture.loaded);
    auto point = [&net](char letter) { return At(net.network, net.crossings.at(letter)); };
    // Makes a candidate on the road from one crossing to the other, the given number of metres
    // from the first. The position is found by linear interpolation: 30 m along a road of 300 m
    // gives t = 0.1, a tenth of the way in both coordinates.
    auto on = [&](char from, char to, float along) {
        RoutePointCandidate c;
        c.objectId = net.RoadBetween(from, to).linkId;
        c.referencePoint = point(from);
        c.distanceAlong = along;
        const GeoPointF a = point(from), b = point(to);
        const float t = along / static_cast<float>(FlatDistance(a, b.x, b.y));
        c.placedPoint = GeoPointF{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        return c;
    };
    const std::uint32_t ab = net.RoadBetween('a', 'b').linkId;
    const std::uint32_t bc = net.RoadBetween('b', 'c').linkId;
    const std::uint32_t cd = net.RoadBetween('c', 'd').linkId;
    CrossingPtr b = s.fixture.Open(net.crossings.at('b'));
    const std::int32_t roadLength =
        static_cast<std::int32_t>(s.fixture.graph.FindLinkLength(*b, bc)); // every road is as long

    struct Case {
        const char* name;
        RoutePointCandidate start;
        RoutePointCandidate target;
        std::vector<std::uint32_t> links;
        std::vector<std::int32_t> lengths;
    };
    // Expected lengths follow from where the ends lie. A start 30 m past a leaves roadLength - 30
    // of the first road, and a target 20 m past c uses 20 m of the last. With both ends on one
    // road the single element is the difference, 150 - 40 = 110.
    const Case cases[] = {
        {"across a middle road",
         on('a', 'b', 30),
         on('c', 'd', 20),
         {ab, bc, cd},
         {roadLength - 30, roadLength, 20}},
        {"from the far part of the start road",
         on('a', 'b', 200),
         on('b', 'c', 100),
         {ab, bc},
         {roadLength - 200, 100}},
        {"on one road, target ahead", on('b', 'c', 40), on('b', 'c', 150), {bc}, {110}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(s.search.Calculate(c.start, c.target, RouteSearchRequest()),
                  static_cast<std::int32_t>(SearchOutcome::Found))
            << c.name;
        const std::vector<RouteElement>& route = s.search.GetRoute()->elements;
        std::vector<std::uint32_t> links;
        std::vector<std::int32_t> lengths;
        for (const RouteElement& e : route) {
            links.push_back(e.linkId);
            lengths.push_back(e.length);
        }
        EXPECT_EQ(links, c.links) << c.name;
        EXPECT_EQ(lengths, c.lengths) << c.name;
        ASSERT_FALSE(route.empty());
        // Compared exactly, without tolerance: the route has to carry the placed points as they
        // were given, not points worked out again from the distance.
        EXPECT_EQ(route.front().startPoint.x, c.start.placedPoint.x) << c.name;
        EXPECT_EQ(s.search.GetRoute()->target.x, c.target.placedPoint.x) << c.name;
        std::int32_t total = 0;
        for (std::int32_t l : lengths) {
            total += l;
        }
        EXPECT_EQ(s.search.GetTotalLength(), static_cast<float>(total)) << c.name;
    }
}

// The top section depends on the straight distance, with 5000 m as the lower limit for leaving
// section 0, and is bounded by the sections the graph has. Without a graph, or with one section,
// the answer is 0 at any distance.
TEST(RouteSearchTest, TheTopSectionFollowsTheDistanceAndTheSectionCount) {
    SectionedGridOptions options;
    options.n = 9;
    SectionedGridFixture two(options);
    ASSERT_TRUE(two.loaded);
    Searcher one(Grid(3, 1, 0));
    ASSERT_TRUE(one.fixture.loaded);
    RouteSearch search;
    EXPECT_EQ(search.TopSection(100000.0f), 0) << "no graph";
    search.SetGraph(two.shared);
    struct Case {
        float distance;
        std::int16_t keyZeroSpeed;
        std::int32_t twoSections;
    };
    const Case cases[] = {
        {4999.0f, 10, 0},  {5000.0f, 10, 1},  {39999.0f, 11, 1},
        {60000.0f, 10, 1}, {60000.0f, 11, 1}, {200000.0f, 11, 1},
    };
    for (const Case& c : cases) {
        // Writes straight into the parameters the search works with. The rows for 60000 m have the
        // same distance and differ in this entry alone, and the result stays the same.
        search.GetParams()->costTable[0] = c.keyZeroSpeed;
        EXPECT_EQ(search.TopSection(c.distance), c.twoSections) << c.distance;
        EXPECT_EQ(one.search.TopSection(c.distance), 0) << "one section, " << c.distance;
    }
}

// Converts a filled parameter set into RoutingParameters and back. The way back is not a mirror
// image: levels come back as the factors they select, and fields with unusable values come back as
// the defaults in force.
TEST(RouteSearchTest, CalculationParametersConvertBothWays) {
    // Values are chosen to differ from the defaults and from each other, so that a field copied to
    // the wrong place is noticed.
    RouteCalculationParameters in(2, 5);
    in.speedsB[3] = 77;
    in.speedsA[1] = 0; // keeps the default of class 9
    in.reservedA[2] = 4;
    in.valueC = 9; // beyond the levels
    in.weightA = 0.5f;
    in.weightB = 0.7f;
    in.factors[0] = 3.0f; // not taken over
    RoutingParameters p;
    RouteSearch::ParamsFromCalculationParameters(p, in);
    const RoutingParameters defaults;
    EXPECT_EQ(p.routeType, 2);
    EXPECT_EQ(p.vehicleProfile, 5);
    EXPECT_EQ(p.classSpeeds[3], 77.0f);
    // The 0 in speedsA[1] counts as "not given". Entry 1 of speedsA belongs to class 9, while
    // speedsB is indexed by the class itself, as entry 3 above shows.
    EXPECT_EQ(p.classSpeeds[9], defaults.classSpeeds[9]);
    EXPECT_EQ(p.preferenceLevels[2], 4);
    EXPECT_EQ(p.preferenceLevels[16], 9);
    EXPECT_EQ(p.preferenceFactors[5], 0.5f);
    EXPECT_EQ(p.mixedWeight, 0.7f);
    EXPECT_EQ(p.routingFactors[0], 1.0f);
    EXPECT_EQ(p.costTable[3], 77) << "the cost table is rebuilt";

    // Begins with a mode and profile flag of 1, so the 2 and 5 checked below can only have come
    // from the conversion.
    RouteCalculationParameters back(1, 1);
    RouteSearch::CalculationParametersFromParams(back, p);
    EXPECT_EQ(back.mode, 2);
    EXPECT_EQ(back.profileFlag, 5);
    EXPECT_EQ(back.speedsB[3], 77);
    EXPECT_EQ(back.speedsA[1], static_cast<std::uint16_t>(defaults.classSpeeds[9]));
    EXPECT_EQ(back.reservedA[2], static_cast<std::int32_t>(defaults.preferenceFactors[4]))
        << "a level word receives its level's factor";
    // The factor of 0.5 was set through weightA, and turning it into a whole number cuts it to 0.
    EXPECT_EQ(back.valueC, 0) << "level 9 counts as level 5, whose factor is 0.5";
    EXPECT_EQ(back.weightA, 0.5f);
    EXPECT_EQ(back.weightB, 0.7f);
}

// Where the two searches meet, the join keeps the turn rules of every other step: a turn
// banned for the search's link mode (2) only, and a way over three roads banned as a whole.
// The start lies on the dead-end road from a, just before b, so the trees meet at b.
TEST(RouteSearchTest, TheTreesJoinOnlyWhereTheTurnRulesAllow) {
    const char* const drawing = "a---b---c---d\n"
                                "    |   |\n"
                                "    e---f\n";
    struct Case {
        const char* name;
        std::string banned; // the crossings of the prohibited path, in travel order
        std::uint8_t mode;
    };
    const Case cases[] = {
        {"no ban", "", 0},
        {"turn a-b-c banned for mode 2", "abc", 2},
        {"way a-b-c-d banned", "abcd", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextNetwork net = ParseTextNetwork(drawing);
        if (!c.banned.empty()) {
            std::vector<int> path;
            for (const char at : c.banned) {
                path.push_back(net.crossings.at(at));
            }
            RouteExtraBlockPlan plan;
            plan.b.push_back(net.network.ProhibitedPath(path, c.mode));
            // The ban is stored at the last crossing but one of the path, where the banned way
            // would be completed: b for "abc", c for "abcd". It has to be in the network before
            // the Searcher builds its graph from it.
            net.network.SetExtraBlock(path[path.size() - 2], plan);
        }
        Searcher s(net.network);
        ASSERT_TRUE(s.fixture.loaded);
        const GeoPointF a = At(net.network, net.crossings.at('a'));
        const GeoPointF b = At(net.network, net.crossings.at('b'));
        RoutePointCandidate start;
        // The crossings a and b are drawn on one line, so only x changes and y can be taken from
        // a.
        start.placedPoint = GeoPointF{a.x + (b.x - a.x) * 0.9f, a.y};
        start.referencePoint = a;
        start.objectId = net.RoadBetween('a', 'b').linkId;
        start.distanceAlong = static_cast<float>(FlatDistance(a, start.placedPoint.x, a.y));
        ASSERT_EQ(s.search.Calculate(start, AtCrossing(net.network, net.crossings.at('d')),
                                     RouteSearchRequest()),
                  static_cast<std::int32_t>(SearchOutcome::Found));
        std::vector<std::uint32_t> links;
        for (const RouteElement& e : s.search.GetRoute()->elements) {
            links.push_back(e.linkId);
        }
        const std::uint32_t ab = net.RoadBetween('a', 'b').linkId;
        const std::uint32_t bc = net.RoadBetween('b', 'c').linkId;
        const std::uint32_t cd = net.RoadBetween('c', 'd').linkId;
        ASSERT_GE(links.size(), 3u);
        EXPECT_EQ(links.front(), ab);
        EXPECT_EQ(links.back(), cd);
        if (c.banned.empty()) {
            EXPECT_EQ(links, (std::vector<std::uint32_t>{ab, bc, cd}));
        } else {
            // Coming from a the route cannot go on to c at b: it takes the loop over e.
            EXPECT_NE(links[1], bc);
            // With either ban the route is a-b-e-f-c-d. For the ban on the whole way a-b-c-d this
            // is allowed because c is then entered from f, so the last road, c-d, is the same as
            // without a ban.
            EXPECT_EQ(links[1], net.RoadBetween('b', 'e').linkId);
        }
    }
}

// Prohibited ways over three roads as the route-data writer writes them (the list B entry at
// the crossing where the way leaves, the first road flagged): routes through and around them.
TEST(RouteSearchTest, RoutesGoAroundProhibitedWaysOverSeveralRoads) {
    const char* const drawing = "a---b---c---d\n"
                                "    |       |\n"
                                "    f-------h\n";
    struct Case {
        const char* name;
        char from;
        char to;
        std::string banned; // crossings in travel order; "" none
        std::uint8_t mode;
        std::vector<std::string> routes; // the crossings of an expected route
    };
    // Where two routes are listed, either may come out: from f to d both ways round the rectangle
    // are drawn equally long. A ban that starts at f does not touch a route that comes from a,
    // even though it shares b, c and d.
    const Case cases[] = {
        {"no ban", 'a', 'd', "", 0, {"abcd"}},
        {"the straight way banned", 'a', 'd', "abcd", 0, {"abfhd"}},
        {"banned only from f on", 'a', 'd', "fbcd", 0, {"abcd"}},
        {"from f", 'f', 'd', "fbcd", 0, {"fhd"}},
        {"banned for mode 2, the search's", 'f', 'd', "fbcd", 2, {"fhd"}},
        {"banned for mode 3 only", 'f', 'd', "fbcd", 3, {"fhd", "fbcd"}},
        {"the other way is free", 'd', 'a', "abcd", 0, {"dcba"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Town roads (class 4): the ways of classes 0 and 8 do not take such bans.
        TextNetworkOptions town;
        town.roadClass = 4;
        TextNetwork net = ParseTextNetwork(drawing, town);
        if (!c.banned.empty()) {
            std::vector<int> path;
            for (const char at : c.banned) {
                path.push_back(net.crossings.at(at));
            }
            RouteExtraBlockPlan plan;
            plan.b.push_back(net.network.ProhibitedPath(path, c.mode));
            net.network.SetExtraBlock(path[path.size() - 2], plan);
        }
        Searcher s(net.network);
        ASSERT_TRUE(s.fixture.loaded);
        ASSERT_EQ(s.Run(net.crossings.at(c.from), net.crossings.at(c.to)),
                  static_cast<std::int32_t>(SearchOutcome::Found));
        // Spells the route as the letters of its crossings. Each element adds the far end of its
        // road as seen from the last letter: after "ab", the road between b and f adds f,
        // whichever end it was drawn from.
        std::string letters(1, c.from);
        for (const RouteElement& e : s.search.GetRoute()->elements) {
            for (const TextNetwork::Road& road : net.roads) {
                if (e.linkId == road.linkId || e.linkId == road.linkId + 1) {
                    letters += letters.back() == road.from ? road.to : road.from;
                }
            }
        }
        EXPECT_NE(std::find(c.routes.begin(), c.routes.end(), letters), c.routes.end()) << letters;
    }
}

// Runs the same query with a closed road, with live speeds ignored, and after the closure is taken
// back, always on the same graph and search, so anything the closure leaves behind would show in
// the last route.
TEST(RouteSearchTest, AClosingSpeedOverrideMakesTheRouteDetourAndClearingItRestoresTheRoute) {
    const TextNetwork net = ParseTextNetwork("a---b---c\n"
                                             "|   |   |\n"
                                             "d---e---f\n");
    Searcher s(net.network);
    ASSERT_TRUE(s.fixture.loaded);
    const int a = net.crossings.at('a'), c = net.crossings.at('c');
    // Reads the result of the latest run, so it has to be called again after each Calculate.
    auto links = [&s] {
        std::vector<std::uint32_t> ids;
        for (const RouteElement& e : s.search.GetRoute()->elements) {
            ids.push_back(e.linkId);
        }
        return ids;
    };
    auto road = [&net](char x, char y) { return net.RoadBetween(x, y).linkId; };
    ASSERT_EQ(s.Run(a, c), static_cast<std::int32_t>(SearchOutcome::Found));
    const std::vector<std::uint32_t> direct = links();
    ASSERT_EQ(direct, (std::vector<std::uint32_t>{road('a', 'b'), road('b', 'c')}));

    SpeedOverride closed;
    closed.speed = SpeedBytePtr(new SpeedByte);
    closed.speed->value = 0x80; // speed limit 0
    LinkRef bc;
    bc.objectId = road('b', 'c');
    const GeoPointF b = At(net.network, net.crossings.at('b'));
    bc.x = b.x;
    bc.y = b.y;
    closed.links = {bc};
    ASSERT_TRUE(s.fixture.graph.AddLinkSpeedOverride(closed));
    ASSERT_EQ(s.Run(a, c), static_cast<std::int32_t>(SearchOutcome::Found));
    const std::vector<std::uint32_t> detour = links();
    EXPECT_EQ(std::count(detour.begin(), detour.end(), road('b', 'c')), 0) << "around b-c";
    // The road was drawn from c to f, and the id one higher stands for travelling it the other
    // way.
    EXPECT_EQ(detour.back(), road('c', 'f') + 1) << "into c from f";

    // Without live speeds the override is not looked at.
    RouteSearchRequest ignoring;
    ignoring.liveSpeedFlag = 0;
    ASSERT_EQ(s.search.Calculate(AtCrossing(s.net, a), AtCrossing(s.net, c), ignoring),
              static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_EQ(links(), direct);

    // Taken back in two steps: first the override, then the speed itself, which is found by its
    // SpeedByte object. The closed variable must therefore still hold the same object that was
    // added.
    ASSERT_TRUE(s.fixture.graph.RemoveLinkSpeedOverride(closed));
    s.fixture.graph.ClearLinkSpeed(closed.speed.get());
    ASSERT_EQ(s.Run(a, c), static_cast<std::int32_t>(SearchOutcome::Found));
    EXPECT_EQ(links(), direct) << "cleared, the route is the direct one again";
}

// Starts and targets that lie on main roads exist in both sections. The finished route must still
// consist of section 0 links only, since RouteCost follows it from a section 0 crossing and looks
// up each id there.
TEST(RouteSearchTest, RoutesFromAndToMainRoadCrossingsExpandIntoSectionZeroLinks) {
    SectionedGridOptions options;
    options.seed = 21;
    options.n = 41;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    RouteSearch search([] { return 0u; });
    search.SetGraph(grid.shared);
    const RoutingParameters parameters;
    const LinkCost cost(parameters, true);
    const int n = options.n;
    // Every crossing on a fourth row and column has a twin in section 1.
    const std::pair<int, int> pairs[] = {{0, 40 * n + 40},         {40 * n + 40, 0},
                                         {36 * n + 4, 4 * n + 36}, {20 * n + 20, 0},
                                         {1 * n + 1, 40 * n + 40}, {40 * n + 36, 1 * n + 1}};
    for (const auto& [from, to] : pairs) {
        RoutePointCandidate start, target;
        start.placedPoint = start.referencePoint = grid.Point(from);
        target.placedPoint = target.referencePoint = grid.Point(to);
        ASSERT_EQ(search.Calculate(start, target, RouteSearchRequest()),
                  static_cast<std::int32_t>(SearchOutcome::Found))
            << from << " -> " << to;
        EXPECT_EQ(search.UsedTopSection(), 1);
        const float found =
            RouteCost(grid.graph, cost, search.GetRoute()->elements, grid.Ref(from), grid.Ref(to));
        const std::map<std::int32_t, float> all = Dijkstra(grid.graph, cost, grid.Ref(from), 2);
        CrossingPtr t = grid.graph.OpenCrossing(grid.Ref(to));
        ASSERT_GE(found, 0.0f) << from << " -> " << to;
        EXPECT_LE(found, all.at(t->GetNumber()) * 1.01f) << from << " -> " << to;
    }
}

// Hands a route from the search to CalculatedRoute and asks for the side roads at a junction. The
// ban is set before the graph is built, and it concerns the turn from a only.
TEST(RouteSearchTest, ARouteFromTheSearchTellsTheLinksAtItsJunctions) {
    // From a through j to c; at j the road to b is banned from a, the road to d is open.
    TextNetwork net = ParseTextNetwork("    b\n    |\na---j---c\n    |\n    d\n");
    net.BanTurn('a', 'j', 'b');
    Searcher s(net.network);
    ASSERT_TRUE(s.fixture.loaded);
    ASSERT_EQ(s.Run(net.crossings.at('a'), net.crossings.at('c')),
              static_cast<std::int32_t>(SearchOutcome::Found));
    RouteMapAccessPtr map(new FakeRouteMap());
    RoutePtr route(new CalculatedRoute(s.search.GetRoute(), s.fixture.shared, map, 1, false));
    ASSERT_TRUE(route->IsValid());
    // One step forward makes j-c the current element, so the junction asked about is j.
    ASSERT_TRUE(route->Next());
    std::list<JunctionLink> allowed, forbidden;
    route->GetJunctionLinks(allowed, forbidden);
    // Gives the id under which the road is listed at the crossing it leaves, which need not be the
    // id of its drawn direction.
    auto linkAt = [&net](char at, char to) {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(at))];
        return c.links[net.LinkAt(at, to)].linkId;
    };
    // Four roads meet at j, but the one the route arrives by and the one it goes on by are in
    // neither list. That leaves d as allowed and b as forbidden.
    ASSERT_EQ(allowed.size(), 1u);
    ASSERT_EQ(forbidden.size(), 1u);
    EXPECT_EQ(allowed.front().point.tag, linkAt('j', 'd'));
    EXPECT_EQ(forbidden.front().point.tag, linkAt('j', 'b'));
}

// Moves the start north, away from the grid, until it can no longer be placed. The north-west
// crossing lies due south of it and is the nearest, so the distance to the grid is the distance to
// that corner.
TEST(RouteSearchTest, EndsArePlacedOnTheNearestCrossingOfTheSearchSquares) {
    const RouteNetwork network = Grid(3, 1, 0);
    Searcher s(network);
    ASSERT_TRUE(s.fixture.loaded);
    const GeoPointF corner = At(network, 0); // the grid's north-west crossing
    // Length of one degree of latitude, about 111 km, so 400 m are about 0.0036 degrees.
    constexpr double kMetresPerDegree = geo::kEarthRadius * 3.14159265358979 / 180.0;
    // The graph searches squares of 500 m and then 1500 m: the next one, 5500 m, lies beyond
    // both radii the search asks for (2000 m, then 5000 m).
    struct Case {
        double metresNorth;
        std::int32_t outcome;
    };
    // At 1600 m the start lies within the radius of 2000 m, yet past the 1500 m square, the last
    // one that fits into either radius, so it is not placed; 3000 m fails in the same way. The
    // distances keep 100 m away from the square sizes, far more than the rounding of a float
    // latitude, which is under half a metre.
    const Case cases[] = {
        {400.0, static_cast<std::int32_t>(SearchOutcome::Found)},
        {1400.0, static_cast<std::int32_t>(SearchOutcome::Found)},
        {1600.0, static_cast<std::int32_t>(SearchOutcome::StartNotPlaced)},
        {3000.0, static_cast<std::int32_t>(SearchOutcome::StartNotPlaced)},
    };
    for (const Case& c : cases) {
        RoutePointCandidate start;
        start.placedPoint =
            GeoPointF{corner.x, corner.y + static_cast<float>(c.metresNorth / kMetresPerDegree)};
        start.referencePoint = start.placedPoint;
        EXPECT_EQ(s.search.Calculate(start, AtCrossing(network, 8), RouteSearchRequest()),
                  c.outcome)
            << c.metresNorth << " m north of the grid";
    }
}
