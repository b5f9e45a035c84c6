// Routes and links on the fixture town's real map: the link adapter and the route map access
// over the open map dataset, joined to the town's route data through its segment-to-object
// index.
#include "routing/MapDatasetRouteAccess.h"

#include "framework/geo/GeoMath.h"
#include "routing/MapDatasetLinkAdapter.h"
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
    MapDatasetRouteAccess access(*t.dataset);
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
    const RouteMapAccessPtr access(new MapDatasetRouteAccess(*t.dataset));
    const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(*t.dataset));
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
