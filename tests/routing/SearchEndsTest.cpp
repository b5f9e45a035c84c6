#include "routing/SearchEnds.h"

#include "routing/Crossing.h"
#include "routing/LinkIterator.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/SectionedGridFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint32_t kEndLink = 2; // the road C -> F
constexpr int kC = 0, kF = 1, kH = 2;

struct EndRoad {
    std::uint8_t direction = 2;
    std::uint8_t roadClass = 5;
    bool farDeadEnd = false;
};

// H -- C -- F -- G, so that neither end is a dead end unless asked (then F has no G);
// C -> F is 100 m.
RouteNetwork Network(const EndRoad& end) {
    RouteNetwork network;
    network.AddCrossing(13.4000f, 52.52f); // C
    network.AddCrossing(13.4015f, 52.52f); // F
    network.AddCrossing(13.3985f, 52.52f); // H
    network.AddRoad(RouteRoad{kC, kF, kEndLink, 100, end.direction, end.roadClass});
    network.AddRoad(RouteRoad{kH, kC, 6, 100, 2, 5});
    if (!end.farDeadEnd) {
        const int g = network.AddCrossing(13.4030f, 52.52f);
        network.AddRoad(RouteRoad{kF, g, 4, 100, 2, 5});
    }
    return network;
}

RoutePointCandidate OnEndLink(float along, float refLon = 13.4000f) {
    RoutePointCandidate c;
    c.objectId = kEndLink;
    c.distanceAlong = along;
    c.referencePoint = GeoPointF{refLon, 52.52f};
    return c;
}

struct Search {
    explicit Search(const EndRoad& end, bool startFlag = false)
        : fixture(Network(end)), cost(parameters, true) {
        stores.Reset(fixture.graph);
        ends = std::make_unique<SearchEnds>(fixture.graph, cost, stores, 1, startFlag);
    }
    CrossingMark* Mark(int crossing) {
        return stores.tables[0].Lookup(fixture.files.numbers.at(static_cast<size_t>(crossing)));
    }
    // The queued entry of the crossing; null when it has none.
    const QueueEntry* Queued(int crossing) {
        CrossingMark* mark = Mark(crossing);
        if (mark->EntryId() == 0) {
            return nullptr;
        }
        return &stores.queues[0].Entry(mark->EntryId());
    }
    void CloseEndLink(std::uint32_t direction) {
        SpeedBytePtr closed(new SpeedByte);
        closed->value = 0x80;
        CrossingPtr c = fixture.Open(kC);
        ASSERT_TRUE(fixture.graph.InstallLinkSpeed(*c, kEndLink, closed, direction));
    }

    RouteGraphFixture fixture;
    RoutingParameters parameters; // fastest: class 5 goes at 65 km/h
    LinkCost cost;
    SearchStores stores;
    std::unique_ptr<SearchEnds> ends;
};

} // namespace

TEST(SearchEndsTest, BothEndsOfATwoWayStartLinkAreSeededWithTheirPieces) {
    Search s(EndRoad{});
    ASSERT_TRUE(s.fixture.loaded);
    CrossingPtr c = s.fixture.Open(kC);
    EXPECT_EQ(s.ends->SeedForward(*c, OnEndLink(0.4f), OnEndLink(90)), SearchOutcome::Seeded);
    EXPECT_EQ(s.stores.queues[0].Count(), 2u);
    const QueueEntry* far = s.Queued(kF);
    const QueueEntry* near = s.Queued(kC);
    ASSERT_TRUE(far && near);
    EXPECT_FLOAT_EQ(far->cost, 99.6f / 65.0f);
    EXPECT_FLOAT_EQ(near->cost, 1.0f / 65.0f); // raised to 1 m
    EXPECT_EQ(far->crossing.Position(), s.fixture.files.positions[kF]);
    // Each end is a tree root, entered by the start link as numbered there.
    EXPECT_TRUE(s.Mark(kF)->Has(CrossingMark::kRoot));
    EXPECT_TRUE(s.Mark(kC)->Has(CrossingMark::kRoot));
    LinkIteratorPtr link = s.fixture.graph.OpenAllLinks(*c, 0, 1);
    while (link->GetLinkId() != kEndLink) {
        link->Next();
    }
    EXPECT_EQ(s.Mark(kF)->EntryLink(), link->GetReverseLinkNumber());
    EXPECT_EQ(s.Mark(kC)->EntryLink(), link->GetLinkNumber());
    EXPECT_EQ(s.ends->StartLink().length, 100.0f);
    EXPECT_EQ(s.ends->StartLink().costClass, 5u);
}

TEST(SearchEndsTest, StartOutcomesByDirectionClassAndFlag) {
    struct Case {
        const char* name;
        EndRoad road;
        bool startFlag;
        bool closeAlong;
        SearchOutcome outcome;
        std::uint32_t seeds;
    };
    const Case cases[] = {
        {"two-way", {2, 5}, false, false, SearchOutcome::Seeded, 2},
        {"two-way, start flag", {2, 5}, true, false, SearchOutcome::Seeded, 1},
        {"one-way along", {1, 5}, false, false, SearchOutcome::Seeded, 1},
        {"one-way against", {3, 5}, false, false, SearchOutcome::Seeded, 1},
        {"one-way against, start flag", {3, 5}, true, false, SearchOutcome::StartLinkMissing, 0},
        {"one-way along, closed, start flag", {1, 5}, true, true, SearchOutcome::StartClosed, 0},
        {"one-way along, closed", {1, 5}, false, true, SearchOutcome::StartClosed, 0},
        {"dead end, start flag", {2, 5, true}, true, false, SearchOutcome::DeadEndStart, 0},
        {"dead end", {2, 5, true}, false, false, SearchOutcome::Seeded, 2},
        {"closed road", {0, 5}, false, false, SearchOutcome::StartUnusable, 0},
        {"closed ferry", {0, 28}, false, false, SearchOutcome::StartFerryUnusable, 0},
        {"class 24 with code 0", {0, 24}, false, false, SearchOutcome::Seeded, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Search s(c.road, c.startFlag);
        ASSERT_TRUE(s.fixture.loaded);
        if (c.closeAlong) {
            s.CloseEndLink(1);
        }
        CrossingPtr crossing = s.fixture.Open(kC);
        EXPECT_EQ(s.ends->SeedForward(*crossing, OnEndLink(30), OnEndLink(90)), c.outcome);
        EXPECT_EQ(s.stores.queues[0].Count(), c.seeds);
    }
}

TEST(SearchEndsTest, RefusalsNameTheEndAndTheClass) {
    struct Case {
        std::uint32_t costClass;
        SearchOutcome start;
        SearchOutcome target;
    };
    const Case cases[] = {
        {5, SearchOutcome::StartUnusable, SearchOutcome::TargetUnusable},
        {24, SearchOutcome::StartFreeUnusable, SearchOutcome::TargetFreeUnusable},
        {26, SearchOutcome::StartFerryUnusable, SearchOutcome::TargetFerryUnusable},
        {28 + 64, SearchOutcome::StartFerryUnusable, SearchOutcome::TargetFerryUnusable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchEnds::EndLinkRefusal(c.costClass, true), c.start) << c.costClass;
        EXPECT_EQ(SearchEnds::EndLinkRefusal(c.costClass, false), c.target) << c.costClass;
    }
}

TEST(SearchEndsTest, AStartWithoutLinkSeedsItsCrossingAtNoCost) {
    Search s(EndRoad{});
    CrossingPtr c = s.fixture.Open(kC);
    RoutePointCandidate atCrossing;
    EXPECT_EQ(s.ends->SeedForward(*c, atCrossing, OnEndLink(90)), SearchOutcome::Seeded);
    ASSERT_EQ(s.stores.queues[0].Count(), 1u);
    ASSERT_NE(s.Queued(kC), nullptr);
    EXPECT_EQ(s.Queued(kC)->cost, 0.0f);
    EXPECT_EQ(s.Mark(kC)->EntryLink(), CrossingMark::kNoLink);

    // A link id the crossing does not have.
    RoutePointCandidate elsewhere = OnEndLink(10);
    elsewhere.objectId = 40;
    EXPECT_EQ(s.ends->SeedForward(*c, elsewhere, OnEndLink(90)), SearchOutcome::StartLinkMissing);
}

TEST(SearchEndsTest, StartAndTargetOnOneLinkInTravelOrder) {
    struct Case {
        std::uint8_t direction;
        float start, target;
        bool sameLink;
    };
    const Case cases[] = {
        {2, 20, 80, true},                      // reached along the link from the start
        {2, 80, 20, true},                      // reached against it
        {1, 20, 80, true},  {1, 80, 20, false}, // behind the start on a one-way link
        {3, 20, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.direction) << " " << c.start << "->" << c.target);
        Search s(EndRoad{c.direction, 5});
        CrossingPtr crossing = s.fixture.Open(kC);
        EXPECT_EQ(s.ends->SeedForward(*crossing, OnEndLink(c.start), OnEndLink(c.target)),
                  SearchOutcome::Seeded);
        EXPECT_EQ(s.stores.sameLink, c.sameLink);
    }
}

TEST(SearchEndsTest, BackwardSeedingMarksTheStartAndSeedsTheTargetEnds) {
    struct Case {
        std::uint8_t direction;
        bool far, near; // target ends seeded
        SearchOutcome outcome;
    };
    const Case cases[] = {
        {2, true, true, SearchOutcome::Seeded},
        {1, false, true, SearchOutcome::Seeded}, // arriving along the link: from C only
        {3, true, false, SearchOutcome::Seeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        Search s(EndRoad{c.direction, 5});
        CrossingPtr start = s.fixture.Open(kH); // H, without link: its crossing is the start
        CrossingPtr target = s.fixture.Open(kC);
        RoutePointCandidate atH;
        EXPECT_EQ(s.ends->SeedBackward(*start, atH, *target, OnEndLink(30)), c.outcome);
        EXPECT_EQ(s.Queued(kF) != nullptr, c.far);
        EXPECT_EQ(s.Queued(kC) != nullptr, c.near);
        if (c.far) {
            EXPECT_FLOAT_EQ(s.Queued(kF)->cost, 70.0f / 65.0f);
        }
        if (c.near) {
            EXPECT_FLOAT_EQ(s.Queued(kC)->cost, 30.0f / 65.0f);
        }
        EXPECT_TRUE(s.Mark(kH)->Has(CrossingMark::kForward));
        ASSERT_EQ(s.stores.startMarks.size(), 1u);
    }

    // Both ends of a two-way start link become start marks.
    Search s(EndRoad{});
    CrossingPtr c = s.fixture.Open(kC);
    CrossingPtr h = s.fixture.Open(kH);
    RoutePointCandidate atH;
    EXPECT_EQ(s.ends->SeedBackward(*c, OnEndLink(50), *h, atH), SearchOutcome::Seeded);
    EXPECT_EQ(s.stores.startMarks.size(), 2u);
    EXPECT_TRUE(s.Mark(kF)->Has(CrossingMark::kForward));
    EXPECT_TRUE(s.Mark(kC)->Has(CrossingMark::kForward));
    EXPECT_EQ(s.stores.startMarks[0].page, s.fixture.files.positions[kF].page);
    EXPECT_EQ(s.stores.startMarks[0].offset, s.fixture.files.positions[kF].offset);
}

TEST(SearchEndsTest, BackwardOutcomesForUnusableTargetLinks) {
    struct Case {
        const char* name;
        EndRoad road;
        bool closeAlong;
        SearchOutcome outcome;
    };
    const Case cases[] = {
        {"closed road", {0, 5}, false, SearchOutcome::TargetUnusable},
        {"class 24 with code 0", {0, 24}, false, SearchOutcome::Seeded},
        {"one-way along, closed", {1, 5}, true, SearchOutcome::TargetClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Search s(c.road);
        if (c.closeAlong) {
            s.CloseEndLink(1);
        }
        CrossingPtr h = s.fixture.Open(kH);
        CrossingPtr target = s.fixture.Open(kC);
        RoutePointCandidate atH;
        EXPECT_EQ(s.ends->SeedBackward(*h, atH, *target, OnEndLink(30)), c.outcome);
    }
}

TEST(SearchEndsTest, ResetGivesTheOnlySectionTwiceItsCrossings) {
    Search s(EndRoad{});
    // Four crossings: 4 x 8 / 512 = 0 pages asked, so the budget is the one-page minimum.
    EXPECT_EQ(s.stores.tables[0].PageBudget(), 1);
    EXPECT_EQ(s.stores.tables[0].CrossingCount(), 4u);
    EXPECT_EQ(s.stores.tables[1].PageCount(), 0u);
    EXPECT_EQ(s.stores.tables[2].PageCount(), 0u);
}

TEST(SearchEndsTest, StartPartCostTakesThePieceOnTheMarksSide) {
    Search s(EndRoad{});
    CrossingPtr c = s.fixture.Open(kC);
    CrossingPtr f = s.fixture.Open(kF);
    CrossingPtr h = s.fixture.Open(kH);
    RoutePointCandidate atH;
    const RoutePointCandidate start = OnEndLink(30);
    ASSERT_EQ(s.ends->SeedBackward(*c, start, *h, atH), SearchOutcome::Seeded);
    ASSERT_EQ(s.stores.startMarks.size(), 2u);
    const auto& farMark = s.stores.startMarks[0];
    const auto& nearMark = s.stores.startMarks[1];
    EXPECT_FLOAT_EQ(s.ends->StartPartCost(*f, farMark.link, start), 70.0f / 65.0f);
    EXPECT_FLOAT_EQ(s.ends->StartPartCost(*c, nearMark.link, start), 30.0f / 65.0f);
    EXPECT_EQ(s.ends->StartPartCost(*c, nearMark.link, atH), 0.0f);
}

TEST(SearchEndsTest, EndAreasReachTheFirstCrossingWithAnOrdinaryRoad) {
    // P0 - P1 - P2 - P3 along x; at P0 and P1 the roads towards P3 are one-way for mode 2.
    RouteNetwork network;
    for (int i = 0; i < 4; ++i) {
        network.AddCrossing(13.40f + 0.0015f * static_cast<float>(i), 52.52f);
    }
    for (int i = 0; i < 3; ++i) {
        network.AddRoad(RouteRoad{i, i + 1, static_cast<std::uint32_t>(2 + 2 * i), 100, 2, 5});
    }
    RouteExtraBlockPlan p0, p1;
    p0.d = {RouteNetwork::ModeRule(0, 1, 2)};
    p1.d = {RouteNetwork::ModeRule(1, 1, 2)};
    network.SetExtraBlock(0, p0);
    network.SetExtraBlock(1, p1);
    RouteGraphFixture fixture(network);
    ASSERT_TRUE(fixture.loaded);
    RoutingParameters parameters;
    LinkCost cost(parameters, false);
    SearchStores stores;
    stores.Reset(fixture.graph);
    SearchEnds ends(fixture.graph, cost, stores, 1, false);

    CrossingPtr x[4] = {fixture.Open(0), fixture.Open(1), fixture.Open(2), fixture.Open(3)};
    EXPECT_TRUE(ends.DirectionsDiffer(*x[0], 2));
    EXPECT_TRUE(ends.DirectionsDiffer(*x[0], 0xFFFFFFFF));
    EXPECT_TRUE(ends.DirectionsDiffer(*x[1], 4));
    EXPECT_FALSE(ends.DirectionsDiffer(*x[1], 3)); // the road back to P0 has no rule at P1
    EXPECT_FALSE(ends.DirectionsDiffer(*x[2], 6));
    EXPECT_FALSE(ends.DirectionsDiffer(*x[3], 0xFFFFFFFF));

    const std::set<SearchEnds::AreaKey> area = ends.CollectEndArea(*x[0]);
    std::set<SearchEnds::AreaKey> expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(SearchEnds::KeyOf(x[i]->GetRef()));
    }
    EXPECT_EQ(area, expected);
    // From an ordinary crossing the area is the crossing alone.
    EXPECT_EQ(ends.CollectEndArea(*x[3]).size(), 1u);

    EXPECT_TRUE(SearchEnds::ProfileUsesEndAreas(1));
    EXPECT_FALSE(SearchEnds::ProfileUsesEndAreas(2));
    EXPECT_FALSE(SearchEnds::ProfileUsesEndAreas(12));
}

TEST(SearchEndsTest, AFullQueueOrTableEndsTheSeedingWithTheTableOutcome) {
    {
        Search s(EndRoad{});
        for (std::uint32_t i = 0; !s.stores.queues[0].IsFull(); ++i) {
            QueueEntry filler;
            filler.crossingNumber = 1000 + i;
            ASSERT_NE(s.stores.queues[0].Push(filler), 0u);
        }
        CrossingPtr c = s.fixture.Open(kC);
        EXPECT_EQ(s.ends->SeedForward(*c, OnEndLink(30), OnEndLink(90)), SearchOutcome::TableFull);
        EXPECT_EQ(s.stores.queues[0].Count(), s.stores.queues[0].Capacity());
    }
    {
        // A table without pages for the section's crossings.
        Search s(EndRoad{});
        s.stores.tables[0].Init(0, 0);
        CrossingPtr c = s.fixture.Open(kC);
        EXPECT_EQ(s.ends->SeedForward(*c, OnEndLink(30), OnEndLink(90)), SearchOutcome::TableFull);
        EXPECT_TRUE(s.stores.queues[0].IsEmpty());
    }
}

TEST(SearchEndsTest, TheNearReferenceIsTheStartsCounterpartInTheTopSection) {
    // A 9 x 9 grid; section 1 holds rows and columns 0, 4 and 8, their crossings border
    // crossings of section 0.
    SectionedGridOptions options;
    options.n = 9;
    options.oneWayPercent = 0;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    RoutingGraph& graph = grid.graph;
    RoutingParameters parameters;
    LinkCost cost(parameters, true);
    auto stores = std::make_unique<SearchStores>();
    SearchEnds ends(graph, cost, *stores, 1, false);
    auto linkBetween = [&](int from, int to) {
        CrossingPtr at = graph.OpenCrossing(grid.Ref(from));
        for (LinkIteratorPtr it = graph.OpenAllLinks(*at, 0, 0); it && it->IsValid(); it->Next()) {
            if (it->GetTargetRef().Position() == grid.Ref(to).Position()) {
                return it->GetLinkId();
            }
        }
        ADD_FAILURE() << "no road " << from << "-" << to;
        return 0u;
    };
    // The section-1 crossing at row 0, column 0 of the grid.
    CrossingPtr corner = graph.OpenBorderTwin(*graph.OpenCrossing(grid.Ref(0)));
    ASSERT_TRUE(corner);
    const CrossingRef cornerRef = corner->GetRef();

    struct Case {
        const char* name;
        int top;
        int from; // the start crossing
        int to;   // the start link's far crossing
        bool counterpart;
        bool atCorner; // found at the corner of section 1, else at the start crossing itself
    };
    const Case cases[] = {
        {"section 0: the start link's own crossing", 0, 1, 2, true, false},
        {"the start crossing's twin", 1, 0, 1, true, true},
        {"the twin of the start link's far crossing", 1, 1, 0, true, true},
        // Neither crossing of the start link reaches section 1: the crossing there nearest
        // to the start crossing.
        {"no counterpart", 1, 1, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutePointCandidate start;
        start.objectId = linkBetween(c.from, c.to);
        start.distanceAlong = 10.0f;
        start.referencePoint = grid.Point(c.from);
        RoutePointCandidate target;
        target.objectId = 0xFFFFFFFF;
        CrossingPtr startCrossing = graph.OpenCrossing(grid.Ref(c.from));
        CrossingPtr targetCrossing = graph.OpenCrossing(grid.Ref(80));
        ends.SetTopSection(c.top);
        ASSERT_EQ(ends.SeedBackward(*startCrossing, start, *targetCrossing, target),
                  SearchOutcome::Seeded);
        EXPECT_EQ(ends.CounterpartLink(*startCrossing, start) != SearchEnds::kNoCounterpart,
                  c.counterpart);
        const SearchEnds::NearReference& near = ends.Near();
        ASSERT_TRUE(near.found);
        EXPECT_EQ(near.point.x, grid.Point(c.from).x);
        EXPECT_EQ(near.point.y, grid.Point(c.from).y);
        const CrossingRef expected = c.atCorner ? cornerRef : grid.Ref(c.from);
        EXPECT_EQ(near.crossing.section, expected.section);
        EXPECT_EQ(near.crossing.Position(), expected.Position());
    }
}

TEST(SearchEndsTest, TheForwardSeedingStartsOnFreshTablesBelowTheTopSection) {
    SectionedGridOptions options;
    options.n = 9;
    options.oneWayPercent = 0;
    SectionedGridFixture grid(options);
    ASSERT_TRUE(grid.loaded);
    RoutingGraph& graph = grid.graph;
    RoutingParameters parameters;
    LinkCost cost(parameters, true);
    auto stores = std::make_unique<SearchStores>();
    SearchEnds ends(graph, cost, *stores, 1, false);

    // Backward marks of crossing 40 in both sections, and an entry left in every queue.
    auto markAll = [&] {
        for (SearchQueue& queue : stores->queues) {
            queue.Push(QueueEntry{});
        }
        stores->tables[0].Lookup(40)->Set(CrossingMark::kBackward);
        stores->tables[1].Lookup(4)->Set(CrossingMark::kBackward);
    };
    auto marked = [&](int table, std::uint32_t crossing) {
        return stores->tables[table].Lookup(crossing)->Has(CrossingMark::kBackward);
    };
    struct Case {
        int top;
        bool freshSection1;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        stores->Reset(graph);
        const std::uint16_t budget0 = stores->tables[0].PageBudget();
        markAll();
        stores->ResetForward(graph, c.top);
        RoutePointCandidate start; // at the crossing itself
        start.objectId = 0xFFFFFFFF;
        CrossingPtr startCrossing = graph.OpenCrossing(grid.Ref(0));
        ASSERT_EQ(ends.SeedForward(*startCrossing, start, RoutePointCandidate{}),
                  SearchOutcome::Seeded);
        EXPECT_FALSE(marked(0, 40)) << "section 0 starts afresh";
        EXPECT_EQ(stores->tables[0].PageBudget(), budget0);
        EXPECT_EQ(marked(1, 4), !c.freshSection1);
        EXPECT_EQ(stores->queues[0].Count(), 1u) << "the start alone";
        EXPECT_TRUE(stores->queues[1].IsEmpty());
        EXPECT_TRUE(stores->queues[2].IsEmpty());
    }
}
