#include "routing/LinkIterator.h"

#include "routing/Crossing.h"
#include "routing/PathHistory.h"
#include "tests/support/routing/RouteGraphFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct LinkPlan {
    std::uint8_t roadClass;
    std::uint8_t direction; // as seen from the centre
};

// A centre crossing (index 0) with one road per entry to a crossing of its own.
RouteNetwork Star(const std::vector<LinkPlan>& links) {
    RouteNetwork network;
    network.AddCrossing(13.40f, 52.50f);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const int leaf = network.AddCrossing(13.40f + 0.001f * static_cast<float>(i + 1), 52.501f);
        RouteRoad road;
        road.from = 0;
        road.to = leaf;
        road.linkId = static_cast<std::uint32_t>(2 * i + 2);
        road.lengthMetres = 100;
        road.direction = links[i].direction;
        road.roadClass = links[i].roadClass;
        network.AddRoad(road);
    }
    return network;
}

std::set<std::uint32_t> Visited(RoutingGraph& graph, const Crossing& crossing, bool forward,
                                std::uint8_t entry, std::uint32_t mode,
                                PathHistory* history = nullptr) {
    std::set<std::uint32_t> links;
    for (LinkIteratorPtr it = graph.OpenLinks(crossing, forward, entry, mode, history);
         it->IsValid(); it->Next()) {
        links.insert(it->GetLinkNumber());
    }
    return links;
}

// A path history of fixed link numbers, newest first.
class FixedHistory : public PathHistory {
public:
    explicit FixedHistory(std::vector<std::uint32_t> links) : links_(std::move(links)) {}
    void StepBack() override { ++at_; }
    bool IsValid() const override { return at_ < links_.size(); }
    void Rewind() override { at_ = 0; }
    std::uint32_t Current() const override { return links_[at_]; }
    PendingManoeuvres& Pending() override { return pending_; }

private:
    std::vector<std::uint32_t> links_;
    std::size_t at_ = 0;
    PendingManoeuvres pending_;
};

} // namespace

TEST(LinkIteratorTest, UsabilityAcrossModesAndDirections) {
    const std::vector<LinkPlan> links = {
        {5, 2},  // 0 open both ways
        {5, 1},  // 1 only away from the centre
        {5, 3},  // 2 only towards the centre
        {5, 0},  // 3 closed
        {24, 0}, // 4 class 24, closed: still open
        {24, 1}, // 5 class 24, one-way
        {0, 2},  // 6 class 0
        {25, 2}, // 7 class 25
        {26, 1}, // 8 class 26 reads as 24
    };
    RouteGraphFixture fixture(Star(links));
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr centre = fixture.Open(0);
    ASSERT_TRUE(centre && centre->IsValid());
    struct Case {
        std::uint32_t mode;
        bool forward;
        std::set<std::uint32_t> visited;
    };
    const Case cases[] = {
        {0, true, {0, 1, 3, 4, 5, 6, 7, 8}},
        {0, false, {0, 2, 4, 6, 7}},
        {1, true, {0, 1, 4, 6}},
        {1, false, {0, 2, 4, 6}},
        {2, true, {0, 1, 4, 6}},
        {2, false, {0, 2, 4, 6}},
        {3, true, {0, 1, 4, 5, 6, 8}},
        {3, false, {0, 2, 4, 5, 6, 8}},
        {9, true, {0, 1, 2, 3, 4, 5, 7, 8}},
        {9, false, {0, 1, 2, 3, 4, 5, 7, 8}},
        {12, true, {0, 1, 2, 3, 4, 5, 7, 8}},
        {12, false, {0, 1, 2, 3, 4, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Visited(fixture.graph, *centre, c.forward, LinkIterator::kNoEntryLink, c.mode),
                  c.visited)
            << "mode " << c.mode << (c.forward ? " forward" : " backward");
    }
    // The unrestricted form visits every link.
    LinkIteratorPtr all = fixture.graph.OpenAllLinks(*centre, 0, 1);
    std::uint32_t count = 0;
    for (; all->IsValid(); all->Next()) {
        EXPECT_EQ(all->GetLinkNumber(), count++);
    }
    EXPECT_EQ(count, links.size());
}

TEST(LinkIteratorTest, NoTurnBackOntoTheEntryLinkWithoutTurnTable) {
    // Links 0 to 2 open both ways, link 3 only away from the centre: a crossing with neither
    // turn table nor extra block, whose only refused turn is the one back.
    RouteGraphFixture fixture(Star({{5, 2}, {5, 2}, {5, 2}, {5, 1}}));
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr centre = fixture.Open(0);
    ASSERT_TRUE(centre && centre->IsValid());
    ASSERT_FALSE(centre->HasTurnTable());
    ASSERT_FALSE(centre->HasExtras());
    for (const std::uint32_t mode : {0u, 1u, 2u}) {
        EXPECT_EQ(Visited(fixture.graph, *centre, true, 1, mode),
                  (std::set<std::uint32_t>{0, 2, 3}))
            << "mode " << mode;
        EXPECT_EQ(Visited(fixture.graph, *centre, true, 3, mode),
                  (std::set<std::uint32_t>{0, 1, 2}))
            << "mode " << mode;
        EXPECT_EQ(Visited(fixture.graph, *centre, false, 0, mode), (std::set<std::uint32_t>{1, 2}))
            << "mode " << mode;
        EXPECT_EQ(Visited(fixture.graph, *centre, false, 2, mode), (std::set<std::uint32_t>{0, 1}))
            << "mode " << mode;
    }
    // Modes that ignore the rules may turn back.
    EXPECT_EQ(Visited(fixture.graph, *centre, true, 1, 9), (std::set<std::uint32_t>{0, 1, 2, 3}));
}

TEST(LinkIteratorTest, LinkFieldsAndTheFarCrossing) {
    RouteNetwork network = Star({{5, 2}, {26, 1}});
    RouteGraphFixture fixture(network);
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr centre = fixture.Open(0);
    LinkIteratorPtr it = fixture.graph.OpenAllLinks(*centre, 0, 1);
    EXPECT_EQ(it->GetLength(), 100u);
    EXPECT_EQ(it->GetLinkId(), 2u);
    EXPECT_EQ(it->GetRoadClass(), 5u);
    EXPECT_EQ(it->GetCostClass(), 5u);
    EXPECT_EQ(it->GetReverseLinkNumber(), 0u) << "the road is link 0 at its leaf";
    EXPECT_EQ(it->GetTargetNumber(), static_cast<std::int32_t>(fixture.files.numbers[1]));
    EXPECT_EQ(it->GetTargetRef().Position(), fixture.files.positions[1]);
    EXPECT_FALSE(it->IsMergedLink());
    it->Next();
    EXPECT_EQ(it->GetRoadClass(), 24u) << "class 26 reads as 24";
    EXPECT_EQ(it->GetAttributes() & 2u, 0u);
    // Moving the crossing on leaves the iterator on its own crossing's links.
    ASSERT_TRUE(centre->MoveToTarget(*it));
    EXPECT_EQ(centre->GetNumber(), static_cast<std::int32_t>(fixture.files.numbers[2]));
    EXPECT_EQ(it->GetLinkId(), 4u);
}

TEST(LinkIteratorTest, ModeRulesOfListsCAndD) {
    RouteNetwork network = Star({{5, 2}, {5, 2}, {5, 2}});
    RouteExtraBlockPlan extras;
    // Link 0: one-way (value 1) for mode 2, and so for its group 3 and 4.
    // Link 1: the same for mode 2, but mode 4 has its own rule (value 3).
    // Link 2: no access (value 1) for any mode.
    extras.d = {RouteNetwork::ModeRule(0, 1, 2), RouteNetwork::ModeRule(1, 1, 2),
                RouteNetwork::ModeRule(1, 3, 4)};
    extras.c = {RouteNetwork::ModeRule(2, 1, 0)};
    network.SetExtraBlock(0, extras);
    RouteGraphFixture fixture(network);
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr centre = fixture.Open(0);
    ASSERT_TRUE(centre->HasExtras());
    struct Case {
        std::uint32_t link;
        std::uint32_t mode;
        std::uint32_t direction;
        std::uint32_t access;
    };
    const Case cases[] = {
        {0, 2, 1, 0}, {0, 3, 1, 0}, {0, 4, 1, 0}, {0, 5, 2, 0}, {0, 1, 2, 0}, {0, 9, 2, 0},
        {1, 3, 1, 0}, {1, 4, 3, 0}, {2, 2, 2, 1}, {2, 1, 2, 1}, {2, 9, 2, 0}, {2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        LinkIteratorPtr it =
            fixture.graph.OpenAllLinks(*centre, static_cast<std::uint8_t>(c.link), c.mode);
        // The unrestricted form still answers the rules' questions.
        EXPECT_EQ(it->GetDirection(), c.direction) << "link " << c.link << " mode " << c.mode;
        EXPECT_EQ(it->GetAccessValue(), c.access) << "link " << c.link << " mode " << c.mode;
    }
    EXPECT_EQ(Visited(fixture.graph, *centre, true, LinkIterator::kNoEntryLink, 2),
              (std::set<std::uint32_t>{0, 1}))
        << "no access on link 2";
    EXPECT_EQ(Visited(fixture.graph, *centre, false, LinkIterator::kNoEntryLink, 3),
              (std::set<std::uint32_t>{}))
        << "links 0 and 1 leave only; link 2 is barred";
}

TEST(LinkIteratorTest, TurnsManoeuvresAndMandatoryTurns) {
    // Three class 5 roads: arriving over link 1, the roads on are 0 and 2.
    {
        RouteGraphFixture fixture(Star({{5, 2}, {5, 2}, {5, 2}}));
        CrossingPtr centre = fixture.Open(0);
        EXPECT_EQ(Visited(fixture.graph, *centre, true, 1, 1), (std::set<std::uint32_t>{0, 2}));
        EXPECT_TRUE(centre->IsTurnProhibited(2, 2)) << "turning back";
        EXPECT_FALSE(centre->IsTurnProhibited(31, 2));
    }
    struct Case {
        const char* what;
        RouteExtraBlockPlan extras;
        std::uint32_t mode;
        std::set<std::uint32_t> visited; // forward, arriving over link 1
    };
    RouteExtraBlockPlan banTwoRoads;
    banTwoRoads.b = {{0, {2, 1}}}; // from link 1 into link 2, any mode
    RouteExtraBlockPlan banForMode15;
    banForMode15.b = {{15, {2, 1}}};
    RouteExtraBlockPlan mandatory;
    mandatory.a = {{0, {3, 1}}}; // arriving over 1, the road on must be 3
    const Case cases[] = {
        {"list B, two roads", banTwoRoads, 1, {0, 3}},
        // Modes 9 and 12 allow every turn, even back onto the arriving road.
        {"list B, ignored by mode 12", banTwoRoads, 12, {0, 1, 2, 3}},
        {"list B mode 15 applies to mode 4", banForMode15, 4, {0, 3}},
        {"list B mode 15 does not apply to mode 2", banForMode15, 2, {0, 2, 3}},
        {"mandatory turn", mandatory, 1, {3}},
        {"mandatory turn, ignored by mode 9", mandatory, 9, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        RouteNetwork network = Star({{5, 2}, {5, 2}, {5, 2}, {5, 2}});
        network.SetExtraBlock(0, c.extras);
        RouteGraphFixture fixture(network);
        ASSERT_TRUE(fixture.loaded) << c.what;
        CrossingPtr centre = fixture.Open(0);
        EXPECT_EQ(Visited(fixture.graph, *centre, true, 1, c.mode), c.visited) << c.what;
    }
}

TEST(LinkIteratorTest, ManoeuvresOverThreeRoads) {
    // From link 1 into link 2 is banned only when the path came to the previous crossing
    // over its link 0.
    RouteNetwork network = Star({{5, 2}, {5, 2}, {5, 2}});
    RouteExtraBlockPlan extras;
    extras.b = {{0, {2, 1, 0}}};
    network.SetExtraBlock(0, extras);
    RouteGraphFixture fixture(network);
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr centre = fixture.Open(0);
    FixedHistory cameOverZero({1, 0});
    FixedHistory cameOverOne({1, 1});
    EXPECT_EQ(Visited(fixture.graph, *centre, true, 1, 1, &cameOverZero),
              (std::set<std::uint32_t>{0}));
    EXPECT_EQ(Visited(fixture.graph, *centre, true, 1, 1, &cameOverOne),
              (std::set<std::uint32_t>{0, 2}));
    // Backward, the entry is registered for later and prohibits nothing now.
    FixedHistory backward({});
    EXPECT_EQ(Visited(fixture.graph, *centre, false, 2, 1, &backward),
              (std::set<std::uint32_t>{0, 1}));
    ASSERT_EQ(backward.Pending().size(), 1u);
    const auto& [key, sequence] = *backward.Pending().begin();
    // Over link 1 to its leaf, then over the leaf's link 0 back to the centre: the manoeuvre
    // is checked once the search reaches the centre, as the numbers there say.
    const RecordPos centrePosition = fixture.files.positions[0];
    EXPECT_EQ(key, PendingKey(centrePosition.page, centrePosition.offset));
    EXPECT_EQ(sequence, (std::vector<std::uint16_t>{0, 0, 2}));
}
