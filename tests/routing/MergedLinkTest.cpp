#include "routing/RoutingGraph.h"

#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeLinkAdapter.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kMerged = 1000;

// Section 0 holds the whole road; section 1 the crossings at the ends of the merged road,
// link 1000, whose chain runs over the crossings between them (by default a-b-c-d with the
// chain b-c, c-d), and the road a-b under its plain id. The crossings section 1 shares are
// border crossings. The segment-to-object index ties the chain's first road and a-b to their
// links; the map knows the shape of the chain's other roads and the classes it is given.
struct TwoSections {
    explicit TwoSections(const char* road = "a---b---c---d", std::string chain = "bcd",
                         std::map<std::uint32_t, std::uint32_t> classes = {})
        : previous(RouteCacheBudget()), lower(ParseTextNetwork(road)) {
        SetRouteCacheBudget(2048);
        RouteNetwork upper;
        std::map<char, int> shared;
        for (char letter : {'a', chain.front(), chain.back()}) {
            shared[letter] = upper.AddCrossing(Point(letter).x, Point(letter).y);
        }
        upper.AddRoad(RouteRoad{shared[chain.front()], shared[chain.back()], kMerged, 400});
        upper.AddRoad(RouteRoad{shared['a'], shared['b'], Link('a', 'b'), 200});
        std::vector<std::uint32_t> segments;
        for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
            segments.push_back(Link(chain[k], chain[k + 1]));
            if (k > 0) {
                adapter->AddRoad(segments.back(), static_cast<std::int32_t>(segments.back()),
                                 {Point(chain[k]), Point(chain[k + 1])});
            }
        }
        upperFiles = LayOutRouteSection(upper, {256});
        for (const auto& [letter, index] : shared) {
            lower.network.Crossing(lower.crossings.at(letter)).borderTwin =
                upperFiles.positions[static_cast<size_t>(index)];
            upperIndex[letter] = index;
        }
        adapter->AddRoad(Link('a', 'b'), static_cast<std::int32_t>(Link('a', 'b')),
                         {Point('a'), Point('b')});
        for (const auto& [object, objectClass] : classes) {
            adapter->SetClass(static_cast<std::int32_t>(object), objectClass);
        }
        RouteDataWriter::Section base;
        base.files = LayOutRouteSection(lower.network, {256});
        baseFiles = base.files;
        RouteDataWriter::Section top;
        top.name = L"Net1.dat";
        top.indexName = L"Net1.idx";
        top.files = upperFiles;
        top.optimizationStart = kMerged;
        RouteDataWriter writer;
        writer.AddSection(base).AddSection(top);
        writer.SetObjectToSegment(L"O2S.idx", {{kMerged, segments}, {2000, {}}});
        writer.SetSegmentToObject(L"S2O.idx", {{Link('a', 'b'), {Link('a', 'b')}},
                                               {segments.front(), {segments.front(), kMerged}}});
        writer.WriteTo(root, L"\\Maps\\Merged");
        loaded = LoadRouteData(graph, L"\\Maps\\Merged\\Route.rd", MapLinkAdapterPtr(adapter));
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
    // The crossing in section 1.
    CrossingRef Upper(char letter) const {
        return CrossingRef::At(upperFiles.positions[static_cast<size_t>(upperIndex.at(letter))], 1);
    }
    std::int32_t Word(const CrossingRef& at) const {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(at.page) << 16) | at.offset);
    }
    // The override of the link with the id at the crossing, travelled either way.
    const SpeedByte* EntryAt(const CrossingRef& at, std::uint32_t linkId) {
        CrossingPtr crossing = graph.OpenCrossing(at);
        for (LinkIteratorPtr link = graph.OpenAllLinks(*crossing, 0, 0); link && link->IsValid();
             link->Next()) {
            if (link->GetLinkId() == linkId) {
                return graph.GetLinkSpeedEntry(*link, 0);
            }
        }
        return nullptr;
    }

    std::uint32_t previous;
    TempDeviceRoot root;
    TextNetwork lower;
    RouteSectionFiles baseFiles;
    RouteSectionFiles upperFiles;
    std::map<char, int> upperIndex;
    FakeLinkAdapter* adapter = new FakeLinkAdapter;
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

TEST(MergedLinkTest, ARecalculatedRouteTakesOverTheExpandedTailOfTheRouteBefore) {
    // z-a-b-c-d-e-f-g in section 0; section 1 merges b-e into link 1000 (b-c, c-d, d-e).
    TwoSections net("z---a---b---c---d---e---f---g", "bcde");
    ASSERT_TRUE(net.loaded);
    auto plain = [&](char from, char to) {
        RouteElement e;
        e.linkId = net.Link(from, to);
        e.crossing = net.At(from);
        e.flags[0] = 1;
        return e;
    };
    auto merged = [&](std::uint8_t flags) {
        RouteElement e;
        e.linkId = kMerged;
        e.length = 1200;
        e.travelTime = 40;
        e.flags[0] = flags;
        return e;
    };
    auto expand = [&](std::vector<RouteElement> elements) {
        RouteElements route;
        route.elements = std::move(elements);
        route.target = net.Point('g');
        EXPECT_EQ(net.graph.ExpandRoute(route), 1);
        return route.elements;
    };
    auto links = [](const std::vector<RouteElement>& elements) {
        std::string text;
        for (const RouteElement& e : elements) {
            text += std::to_string(e.linkId) + " ";
        }
        return text;
    };
    auto flagsOf = [](const std::vector<RouteElement>& elements) {
        std::string text;
        for (const RouteElement& e : elements) {
            text += std::to_string(e.flags[0]);
        }
        return text;
    };
    const std::vector<RouteElement> whole = {plain('a', 'b'), merged(5), plain('e', 'f'),
                                             plain('f', 'g')};
    const std::vector<RouteElement> expected = expand(whole);
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(flagsOf(expected), "155511");

    // The same links again, the merged road now with other flag bytes: the five elements
    // after the first are the previous expansion's, flags and all.
    std::vector<RouteElement> again = whole;
    again[1] = merged(7);
    std::vector<RouteElement> out = expand(again);
    EXPECT_EQ(links(out), links(expected));
    EXPECT_EQ(flagsOf(out), "155511") << "the tail was taken over";
    for (std::size_t k = 0; k < out.size(); ++k) {
        EXPECT_EQ(out[k].crossing.Position(), expected[k].crossing.Position()) << k;
    }

    struct Case {
        const char* name;
        std::vector<RouteElement> route;
        std::vector<RouteElement> before;
        const char* flags; // of the expansion of route after that of before
    };
    const Case cases[] = {
        // Only four expanded elements would be taken over: expanded afresh.
        {"short tail",
         {plain('a', 'b'), merged(7), plain('e', 'f')},
         {plain('a', 'b'), merged(5), plain('e', 'f')},
         "17771"},
        // The last links differ: nothing matches.
        {"other end", {plain('a', 'b'), merged(7), plain('e', 'f')}, whole, "17771"},
        // The route starts one road earlier: every element of the route before matches, so
        // the route's first roads must still be expanded from the route itself.
        {"longer head",
         {plain('z', 'a'), plain('a', 'b'), merged(7), plain('e', 'f'), plain('f', 'g')},
         whole,
         "1177711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expand(c.before);
        const std::vector<RouteElement> got = expand(c.route);
        EXPECT_EQ(flagsOf(got), c.flags);
        std::vector<std::uint32_t> ids;
        for (const RouteElement& e : got) {
            ids.push_back(e.linkId);
        }
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.front(), c.route.front().linkId);
        EXPECT_EQ(ids.back(), c.route.back().linkId);
        EXPECT_EQ(got.size(), c.route.size() + 2) << "the merged road stands for three links";
    }
}

namespace {

SpeedBytePtr Cap(std::uint8_t kmh) {
    SpeedBytePtr speed(new SpeedByte);
    speed->value = static_cast<std::uint8_t>(0x80 | (kmh / 2));
    return speed;
}

} // namespace

TEST(MergedLinkTest, AnOverrideFindsTheMergedLinkOverTheBorderTwinOfItsRouteCrossing) {
    TwoSections net;
    ASSERT_TRUE(net.loaded);
    RoutingGraph& g = net.graph;
    const std::uint32_t bc = net.Link('b', 'c');
    // The road b-c, its section-0 crossing known; its point lies nowhere near the network,
    // and the map has no shape for it, so section 1 can only be reached from the route.
    SpeedOverride cap;
    cap.speed = Cap(30);
    LinkRef road;
    road.objectId = bc;
    road.x = 1.0f;
    road.y = 1.0f;
    road.sectionWords[0] = net.Word(net.At('b'));
    cap.links = {road};
    EXPECT_FALSE(g.AddLinkSpeedOverride(cap)) << "no route: the merged link cannot be found";
    g.ClearLinkSpeed(cap.speed.get());

    RouteElements route;
    RouteElement first;
    first.linkId = net.Link('a', 'b');
    first.crossing = net.At('a');
    RouteElement merged;
    merged.linkId = kMerged;
    merged.length = 400;
    merged.travelTime = 20;
    route.elements = {first, merged};
    ASSERT_EQ(g.ExpandRoute(route), 1);
    ASSERT_TRUE(g.AddLinkSpeedOverride(cap));
    EXPECT_EQ(net.EntryAt(net.At('b'), bc), cap.speed.get());
    EXPECT_EQ(net.EntryAt(net.Upper('b'), kMerged), cap.speed.get()) << "at b's twin";
    EXPECT_EQ(net.EntryAt(net.Upper('d'), kMerged + 1), cap.speed.get()) << "the far end";
    EXPECT_EQ(net.EntryAt(net.Upper('a'), net.Link('a', 'b')), nullptr);
    // Both directions of the merged road stand for b-c: two entries each, one per end.
    EXPECT_EQ(g.LinkSpeeds().Count(1), 4u);
    // Removing looks only where adding would without a route, so it stops at the merged
    // link; clearing the byte takes every entry away.
    EXPECT_FALSE(g.RemoveLinkSpeedOverride(cap));
    const std::size_t left = g.LinkSpeeds().Count(0) + g.LinkSpeeds().Count(1);
    EXPECT_GE(left, 4u);
    EXPECT_EQ(g.ClearLinkSpeed(cap.speed.get()), left);
    EXPECT_EQ(g.LinkSpeeds().Count(0), 0u);
    EXPECT_EQ(g.LinkSpeeds().Count(1), 0u);
}

TEST(MergedLinkTest, ARoadWithoutMergedLinkKeepsItsPlainIdInTheSectionsOfItsClass) {
    struct Case {
        std::uint32_t objectClass; // 0: the map knows no class
        bool inSection1;
    };
    const Case cases[] = {{1010, true}, {1060, true}, {1400, true}, {2000, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectClass);
        std::map<std::uint32_t, std::uint32_t> classes;
        const std::uint32_t ab = ParseTextNetwork("a---b---c---d").RoadBetween('a', 'b').linkId;
        if (c.objectClass != 0) {
            classes[ab] = c.objectClass;
        }
        TwoSections net("a---b---c---d", "bcd", classes);
        ASSERT_TRUE(net.loaded);
        RoutingGraph& g = net.graph;
        SpeedOverride cap;
        cap.speed = Cap(40);
        LinkRef road;
        road.objectId = ab;
        road.x = net.Point('a').x;
        road.y = net.Point('a').y;
        cap.links = {road};
        ASSERT_TRUE(g.AddLinkSpeedOverride(cap)) << "a road missing from a section never fails";
        EXPECT_EQ(net.EntryAt(net.At('a'), ab), cap.speed.get());
        EXPECT_EQ(net.EntryAt(net.Upper('a'), ab), c.inSection1 ? cap.speed.get() : nullptr);
        EXPECT_EQ(g.LinkSpeeds().Count(1), c.inSection1 ? 2u : 0u);
        ASSERT_TRUE(g.RemoveLinkSpeedOverride(cap));
        EXPECT_EQ(g.LinkSpeeds().Count(1), 0u);
        EXPECT_EQ(g.LinkSpeeds().Count(0), 0u);
    }
}
