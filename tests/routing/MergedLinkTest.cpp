#include "routing/RoutingGraph.h"

#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kMerged = 1000;

// Section 0 holds the whole road a-b-c-d; section 1 only b-d, merged into link 1000 whose
// chain is b-c, c-d.
struct TwoSections {
    TwoSections() : previous(RouteCacheBudget()), lower(ParseTextNetwork("a---b---c---d")) {
        SetRouteCacheBudget(2048);
        RouteNetwork upper;
        const int b = upper.AddCrossing(Point('b').x, Point('b').y);
        const int d = upper.AddCrossing(Point('d').x, Point('d').y);
        upper.AddRoad(RouteRoad{b, d, kMerged, 400});
        RouteDataWriter::Section base;
        base.files = LayOutRouteSection(lower.network, {256});
        baseFiles = base.files;
        RouteDataWriter::Section top;
        top.name = L"Net1.dat";
        top.indexName = L"Net1.idx";
        top.files = LayOutRouteSection(upper, {256});
        top.optimizationStart = kMerged;
        RouteDataWriter writer;
        writer.AddSection(base).AddSection(top);
        writer.SetObjectToSegment(L"O2S.idx",
                                  {{kMerged, {Link('b', 'c'), Link('c', 'd')}}, {2000, {}}});
        writer.WriteTo(root, L"\\Maps\\Merged");
        loaded = LoadRouteData(graph, L"\\Maps\\Merged\\Route.rd");
    }
    ~TwoSections() { SetRouteCacheBudget(previous); }

    GeoPointF Point(char letter) const {
        const RouteCrossingPlan& c =
            lower.network.Crossings()[static_cast<size_t>(lower.crossings.at(letter))];
        return GeoPointF{c.lon, c.lat};
    }
    std::uint32_t Link(char a, char b) const { return lower.RoadBetween(a, b).linkId; }
    CrossingRef At(char letter) const {
        return CrossingRef::At(baseFiles.positions[static_cast<size_t>(lower.crossings.at(letter))],
                               0);
    }

    std::uint32_t previous;
    TempDeviceRoot root;
    TextNetwork lower;
    RouteSectionFiles baseFiles;
    RoutingGraph graph;
    bool loaded = false;
};

std::vector<std::uint32_t> Ids(const std::vector<RoutingGraph::ChainSegment>& chain) {
    std::vector<std::uint32_t> ids;
    for (const auto& segment : chain) {
        ids.push_back(segment.segmentId);
    }
    return ids;
}

} // namespace

TEST(MergedLinkTest, ChainsOfMergedLinks) {
    TwoSections net;
    ASSERT_TRUE(net.loaded);
    RoutingGraph& g = net.graph;
    const std::uint32_t bc = net.Link('b', 'c');
    const std::uint32_t cd = net.Link('c', 'd');
    EXPECT_EQ(g.SectionOfMergedLink(kMerged), 1);
    EXPECT_EQ(g.SectionOfMergedLink(kMerged + 1), 1);
    EXPECT_EQ(g.SectionOfMergedLink(cd), -1);
    EXPECT_EQ(Ids(g.ExpandLinkChain(kMerged)), (std::vector<std::uint32_t>{bc, cd}));
    // Backwards: the segments in reverse order, each taken the other way.
    EXPECT_EQ(Ids(g.ExpandLinkChain(kMerged + 1)), (std::vector<std::uint32_t>{cd + 1, bc + 1}));
    EXPECT_TRUE(g.ExpandLinkChain(2000).empty());
    EXPECT_EQ(g.MapMergedLink(cd), cd);
    EXPECT_EQ(g.MapMergedLink(kMerged), bc);
    EXPECT_EQ(g.MapMergedLink(2000), 0xFFFFFFFFu);
    EXPECT_TRUE(g.LinkStandsFor(5, 5));
    EXPECT_TRUE(g.LinkStandsFor(cd, kMerged));
    EXPECT_FALSE(g.LinkStandsFor(net.Link('a', 'b'), kMerged));

    // Walking the chain from b reaches c, then d.
    CrossingRef position = net.At('b');
    std::vector<RouteElement> elements;
    g.ExpandMergedLink(kMerged, position, elements);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].linkId, bc);
    EXPECT_EQ(elements[0].startPoint.x, net.Point('b').x);
    EXPECT_EQ(elements[1].linkId, cd);
    EXPECT_EQ(elements[1].startPoint.x, net.Point('c').x);
    EXPECT_EQ(position.Position(), net.At('d').Position());
    // The chain travelled backwards from d.
    position = net.At('d');
    elements.clear();
    g.ExpandMergedLink(kMerged + 1, position, elements);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(position.Position(), net.At('b').Position());
}

TEST(MergedLinkTest, RoutesExpandIntoTheirLinks) {
    TwoSections net;
    ASSERT_TRUE(net.loaded);
    RouteElements route;
    RouteElement first;
    first.linkId = net.Link('a', 'b');
    first.crossing = net.At('a');
    RouteElement merged;
    merged.linkId = kMerged;
    merged.length = 1000;
    merged.travelTime = 36; // 1000 div 36 = 27 m/s: 97.2 km/h
    merged.flags[0] = 5;
    RouteElement nothing;
    nothing.linkId = 0xFFFFFFFF;
    route.elements = {first, merged, nothing};
    route.target = net.Point('d');
    ASSERT_EQ(net.graph.ExpandRoute(route), 1);
    ASSERT_EQ(route.elements.size(), 3u) << "the element without a link is dropped";
    const std::uint32_t ids[] = {net.Link('a', 'b'), net.Link('b', 'c'), net.Link('c', 'd')};
    const char starts[] = {'a', 'b', 'c'};
    for (int i = 0; i < 3; ++i) {
        const RouteElement& e = route.elements[static_cast<size_t>(i)];
        EXPECT_EQ(e.linkId, ids[i]);
        EXPECT_EQ(e.crossing.Position(), net.At(starts[i]).Position());
        if (i > 0) {
            EXPECT_EQ(e.mergedLinkId, kMerged);
            EXPECT_EQ(e.flags[0], 5);
            EXPECT_EQ(e.startPoint.x, net.Point(starts[i]).x);
            EXPECT_EQ(e.travelTime,
                      static_cast<std::int32_t>(static_cast<float>(e.length) / 97.2f * 3.6f));
        }
    }
    EXPECT_EQ(route.target.x, net.Point('d').x);
    EXPECT_EQ(net.graph.SectionFile(0)->RecordCache(), nullptr) << "section 0 is held whole";

    // A merged element without a time is expanded at 100 km/h; an unknown chain gives 0.
    merged.travelTime = 0;
    route.elements = {first, merged};
    ASSERT_EQ(net.graph.ExpandRoute(route), 1);
    EXPECT_EQ(
        route.elements[1].travelTime,
        static_cast<std::int32_t>(static_cast<float>(route.elements[1].length) / 100.0f * 3.6f));
    RouteElement unknown;
    unknown.linkId = 2000;
    route.elements = {first, unknown};
    EXPECT_EQ(net.graph.ExpandRoute(route), 0);
    EXPECT_EQ(route.elements.size(), 1u);
}
