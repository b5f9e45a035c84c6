#include "routing/RoutingGraph.h"

#include "routing/RouteCacheBudget.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

namespace {

struct BudgetGuard {
    BudgetGuard() : previous(RouteCacheBudget()) { SetRouteCacheBudget(2048); }
    ~BudgetGuard() { SetRouteCacheBudget(previous); }
    std::uint32_t previous;
};

} // namespace

TEST(RoutingGraphTest, SectionQuestionsAndBadSectionIndexes) {
    const TextNetwork net = ParseTextNetwork("a---b\n|   |\nc---d\n");
    RouteGraphFixture fixture(net.network);
    ASSERT_TRUE(fixture.loaded);
    RoutingGraph& graph = fixture.graph;
    EXPECT_EQ(graph.GetSectionCount(), 1u);
    EXPECT_EQ(graph.GetSectionCrossingCount(0), 4u);
    EXPECT_EQ(graph.GetSectionCrossingCount(1), 0u);
    const GeoRectF bad = graph.GetSectionRect(1);
    EXPECT_EQ(bad.x0, 0.0f);
    EXPECT_EQ(bad.y1, 0.0f);
    EXPECT_EQ(graph.GetSectionRect(0).x0, fixture.files.bounds.x0);
    EXPECT_FALSE(graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 1)));
    EXPECT_FALSE(graph.QueryArea(fixture.files.bounds, 1));
    EXPECT_EQ(graph.SetCacheShares(false, false), 1u);

    // The end position holds no crossing; the one before does.
    const RecordPos end = fixture.files.end;
    CrossingPtr atEnd = graph.OpenCrossing(CrossingRef::At(end, 0));
    ASSERT_TRUE(atEnd);
    EXPECT_FALSE(atEnd->IsValid());
    EXPECT_EQ(atEnd->GetNumber(), -1);
    EXPECT_EQ(atEnd->GetLinkCount(), 0u);
    EXPECT_FALSE(atEnd->HasLinks());
    EXPECT_FALSE(graph
                     .OpenCrossing(CrossingRef::At(
                         RecordPos{end.page, static_cast<std::uint16_t>(end.offset + 1)}, 0))
                     ->IsValid());
    CrossingPtr first = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
    ASSERT_TRUE(first->IsValid());
    EXPECT_FALSE(graph.OpenBorderTwin(*first)) << "no border flag";
    EXPECT_FALSE(first->GetExtras());
}

TEST(RoutingGraphTest, CrossingsWalkTheirSectionAndAnArea) {
    const TextNetwork net = ParseTextNetwork("a---b\n|   |\nc---d\n");
    RouteGraphFixture fixture(net.network, 64);
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr all = fixture.graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
    int count = 0;
    for (; all->IsValid(); all->Next()) {
        EXPECT_EQ(all->GetNumber(), count++);
    }
    EXPECT_EQ(count, 4);
    const RouteCrossingPlan& plan =
        net.network.Crossings()[static_cast<size_t>(net.crossings.at('d'))];
    const GeoPointF d{plan.lon, plan.lat};
    CrossingPtr area = fixture.graph.QueryArea(
        GeoRectF{d.x - 0.0005f, d.y - 0.0005f, d.x + 0.0005f, d.y + 0.0005f}, 0);
    ASSERT_TRUE(area->IsValid());
    EXPECT_EQ(area->GetCoordinates().x, d.x);
    EXPECT_EQ(area->GetCoordinates().y, d.y);
    EXPECT_EQ(area->GetRef().Position(),
              fixture.files.positions[static_cast<size_t>(net.crossings.at('d'))]);
    area->Next();
    EXPECT_FALSE(area->IsValid()) << "only d lies in the area";
}

TEST(RoutingGraphTest, TurnTablesAndExtraBlocksOfACrossing) {
    RouteNetwork network;
    const int centre = network.AddCrossing(13.40f, 52.50f, 77);
    for (int i = 0; i < 5; ++i) {
        const int leaf = network.AddCrossing(13.40f + 0.001f * static_cast<float>(i + 1), 52.501f);
        network.AddRoad(RouteRoad{centre, leaf, static_cast<std::uint32_t>(2 * i + 2), 15});
    }
    // Four entries: the fourth sits in byte 1 of the table's second word.
    for (auto [from, to] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 4}}) {
        network.BanTurn(centre, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to));
    }
    // Four entries of 15 link numbers (four words each) and one of two: 17 words of list B,
    // whose count takes the high bits of the header too.
    RouteExtraBlockPlan extras;
    std::vector<std::uint8_t> long15;
    for (std::uint8_t i = 0; i < 15; ++i) {
        long15.push_back(static_cast<std::uint8_t>(i % 5));
    }
    for (int i = 0; i < 4; ++i) {
        extras.b.push_back({0, long15});
    }
    extras.b.push_back({0, {4, 3}});
    network.SetExtraBlock(centre, extras);
    const std::uint32_t header = network.Crossings()[0].extraHeader;
    EXPECT_EQ((header >> 28) & 3, 1u);
    EXPECT_EQ((header >> 16) & 0xF, 1u);
    RouteGraphFixture fixture(network);
    ASSERT_TRUE(fixture.loaded);
    CrossingPtr c = fixture.Open(centre);
    ASSERT_TRUE(c->HasTurnTable());
    struct Case {
        std::uint32_t from, to;
        bool prohibited;
    };
    for (const Case& t : {Case{0, 1, true}, Case{3, 4, true}, Case{1, 0, false}, Case{3, 3, true},
                          Case{31, 2, false}, Case{15, 15, true}, Case{2, 4, false}}) {
        EXPECT_EQ(c->IsTurnProhibited(t.from, t.to), t.prohibited) << t.from << "->" << t.to;
    }
    CrossingExtrasPtr block = c->GetExtras();
    ASSERT_TRUE(block);
    EXPECT_EQ(CrossingExtras::WordsB(header), 17u);
    ASSERT_EQ(block->ListB().size(), 5u);
    EXPECT_EQ(block->ListB()[0].links, long15);
    EXPECT_EQ(block->ListB()[4].links, (std::vector<std::uint8_t>{4, 3}));
    EXPECT_EQ(c->GetSeparatedValue(), 77u);
    EXPECT_EQ(c->GetLinkCount(), 5u);
    LinkIteratorPtr it = fixture.graph.OpenAllLinks(*c, 0, 1);
    EXPECT_EQ(it->GetLength(), 15u);
}

TEST(RoutingGraphTest, BorderCrossingsOpenTheirTwinInTheNextSection) {
    BudgetGuard budget;
    TempDeviceRoot root;
    // Section 1 holds the main road a-b; section 0 the whole network, whose a and b are
    // border crossings.
    const TextNetwork upper = ParseTextNetwork("a-------b\n");
    RouteDataWriter::Section top;
    top.name = L"Net1.dat";
    top.indexName = L"Net1.idx";
    top.files = LayOutRouteSection(upper.network, {256});
    TextNetwork lower = ParseTextNetwork("a---c---b\n");
    for (char letter : {'a', 'b'}) {
        lower.network.Crossing(lower.crossings.at(letter)).borderTwin =
            top.files.positions[static_cast<size_t>(upper.crossings.at(letter))];
    }
    RouteDataWriter::Section base;
    base.files = LayOutRouteSection(lower.network, {256});
    RouteDataWriter writer;
    writer.AddSection(base).AddSection(top);
    writer.WriteTo(root, L"\\Maps\\Two");
    RoutingGraph graph;
    ASSERT_TRUE(LoadRouteData(graph, L"\\Maps\\Two\\Route.rd"));
    EXPECT_EQ(graph.GetSectionCount(), 2u);
    CrossingPtr a = graph.OpenCrossing(
        CrossingRef::At(base.files.positions[static_cast<size_t>(lower.crossings.at('a'))], 0));
    CrossingPtr twin = graph.OpenBorderTwin(*a);
    ASSERT_TRUE(twin && twin->IsValid());
    EXPECT_EQ(twin->SectionIndex(), 1u);
    EXPECT_EQ(twin->GetCoordinates().x, a->GetCoordinates().x);
    EXPECT_EQ(twin->GetLinkCount(), 1u);
    CrossingPtr c = graph.OpenCrossing(
        CrossingRef::At(base.files.positions[static_cast<size_t>(lower.crossings.at('c'))], 0));
    EXPECT_FALSE(graph.OpenBorderTwin(*c));
    // Moving a crossing into the other section.
    ASSERT_TRUE(c->MoveTo(twin->GetRef()));
    EXPECT_EQ(c->SectionIndex(), 1u);
    EXPECT_FALSE(c->MoveTo(CrossingRef::At(RecordPos{0, 0}, 2)));
}
