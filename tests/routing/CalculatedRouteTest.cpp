#include "routing/CalculatedRoute.h"

#include "addressindex/RouteCorridor.h"
#include "routing/RouteSegments.h"

#include "framework/geo/GeoMath.h"
#include "tests/support/routing/FakeRouteMap.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

namespace {

// Points on the meridian 10 E, north of 1 N, where a float resolves about a centimetre and
// the great-circle distance between two points is the latitude difference in metres.
constexpr double kMetresPerDegree = geo::kEarthRadius * 3.14159265358979323846 / 180.0;

GeoPointF P(double metres) {
    return GeoPointF{10.0f, static_cast<float>(1.0 + metres / kMetresPerDegree)};
}

RouteElement Element(std::uint32_t link, const GeoPointF& start, std::int32_t length = 0,
                     std::int32_t time = 0, std::uint8_t flagA = 0, std::uint8_t flagB = 0) {
    RouteElement e;
    e.linkId = link;
    e.startPoint = start;
    e.length = length;
    e.travelTime = time;
    e.flags[0] = flagA;
    e.flags[1] = flagB;
    e.crossing = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
    return e;
}

RouteElementsPtr Block(std::vector<RouteElement> elements, const GeoPointF& target) {
    RouteElementsPtr block(new RouteElements());
    block->elements = std::move(elements);
    block->target = target;
    return block;
}

struct Walk {
    explicit Walk(RouteElementsPtr block, RoutingGraphPtr graph = {})
        : mapPtr(new FakeRouteMap()), map(static_cast<FakeRouteMap&>(*mapPtr)),
          elements(std::move(block)), graph(std::move(graph)) {}
    RoutePtr Make(bool turnAround = false, std::int32_t profile = 1) {
        return RoutePtr(new CalculatedRoute(elements, graph, mapPtr, profile, turnAround));
    }

    RouteMapAccessPtr mapPtr;
    FakeRouteMap& map;
    RouteElementsPtr elements;
    RoutingGraphPtr graph;
};

void ExpectShape(const std::vector<GeoPointF>& shape, const std::vector<double>& metres,
                 const char* what) {
    ASSERT_EQ(shape.size(), metres.size()) << what;
    for (std::size_t i = 0; i < metres.size(); ++i) {
        EXPECT_NEAR(FlatDistance(shape[i], P(metres[i]).x, P(metres[i]).y), 0.0, 0.05)
            << what << ": point " << i;
    }
}

} // namespace

TEST(CalculatedRouteTest, WalkCompletesElementsAndLeavesTheRangeWithoutBoundsChecks) {
    Walk w(Block({Element(10, P(0), 100, 10), Element(20, P(100), 150, 15, 0x08, 0x01),
                  Element(30, P(250), 50, 5)},
                 P(300)));
    w.map.AddObject(10, 0x00001000, {P(-50), P(100)});
    // Digitised against the travel direction: reversed, and its attribute word mirrored.
    w.map.AddObject(20, 0x00101000, {P(250), P(175), P(100)});
    w.map.AddObject(30, 0, {P(250), P(400)});
    RoutePtr route = w.Make();
    ASSERT_TRUE(route);
    ASSERT_TRUE(route->IsValid());
    EXPECT_EQ(route->GetCurrent()->linkId, 10u);
    EXPECT_EQ(route->GetCurrent()->attributes, 0x00001000u);
    ExpectShape(route->GetCurrent()->shape, {0, 100}, "first element cut at the start");

    ASSERT_TRUE(route->Next());
    const RouteElement* second = route->GetCurrent();
    EXPECT_EQ(second->linkId, 20u);
    // Flags give bit 0 and one-way code 1; mirroring swaps 12/13 and 20/21, sets bit 27 and
    // turns the one-way code into 3.
    EXPECT_EQ(second->attributes, 0x08202601u);
    ExpectShape(second->shape, {100, 175, 250}, "reversed middle element");

    ASSERT_TRUE(route->Next());
    ExpectShape(route->GetCurrent()->shape, {250, 300}, "last element cut at the target");

    EXPECT_FALSE(route->Next());
    EXPECT_FALSE(route->IsValid());
    const RouteElement* none = route->GetCurrent();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->linkId, 0u);
    EXPECT_EQ(none->length, 0);
    EXPECT_TRUE(none->shape.empty());
    EXPECT_EQ(none->crossing.page, 0u);
    EXPECT_EQ(none->crossing.aux, 0u);
    EXPECT_FALSE(route->Next()) << "further past the end";

    EXPECT_FALSE(route->Previous()) << "still past the end after one step back";
    ASSERT_TRUE(route->Previous());
    EXPECT_EQ(route->GetCurrent()->linkId, 30u) << "back on the last element";
    ASSERT_TRUE(route->Previous());
    ASSERT_TRUE(route->Previous());
    EXPECT_FALSE(route->Previous()) << "before the first element";
    EXPECT_EQ(route->GetCurrent()->linkId, 0u);
    ASSERT_TRUE(route->Next());
    EXPECT_EQ(route->GetCurrent()->linkId, 10u);
}

TEST(CalculatedRouteTest, RoutesOnOneBlockShareCompletedElements) {
    Walk w(Block({Element(10, P(0)), Element(20, P(100))}, P(200)));
    w.map.AddObject(10, 0, {P(0), P(100)});
    w.map.AddObject(20, 0, {P(100), P(200)});
    RoutePtr route = w.Make();
    ASSERT_TRUE(route->Next());
    const int lookups = w.map.shapeLookups;
    EXPECT_EQ(lookups, 2);

    RoutePtr clone = route->Clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetCurrent()->linkId, 20u) << "the clone stands where the route stands";
    RoutePtr fresh = route->NewFromStart();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetCurrent()->linkId, 10u);
    ASSERT_TRUE(fresh->Next());
    EXPECT_EQ(w.map.shapeLookups, lookups) << "completed elements are not completed again";
    EXPECT_EQ(route->GetCurrent()->linkId, 20u) << "the original did not move";

    // An element whose object is missing stays uncompleted and is tried again next visit.
    Walk missing(Block({Element(40, P(0)), Element(50, P(100))}, P(200)));
    RoutePtr r = missing.Make();
    EXPECT_TRUE(r->GetCurrent()->shape.empty());
    EXPECT_EQ(r->GetCurrent()->attributes, 0u);
    missing.map.AddObject(40, 0x00010000, {P(0), P(100)});
    ASSERT_TRUE(r->Next());
    ASSERT_TRUE(r->Previous());
    EXPECT_EQ(r->GetCurrent()->shape.size(), 2u);
    EXPECT_EQ(r->GetCurrent()->attributes, 0x00010000u);
}

TEST(CalculatedRouteTest, ARouteWithoutElementsOrBlockIsNeverValid) {
    Walk empty(Block({}, P(0)));
    RoutePtr route = empty.Make();
    EXPECT_FALSE(route->IsValid());
    EXPECT_FALSE(route->Next());
    EXPECT_EQ(route->GetCurrent()->linkId, 0u);
    std::vector<GeoPointF> shape{P(1)};
    EXPECT_FALSE(route->GetShapeOf(TaggedGeoPointF{P(0).x, P(0).y, 10}, shape));
    EXPECT_TRUE(shape.empty());

    RoutePtr none(
        new CalculatedRoute(RouteElementsPtr(), RoutingGraphPtr(), RouteMapAccessPtr(), 1, true));
    EXPECT_FALSE(none->IsValid());
    EXPECT_FALSE(none->Previous());
    std::list<JunctionLink> a{JunctionLink{}}, b{JunctionLink{}};
    none->GetJunctionLinks(a, b);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
}

TEST(CalculatedRouteTest, SingleElementShapeRunsFromStartToTarget) {
    struct Case {
        const char* name;
        double start;
        double target;
        std::vector<double> expected;
        bool mirrored;
    };
    const Case cases[] = {
        {"target ahead", 50, 200, {50, 100, 200}, false},
        {"target behind the start", 200, 50, {200, 100, 50}, true},
    };
    for (const Case& c : cases) {
        Walk w(Block({Element(10, P(c.start))}, P(c.target)));
        w.map.AddObject(10, 0x00001000, {P(0), P(100), P(300)});
        RoutePtr route = w.Make();
        const RouteElement* e = route->GetCurrent();
        ExpectShape(e->shape, c.expected, c.name);
        EXPECT_EQ((e->attributes & 0x00003000u) == 0x00002000u, c.mirrored) << c.name;
    }
}

TEST(CalculatedRouteTest, ShapeOfLooksAtElementsUpToTheCurrentOneAndDropsRepeatedPoints) {
    Walk w(Block({Element(10, P(0)), Element(20, P(100))}, P(200)));
    w.map.AddObject(10, 0, {P(0), P(50), P(50), P(100)});
    w.map.AddObject(20, 0, {P(100), P(200)});
    RoutePtr route = w.Make();
    std::vector<GeoPointF> out;
    ASSERT_TRUE(route->GetShapeOf(TaggedGeoPointF{P(0).x, P(0).y, 10}, out));
    ExpectShape(out, {0, 50, 100}, "the repeated point appears once");
    EXPECT_EQ(route->GetCurrent()->shape.size(), 4u) << "the element keeps its points";

    const TaggedGeoPointF second{P(100).x, P(100).y, 20};
    out = {P(7)};
    EXPECT_FALSE(route->GetShapeOf(second, out)) << "an element after the current one";
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(route->GetShapeOf(TaggedGeoPointF{P(1).x, P(1).y, 10}, out))
        << "right link, wrong start point";
    EXPECT_FALSE(route->GetShapeOf(TaggedGeoPointF{P(0).x, P(0).y, 20}, out))
        << "right start point, wrong link";

    ASSERT_TRUE(route->Next());
    ASSERT_TRUE(route->GetShapeOf(second, out));
    ExpectShape(out, {100, 200}, "second element once reached");
    ASSERT_TRUE(route->GetShapeOf(TaggedGeoPointF{P(0).x, P(0).y, 10}, out));
    EXPECT_EQ(out.size(), 3u) << "earlier elements stay reachable";
    EXPECT_FALSE(route->Next());
    ASSERT_TRUE(route->GetShapeOf(second, out)) << "past the end the last element counts";
}

TEST(CalculatedRouteTest, AttributeWordFromTheFlagBytes) {
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {0x08, 0x00, 0x001}, {0x10, 0x00, 0x002}, {0x18, 0x00, 0x001}, {0x20, 0x00, 0x004},
        {0x60, 0x00, 0x00C}, {0x80, 0x00, 0x010}, {0x00, 0x04, 0x020}, {0x00, 0x0C, 0x060},
        {0x00, 0x10, 0x080}, {0x00, 0x30, 0x180}, {0x00, 0x01, 0x200}, {0x00, 0x03, 0x600},
        {0x07, 0xC0, 0x000}, {0xFF, 0xFF, 0x7FD},
    };
    for (const Case& c : cases) {
        const std::uint8_t flags[2] = {c.a, c.b};
        EXPECT_EQ(CalculatedRoute::ElementAttributes(0, flags), c.bits)
            << std::hex << int(c.a) << " " << int(c.b);
        EXPECT_EQ(CalculatedRoute::ElementAttributes(0xFFFFFFFF, flags), 0xFFFFF800u | c.bits)
            << "bits 11-31 come from the object";
    }
}

TEST(CalculatedRouteTest, MirroredAttributeWords) {
    struct Case {
        std::uint32_t word;
        std::uint32_t mirrored;
    };
    constexpr std::uint32_t k27 = 1u << 27;
    const Case cases[] = {
        {0, k27},
        {1u << 12, (1u << 13) | k27},
        {1u << 13, (1u << 12) | k27},
        {1u << 23, (1u << 22) | k27},
        {(1u << 19) | (1u << 20), (1u << 18) | (1u << 21) | k27},
        {1u << 9, (3u << 9) | k27},
        {2u << 9, (2u << 9) | k27},
        {3u << 9, (1u << 9) | k27},
        {k27, 0},
        {0xF70009FF, 0xFF0009FF}, // bits 0-8, 11, 24-26 and 28-31 stay
    };
    for (const Case& c : cases) {
        const std::uint32_t expected = c.mirrored;
        EXPECT_EQ(CalculatedRoute::MirrorAttributes(c.word), expected) << std::hex << c.word;
        EXPECT_EQ(CalculatedRoute::MirrorAttributes(CalculatedRoute::MirrorAttributes(c.word)),
                  c.word)
            << "mirroring twice gives the word back";
    }
}

TEST(CalculatedRouteTest, TurnAroundStartDrivesOnToTheFarEndAndBack) {
    const double far = 300.01; // the link end where the route continues
    struct Case {
        const char* name;
        std::vector<double> link; // the link's shape
        double next;              // where the second element starts
        std::int32_t length;      // of the first element
        std::int32_t time;
        std::vector<std::int32_t> lengths; // of the elements afterwards
        std::vector<std::int32_t> times;
    };
    const Case cases[] = {
        {"digitised towards the continuation", {0, far}, far, 100, 10, {200, 300, 7}, {20, 30, 9}},
        {"digitised the other way", {far, 0}, far, 100, 10, {200, 300, 7}, {20, 30, 9}},
        {"continuation within 5 m", {0, far}, far - 4, 100, 10, {200, 300, 7}, {20, 30, 9}},
        {"continuation beyond 5 m: unchanged", {0, far}, far - 6, 100, 10, {100, 7}, {10, 9}},
        {"first element without length", {0, far}, far, 0, 0, {300, 300, 7}, {0, 0, 9}},
    };
    for (const Case& c : cases) {
        Walk w(
            Block({Element(10, P(200), c.length, c.time), Element(20, P(c.next), 7, 9)}, P(500)));
        std::vector<GeoPointF> shape;
        for (double m : c.link) {
            shape.push_back(P(m));
        }
        w.map.AddObject(10, 0, shape);
        w.map.AddObject(20, 0, {P(far), P(600)});
        RoutePtr route = w.Make(true);
        std::vector<std::int32_t> lengths, times;
        for (RoutePtr r = route->NewFromStart(); r->IsValid(); r->Next()) {
            lengths.push_back(r->GetCurrent()->length);
            times.push_back(r->GetCurrent()->travelTime);
        }
        EXPECT_EQ(lengths, c.lengths) << c.name;
        EXPECT_EQ(times, c.times) << c.name;
        if (c.lengths.size() == 3) {
            const std::vector<RouteElement>& e = w.elements->elements;
            EXPECT_EQ(FlatDistance(e[0].startPoint, P(200).x, P(200).y), 0.0) << c.name;
            EXPECT_NEAR(FlatDistance(e[1].startPoint, P(0).x, P(0).y), 0.0, 0.05) << c.name;
            EXPECT_EQ(e[0].linkId, 10u);
            EXPECT_EQ(e[1].linkId, 10u);
        }
    }

    // The walk: on from the start to the far end, then along the whole link.
    Walk w(Block({Element(10, P(200), 100, 10), Element(20, P(far), 7, 9)}, P(500)));
    w.map.AddObject(10, 0, {P(0), P(far)});
    w.map.AddObject(20, 0, {P(far), P(600)});
    RoutePtr route = w.Make(true);
    ExpectShape(route->GetCurrent()->shape, {200, 0}, "on to the far end");
    ASSERT_TRUE(route->Next());
    ExpectShape(route->GetCurrent()->shape, {0, far}, "back along the whole link");
    ASSERT_TRUE(route->Next());
    ExpectShape(route->GetCurrent()->shape, {far, 500}, "continuing to the target");

    // Without a shape of the first link nothing changes.
    Walk bare(Block({Element(10, P(200), 100, 10), Element(20, P(far), 7, 9)}, P(500)));
    RoutePtr plain = bare.Make(true);
    EXPECT_EQ(bare.elements->elements.size(), 2u);
    EXPECT_EQ(plain->GetCurrent()->length, 100);
}

TEST(CalculatedRouteTest, JunctionListsOfTheCurrentElement) {
    // A junction j where the left turn from a into b is banned.
    TextNetwork net = ParseTextNetwork("    b\n    |\na---j---c\n    |\n    d\n");
    net.BanTurn('a', 'j', 'b');
    RouteGraphFixture fixture(net.network);
    ASSERT_TRUE(fixture.loaded);
    auto point = [&net](char letter) {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(letter))];
        return GeoPointF{c.lon, c.lat};
    };
    auto link = [&net](char at, char to) {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(at))];
        return c.links[net.LinkAt(at, to)].linkId;
    };
    const std::uint32_t ja = link('j', 'a'), jc = link('j', 'c');
    const std::uint32_t jb = link('j', 'b'), jd = link('j', 'd');
    Walk w(Block({Element(ja, point('a')), Element(jc, point('j'))}, point('c')), fixture.shared);
    w.map.AddObject(ja, 0, {point('a'), point('j')});
    w.map.AddObject(jc, 0, {point('j'), point('c')});
    w.map.AddObject(jd, 0x00100000, {point('j'), point('d')});
    w.map.AddObject(jb, 0x00100000, {point('b'), point('j')}); // digitised towards j
    RoutePtr route = w.Make();

    std::list<JunctionLink> allowed{JunctionLink{}}, forbidden{JunctionLink{}};
    route->GetJunctionLinks(allowed, forbidden);
    EXPECT_TRUE(allowed.empty()) << "no junction at the first element";
    EXPECT_TRUE(forbidden.empty());

    ASSERT_TRUE(route->Next());
    route->GetJunctionLinks(allowed, forbidden);
    ASSERT_EQ(allowed.size(), 1u);
    ASSERT_EQ(forbidden.size(), 1u);
    const JunctionLink toD = allowed.front();
    const JunctionLink toB = forbidden.front();
    EXPECT_EQ(toD.point.tag, jd);
    EXPECT_EQ(toB.point.tag, jb) << "the banned left turn";

    // The graph's own bits 0, 1, 2, 4, 6, 7, 8 stay; the others come from the map object,
    // mirrored for a link whose shape runs towards the junction.
    RoutingGraph::JunctionRecord direct;
    direct.point = point('j');
    direct.arrivingLink = ja;
    direct.outgoingLink = jc;
    ASSERT_TRUE(fixture.graph.GetJunctionLinks(direct, 1));
    ASSERT_EQ(direct.allowed.size(), 1u);
    ASSERT_EQ(direct.forbidden.size(), 1u);
    EXPECT_EQ(toD.attributes, 0x00100000u | (direct.allowed[0].attributes & 0x1D7u));
    EXPECT_EQ(toB.attributes, 0x08200000u | (direct.forbidden[0].attributes & 0x1D7u));

    std::vector<GeoPointF> shape;
    ASSERT_TRUE(route->GetShapeOf(toD.point, shape));
    ASSERT_EQ(shape.size(), 2u);
    EXPECT_EQ(shape.front().x, point('j').x);
    EXPECT_EQ(shape.back().y, point('d').y);
    ASSERT_TRUE(route->GetShapeOf(toB.point, shape));
    ASSERT_EQ(shape.size(), 2u);
    EXPECT_EQ(shape.front().y, point('j').y) << "reversed to leave the junction";
    EXPECT_EQ(shape.back().y, point('b').y);

    // A clone carries the lists; moving on drops them with their shapes.
    RoutePtr clone = route->Clone();
    ASSERT_TRUE(clone->GetShapeOf(toB.point, shape));
    EXPECT_FALSE(route->Next());
    EXPECT_FALSE(route->GetShapeOf(toB.point, shape));
    ASSERT_TRUE(route->Previous());
    EXPECT_FALSE(route->GetShapeOf(toB.point, shape)) << "not built again until asked";
    route->GetJunctionLinks(allowed, forbidden);
    EXPECT_EQ(allowed.size(), 1u);
    EXPECT_TRUE(route->GetShapeOf(toB.point, shape));
}

TEST(CalculatedRouteTest, StreetCorridorGathersTheRouteShapesInDrivingOrder) {
    Walk w(Block({Element(10, P(0)), Element(20, P(100))}, P(250)));
    w.map.AddObject(10, 0, {P(0), P(50), P(100)});
    w.map.AddObject(20, 0, {P(300), P(100)}); // digitised against the route
    RoutePtr route = w.Make();
    ASSERT_TRUE(route->Next()) << "the source walks from the start whatever the cursor does";
    RouteSegments segments(route);
    const std::vector<GeoPointF> points = GatherRoutePoints(segments);
    std::vector<double> metres;
    for (const GeoPointF& p : points) {
        metres.push_back((static_cast<double>(p.y) - 1.0) * kMetresPerDegree);
    }
    ASSERT_EQ(metres.size(), 4u);
    const double expected[] = {0, 50, 100, 250};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(metres[i], expected[i], 0.05) << i;
    }

    RouteSegments none{RoutePtr()};
    RouteSegmentIteratorPtr it;
    none.GetSegmentIterator(it);
    ASSERT_TRUE(it);
    EXPECT_FALSE(it->IsValid());
    EXPECT_TRUE(GatherRoutePoints(none).empty());
}
