// Routes and links on the fixture town's real map: the link adapter and the route map access
// over the open map dataset, joined to the town's route data through its segment-to-object
// index.
#include "routing/MapDatasetRouteAccess.h"

#include "framework/geo/GeoMath.h"
#include "routing/MapDatasetLinkAdapter.h"
#include "routing/RoutePointFactory.h"
#include "routing/RoutingEngine.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/routing/TownMapGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

FixtureTown Town() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    return town;
}

// The map stores micro-degrees: a point read back lies within a micro-degree of the town's.
void ExpectSamePoints(const std::vector<GeoPointF>& got, const std::vector<GeoPointF>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 2e-6) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 2e-6) << i;
    }
}

const TownRouteNetwork::Piece& PieceOf(const TownMapGraph& t, const std::string& name, int n = 0) {
    for (const TownRouteNetwork::Piece& piece : t.net.pieces) {
        if (t.map.Town().objects[piece.object].name == name && n-- == 0) {
            return piece;
        }
    }
    throw std::logic_error("no such piece: " + name);
}

} // namespace

TEST(MapDatasetRouteAccessTest, LinksNameTheirMapObjectsThroughTheRouteData) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    const MapLinkAdapter& adapter = *t.adapter;
    EXPECT_TRUE(adapter.IsAvailable());
    for (const TownRouteNetwork::Piece& piece : t.net.pieces) {
        const FixtureObject& object = t.map.Town().objects[piece.object];
        SCOPED_TRACE(object.name);
        const std::int32_t id = t.Id(object.name);
        EXPECT_EQ(adapter.MapObjectIdForLink(piece.linkId), id);
        EXPECT_EQ(adapter.MapObjectIdForLink(piece.linkId + 1), id);
        std::vector<GeoPointF> points;
        ASSERT_TRUE(adapter.GetObjectGeometry(id, points));
        std::vector<GeoPointF> whole;
        for (const auto& [lon, lat] : object.points) {
            whole.push_back(GeoPointF{static_cast<float>(lon), static_cast<float>(lat)});
        }
        ExpectSamePoints(points, whole);
        std::uint32_t objectClass = 0;
        ASSERT_TRUE(adapter.GetObjectClass(id, objectClass));
        EXPECT_EQ(objectClass, object.type);
    }
    // Main Street's two pieces name the one object.
    EXPECT_NE(PieceOf(t, "Main Street", 0).linkId, PieceOf(t, "Main Street", 1).linkId);
    EXPECT_EQ(PieceOf(t, "Main Street", 0).objectId, PieceOf(t, "Main Street", 1).objectId);

    // Links and objects the data do not hold.
    EXPECT_EQ(adapter.MapObjectIdForLink(0), -1);
    EXPECT_EQ(adapter.MapObjectIdForLink(1000), -1);
    std::vector<GeoPointF> points{GeoPointF{1, 1}};
    EXPECT_FALSE(adapter.GetObjectGeometry(-1, points));
    std::uint32_t objectClass = 0;
    EXPECT_FALSE(adapter.GetObjectClass(0x7FFFFF00, objectClass));
}

TEST(MapDatasetRouteAccessTest, WithoutItsGraphAPlainLinkIdIsTheObjectId) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    const MapLinkAdapterPtr adapter = t.adapter;
    // The graph goes: the adapter it served no longer reads its index.
    t.graph = RoutingGraphPtr();
    EXPECT_EQ(adapter->MapObjectIdForLink(PieceOf(t, "Mill Lane").linkId + 1),
              static_cast<std::int32_t>(PieceOf(t, "Mill Lane").linkId));
    EXPECT_EQ(adapter->MapObjectIdForLink(0xFFFFFFFFu), -1);
}

TEST(MapDatasetRouteAccessTest, LinksHaveTheShapeOfTheirPieceAndTheAttributesOfTheirObject) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    MapDatasetRouteAccess access(t.dataset);
    access.SetGraph(t.graph);

    for (const TownRouteNetwork::Piece& piece : t.net.pieces) {
        const FixtureObject& object = t.map.Town().objects[piece.object];
        SCOPED_TRACE(object.name);
        for (std::uint32_t link : {piece.linkId, piece.linkId + 1}) {
            std::vector<GeoPointF> shape;
            ASSERT_TRUE(access.GetShapePoints(link, shape));
            ExpectSamePoints(shape, piece.points);
            std::uint32_t word = 0;
            ASSERT_TRUE(access.GetAttributeWord(link, word));
            const IMapObjectPtr stored =
                t.dataset->GetMapObject(static_cast<std::uint32_t>(t.Id(object.name)));
            ASSERT_TRUE(stored);
            EXPECT_EQ(word, stored->GetAttributeWord());
        }
    }
    // Main Street as an object: its whole shape; the first piece ends where Mill Lane leaves.
    std::vector<GeoPointF> whole;
    ASSERT_TRUE(access.GetShapePoints(static_cast<std::uint32_t>(t.Id("Main Street")), whole));
    EXPECT_EQ(whole.size(), 3u);
    std::vector<GeoPointF> first;
    ASSERT_TRUE(access.GetShapePoints(PieceOf(t, "Main Street", 0).linkId, first));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first.back().x, 13.41f, 2e-6);

    // The roads of a square: the network links of the road objects in it, not the objects.
    GeoRectF square{0, 0, 0, 0};
    GeoRectAroundPoint(square, GeoPointF{13.41f, 52.50f}, 50);
    std::vector<std::uint32_t> roads;
    access.GetRoadsInRect(square, roads);
    const std::set<std::uint32_t> found(roads.begin(), roads.end());
    const std::set<std::uint32_t> expected{PieceOf(t, "Main Street", 0).linkId,
                                           PieceOf(t, "Main Street", 1).linkId,
                                           PieceOf(t, "Mill Lane").linkId};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(roads.size(), expected.size()) << "each link once";

    // Without the graph the access speaks map objects.
    access.SetGraph(RoutingGraphPtr());
    roads.clear();
    access.GetRoadsInRect(square, roads);
    EXPECT_EQ(std::set<std::uint32_t>(roads.begin(), roads.end()),
              (std::set<std::uint32_t>{static_cast<std::uint32_t>(t.Id("Main Street")),
                                       static_cast<std::uint32_t>(t.Id("Mill Lane"))}));
    std::vector<GeoPointF> shape;
    EXPECT_FALSE(access.GetShapePoints(0x7FFFFF00, shape));
    EXPECT_TRUE(shape.empty());
    GeoRectF bounds{0, 0, 0, 0};
    ASSERT_TRUE(access.GetMapBounds(bounds));
    EXPECT_LE(bounds.x0, 13.40f);
    EXPECT_GE(bounds.x1, 13.49f);
}

TEST(MapDatasetRouteAccessTest, RoutesOnTheTownMapCarryTheShapesOfTheirPieces) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    const RouteMapAccessPtr access(new MapDatasetRouteAccess(t.dataset));
    const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(t.dataset));
    RoutingEngine engine(RoutingEngine::Retrieval(), access, adapter);
    ASSERT_TRUE(engine.OpenRouteData(L"\\Maps\\Town\\Route.rd"));
    RoutingGraphPtr graph;
    engine.GetRoutingGraph(graph);
    static_cast<MapDatasetRouteAccess*>(access.get())->SetGraph(graph);

    // From the west end of Main Street to the end of Harbour Road.
    std::list<RoutePointPtr> points;
    for (const GeoPointF& p : {GeoPointF{13.40f, 52.50f}, GeoPointF{13.49f, 52.52f}}) {
        RoutePointCandidate c;
        c.placedPoint = c.referencePoint = p;
        points.push_back(RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {c})));
    }
    RouteResult result(-1);
    engine.CalculateRoute(result, points, nullptr, nullptr, 0);
    ASSERT_EQ(result.code, RoutingEngine::kCalculated);
    ASSERT_TRUE(result.route);
    std::vector<std::uint32_t> links;
    double shapeLength = 0;
    for (RoutePtr walk = result.route->NewFromStart(); walk->IsValid(); walk->Next()) {
        const RouteElement& e = *walk->GetCurrent();
        SCOPED_TRACE(e.linkId);
        links.push_back(e.linkId);
        ASSERT_GE(e.shape.size(), 2u);
        // Each shape starts where its element starts and runs on to where the next begins.
        EXPECT_LT(FlatDistance(e.shape.front(), e.startPoint.x, e.startPoint.y), 1.0);
        for (std::size_t i = 1; i < e.shape.size(); ++i) {
            shapeLength += FlatDistance(e.shape[i - 1], e.shape[i].x, e.shape[i].y);
        }
    }
    const std::vector<std::uint32_t> expected{
        PieceOf(t, "Main Street", 0).linkId, PieceOf(t, "Main Street", 1).linkId,
        PieceOf(t, "Station Road").linkId, PieceOf(t, "Harbour Road").linkId};
    EXPECT_EQ(links, expected);
    // Shapes of whole objects would count Main Street twice.
    EXPECT_NEAR(shapeLength, result.length, 0.01 * result.length);
}

TEST(MapDatasetRouteAccessTest, ARouteThroughAViaPointAtADeadEndDrivesToItAndBack) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    const RouteMapAccessPtr access(new MapDatasetRouteAccess(t.dataset));
    const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(t.dataset));
    RoutingEngine engine(RoutingEngine::Retrieval(), access, adapter);
    ASSERT_TRUE(engine.OpenRouteData(L"\\Maps\\Town\\Route.rd"));
    RoutingGraphPtr graph;
    engine.GetRoutingGraph(graph);
    static_cast<MapDatasetRouteAccess*>(access.get())->SetGraph(graph);
    auto at = [](float x, float y) {
        RoutePointCandidate c;
        c.placedPoint = c.referencePoint = GeoPointF{x, y};
        return RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {c}));
    };
    // West of Main Street, the dead end of Harbour Road, back to the end of Main Street.
    const RoutePointPtr start = at(13.40f, 52.50f), via = at(13.49f, 52.52f),
                        target = at(13.42f, 52.505f);
    RouteResult out(-1), there(-1), back(-1);
    engine.CalculateLeg(there, start, via, nullptr);
    engine.CalculateLeg(back, via, target, nullptr);
    engine.CalculateRoute(out, {start, via, target}, nullptr, nullptr, 0);
    ASSERT_EQ(there.code, RoutingEngine::kCalculated);
    ASSERT_EQ(back.code, RoutingEngine::kCalculated);
    ASSERT_EQ(out.code, RoutingEngine::kCalculated);

    const std::uint32_t harbour = PieceOf(t, "Harbour Road").linkId;
    std::vector<std::uint32_t> links;
    std::int32_t length = 0, time = 0;
    bool reachesVia = false;
    for (RoutePtr walk = out.route->NewFromStart(); walk->IsValid(); walk->Next()) {
        const RouteElement& e = *walk->GetCurrent();
        links.push_back(e.linkId);
        length += e.length;
        time += e.travelTime;
        reachesVia = reachesVia || FlatDistance(e.startPoint, 13.49f, 52.52f) < 1.0;
    }
    EXPECT_EQ(std::count(links.begin(), links.end(), harbour), 1) << "up Harbour Road";
    EXPECT_EQ(std::count(links.begin(), links.end(), harbour + 1), 1) << "and down again";
    EXPECT_TRUE(reachesVia) << "the way back starts at the via point";
    EXPECT_EQ(out.length, there.length + back.length);
    EXPECT_EQ(out.travelTime, there.travelTime + back.travelTime);
    EXPECT_EQ(length, out.length) << "the elements hold the route's length";
    EXPECT_NEAR(time, out.travelTime, 2) << "and its time";
}

TEST(MapDatasetRouteAccessTest, PointsOnMapObjectsLieOnTheLinkOfTheirPiece) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    const RouteMapAccessPtr access(new MapDatasetRouteAccess(t.dataset));
    const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(t.dataset));
    RoutingEngine engine(RoutingEngine::Retrieval(), access, adapter);
    ASSERT_TRUE(engine.OpenRouteData(L"\\Maps\\Town\\Route.rd"));
    RoutingGraphPtr graph;
    engine.GetRoutingGraph(graph);
    static_cast<MapDatasetRouteAccess*>(access.get())->SetGraph(graph);

    const std::uint32_t main = static_cast<std::uint32_t>(t.Id("Main Street"));
    const std::uint32_t eastHalf = PieceOf(t, "Main Street", 1).linkId;
    // A point on Main Street's object, east of Mill Lane, from an address or a search.
    const GeoPointF east{13.415f, 52.5025f};
    RoutePointPtr start;
    engine.CreateRoutePointAt(start, &east, &main);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetObjectId(), eastHalf);
    // A matched GPS position on Main Street's object.
    GPSPosition position;
    position.fix.longitude = east.x;
    position.fix.latitude = east.y;
    position.elementId = static_cast<std::int32_t>(main);
    position.matchedA = east;
    position.matchedB = GeoPointF{13.41f, 52.50f};
    position.matchedC = GeoPointF{13.42f, 52.505f};
    const RoutePointPtr gps = RoutePointFactory(access).FromGpsPosition(position);
    ASSERT_TRUE(gps);
    EXPECT_EQ(gps->GetObjectId(), eastHalf);
    // A whole object as the target: Harbour Road, one link.
    const std::uint32_t harbour = static_cast<std::uint32_t>(t.Id("Harbour Road"));
    RoutePointPtr target;
    engine.CreateRoutePointOnObject(target, &harbour);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetObjectId(), PieceOf(t, "Harbour Road").linkId);

    // The search finds the crossings of such points: the route runs on from the east half.
    RouteResult result(-1);
    engine.CalculateRoute(result, {start, target}, nullptr, nullptr, 0);
    ASSERT_EQ(result.code, RoutingEngine::kCalculated);
    RoutePtr walk = result.route->NewFromStart();
    ASSERT_TRUE(walk->IsValid());
    EXPECT_EQ(walk->GetCurrent()->linkId, eastHalf);
}

TEST(MapDatasetRouteAccessTest, ASpeedOverrideOnAMapObjectCoversEachOfItsLinks) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    const RouteMapAccessPtr access(new MapDatasetRouteAccess(t.dataset));
    const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(t.dataset));
    RoutingEngine engine(RoutingEngine::Retrieval(), access, adapter);
    ASSERT_TRUE(engine.OpenRouteData(L"\\Maps\\Town\\Route.rd"));
    RoutingGraphPtr graph;
    engine.GetRoutingGraph(graph);
    static_cast<MapDatasetRouteAccess*>(access.get())->SetGraph(graph);

    // A traffic message closes Main Street, named by its map object as the whole road.
    Item16 item;
    item.word0 = static_cast<std::uint32_t>(t.Id("Main Street")) | (Item16::kKindWholeLink << 30);
    ASSERT_TRUE(engine.SetSpeedLimitOnLinks({item}, 0));
    ASSERT_EQ(engine.SpeedOverrides().size(), 1u);
    std::vector<std::uint32_t> covered;
    for (const LinkRef& ref : engine.SpeedOverrides().front().links) {
        covered.push_back(ref.objectId);
    }
    EXPECT_EQ(covered, (std::vector<std::uint32_t>{PieceOf(t, "Main Street", 0).linkId,
                                                   PieceOf(t, "Main Street", 1).linkId}));
    // Both pieces carry the closing speed in the graph.
    for (const GeoPointF& p : {GeoPointF{13.40f, 52.50f}, GeoPointF{13.42f, 52.505f}}) {
        GraphPosition position;
        position.queryPoint = p;
        position.searchRadius = 5.0f;
        ASSERT_TRUE(graph->ResolveCrossing(position));
        const CrossingPtr crossing = graph->OpenCrossing(position.crossing);
        ASSERT_TRUE(crossing);
        bool closed = false;
        for (LinkIteratorPtr it = graph->OpenAllLinks(*crossing, 0, 0); it && it->IsValid();
             it->Next()) {
            if (t.adapter->MapObjectIdForLink(it->GetLinkId()) == t.Id("Main Street")) {
                const SpeedByte* speed = graph->GetLinkSpeedEntry(*it, 0);
                closed = speed != nullptr && (speed->value & 0x7F) == 0;
            }
        }
        EXPECT_TRUE(closed) << p.x;
    }
}

TEST(MapDatasetRouteAccessTest, LinkAttributesOfAMapObjectComeFromItsLinkInTheGraph) {
    // A road whose map word sets bits that its link in the graph does not: bits 0 and 28.
    FixtureTown town = Town();
    FixtureObject dock;
    dock.kind = FixtureObject::Kind::Road;
    dock.name = "Dock Street";
    dock.type = 1004;
    dock.attributes = 0x10000001u;
    dock.points = {{13.4900, 52.5200}, {13.4950, 52.5200}, {13.5000, 52.5210}};
    town.objects.push_back(dock);
    TownMapGraph t(town);
    ASSERT_TRUE(t.opened);
    const RouteMapAccessPtr access(new MapDatasetRouteAccess(t.dataset));
    const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(t.dataset));
    RoutingEngine engine(RoutingEngine::Retrieval(), access, adapter);
    ASSERT_TRUE(engine.OpenRouteData(L"\\Maps\\Town\\Route.rd"));
    RoutingGraphPtr graph;
    engine.GetRoutingGraph(graph);
    static_cast<MapDatasetRouteAccess*>(access.get())->SetGraph(graph);

    constexpr std::uint32_t kGraphBits = 0x1Fu | 0x1C0u | 0x30000000u;
    int differing = 0;
    for (const TownRouteNetwork::Piece& piece : t.net.pieces) {
        const std::string& name = t.map.Town().objects[piece.object].name;
        SCOPED_TRACE(name);
        const auto object = static_cast<std::uint32_t>(t.Id(name));
        std::uint32_t mapWord = 0;
        ASSERT_TRUE(access->GetAttributeWord(object, mapWord));
        std::vector<GeoPointF> shape;
        ASSERT_TRUE(access->GetShapePoints(object, shape));
        // The link of the object's first piece, as the graph stores it.
        JunctionLink link;
        ASSERT_TRUE(
            graph->GetLinkAttributes(access->RoadAt(object, shape.front()), shape.front(), link));
        std::uint32_t out = 0;
        engine.GetLinkAttributes(out, object);
        EXPECT_EQ(out, (mapWord & ~kGraphBits) | (link.attributes & kGraphBits));
        differing += out != mapWord ? 1 : 0;
    }
    EXPECT_GT(differing, 0) << "the graph's bits show in some road";
    std::uint32_t out = 0;
    engine.GetLinkAttributes(out, static_cast<std::uint32_t>(t.Id("Dock Street")));
    EXPECT_EQ(out & 0x10000001u, 0u);
}
