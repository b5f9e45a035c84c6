#include "routing/RoutingGraph.h"

#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace {

// A junction j where the left turn from a into b is banned.
const char* const kJunction = "    b\n    |\na---j---c\n    |\n    d\n";

struct Loaded {
    explicit Loaded(TextNetwork network, RouteDataWriter writer = RouteDataWriter())
        : previous(RouteCacheBudget()), net(std::move(network)) {
        SetRouteCacheBudget(2048);
        RouteDataWriter::Section section;
        section.files = LayOutRouteSection(net.network, {512});
        files = section.files;
        writer.AddSection(section);
        writer.WriteTo(root, L"\\Maps\\J");
        loaded = LoadRouteData(graph, L"\\Maps\\J\\Route.rd");
    }
    ~Loaded() { SetRouteCacheBudget(previous); }

    GeoPointF Point(char letter) const {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<size_t>(net.crossings.at(letter))];
        return GeoPointF{c.lon, c.lat};
    }
    RecordPos At(char letter) const {
        return files.positions[static_cast<size_t>(net.crossings.at(letter))];
    }
    // The id of the link at `at` that leads to `to`.
    std::uint32_t LinkId(char at, char to) const {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<size_t>(net.crossings.at(at))];
        return c.links[net.LinkAt(at, to)].linkId;
    }

    std::uint32_t previous;
    TempDeviceRoot root;
    TextNetwork net;
    RouteSectionFiles files;
    RoutingGraph graph;
    bool loaded = false;
};

TextNetwork Junction() {
    TextNetwork net = ParseTextNetwork(kJunction);
    net.BanTurn('a', 'j', 'b');
    return net;
}

} // namespace

TEST(GraphLookupTest, JunctionLinksSplitByTheTurnRules) {
    Loaded j(Junction());
    ASSERT_TRUE(j.loaded);
    RoutingGraph::JunctionRecord junction;
    junction.point = j.Point('j');
    junction.arrivingLink = j.LinkId('j', 'a');
    junction.outgoingLink = j.LinkId('j', 'c');
    ASSERT_TRUE(j.graph.GetJunctionLinks(junction, 1));
    EXPECT_EQ(junction.crossing.Position(), j.At('j')) << "found and written back";
    EXPECT_EQ(junction.target.Position(), j.At('c'));
    ASSERT_EQ(junction.allowed.size(), 1u);
    EXPECT_EQ(junction.allowed[0].point.tag, j.LinkId('j', 'd'));
    ASSERT_EQ(junction.forbidden.size(), 1u);
    EXPECT_EQ(junction.forbidden[0].point.tag, j.LinkId('j', 'b')) << "the banned left turn";
    EXPECT_EQ(junction.allowed[0].point.x, j.Point('j').x) << "every link at the junction's point";

    // Without the ban every other link is allowed; the lists are appended to.
    Loaded open(ParseTextNetwork(kJunction));
    RoutingGraph::JunctionRecord again = junction;
    again.crossing = RoutingGraph::JunctionRecord().crossing;
    ASSERT_TRUE(open.graph.GetJunctionLinks(again, 1));
    EXPECT_EQ(again.allowed.size(), 3u);
    EXPECT_EQ(again.forbidden.size(), 1u);

    RoutingGraph::JunctionRecord unknown;
    unknown.point = j.Point('j');
    unknown.arrivingLink = 999;
    EXPECT_FALSE(j.graph.GetJunctionLinks(unknown, 1));
    unknown.crossing.section = 1;
    EXPECT_FALSE(j.graph.GetJunctionLinks(unknown, 1)) << "no such section";
}

TEST(GraphLookupTest, ObjectLinksAndLinkAttributes) {
    TextNetwork net = ParseTextNetwork("a---b---c\n");
    // Link b-c: one-way (value 1) for mode 2 by list D, open both ways for cars.
    RouteExtraBlockPlan extras;
    extras.d = {RouteNetwork::ModeRule(net.LinkAt('b', 'c'), 1, 2)};
    net.network.SetExtraBlock(net.crossings.at('b'), extras);
    RouteDataWriter writer;
    writer.SetSegmentToObject(
        L"S2O.idx",
        {{77, {net.RoadBetween('a', 'b').linkId, net.RoadBetween('b', 'c').linkId}}, {78, {}}});
    Loaded row(net, writer);
    ASSERT_TRUE(row.loaded);
    std::vector<std::uint32_t> links;
    row.graph.GetObjectLinks(links, 77);
    const std::uint32_t ab = net.RoadBetween('a', 'b').linkId;
    const std::uint32_t bc = net.RoadBetween('b', 'c').linkId;
    EXPECT_EQ(links, (std::vector<std::uint32_t>{ab, ab + 1, bc, bc + 1}));
    links.clear();
    row.graph.GetObjectLinks(links, 78);
    EXPECT_TRUE(links.empty());

    JunctionLink attributes;
    ASSERT_TRUE(row.graph.GetLinkAttributes(bc, row.Point('b'), attributes));
    EXPECT_EQ(attributes.point.x, row.Point('b').x);
    EXPECT_EQ(attributes.point.tag, bc);
    EXPECT_EQ(attributes.attributes, 1u << 29) << "cars and mode 2 differ";
    ASSERT_TRUE(row.graph.GetLinkAttributes(ab, row.Point('a'), attributes));
    EXPECT_EQ(attributes.attributes, 0u);
    EXPECT_FALSE(row.graph.GetLinkAttributes(4242, row.Point('a'), attributes));

    std::int32_t position = 0;
    EXPECT_TRUE(row.graph.GetObjectLinkPosition(77, 1, position));
    EXPECT_EQ(position, -2) << "the object has no link in section 1";
}

TEST(GraphLookupTest, OpenCrossingsAvoidBlockedLinks) {
    Loaded j(ParseTextNetwork("b---a---j-c\n"));
    ASSERT_TRUE(j.loaded);
    // Both roads at j are blocked, and with them c's only road: a, with its open road to b,
    // is the nearest open crossing, though c is nearer.
    SpeedBytePtr blocked(new SpeedByte);
    blocked->value = 0x80;
    CrossingPtr centre = j.graph.OpenCrossing(CrossingRef::At(j.At('j'), 0));
    for (char other : {'a', 'c'}) {
        ASSERT_TRUE(j.graph.InstallLinkSpeed(*centre, j.LinkId('j', other), blocked, 0));
    }
    RoutingGraph::PointRecord point;
    point.first = j.Point('j');
    point.flags = 7;
    ASSERT_TRUE(j.graph.FindOpenCrossing(point));
    EXPECT_EQ(point.first.x, j.Point('a').x);
    EXPECT_EQ(point.first.y, j.Point('a').y);
    EXPECT_EQ(point.second.x, point.first.x);
    EXPECT_EQ(point.flags, 0u);
    // A link asked for by id: blocked at j.
    RoutingGraph::PointRecord byLink;
    byLink.second = j.Point('j');
    byLink.linkId = j.LinkId('j', 'c');
    EXPECT_FALSE(j.graph.FindOpenCrossing(byLink));
    j.graph.ClearLinkSpeed(blocked.get());
    EXPECT_TRUE(j.graph.FindOpenCrossing(byLink));
    // Far from every crossing nothing is found.
    RoutingGraph::PointRecord far;
    far.first = GeoPointF{20.0f, 40.0f};
    EXPECT_FALSE(j.graph.FindOpenCrossing(far));
    EXPECT_EQ(far.first.x, FLT_MAX);
}
