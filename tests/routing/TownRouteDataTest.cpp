#include "routing/AreaRecordIterator.h"
#include "routing/CrossingCursor.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "routing/RoutingGraph.h"

#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeLinkAdapter.h"
#include "tests/support/routing/RouteTestFiles.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

FixtureTown Town() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    return town;
}

} // namespace

TEST(TownRouteDataTest, TheTownsRoadsFormItsNetwork) {
    const FixtureTown town = Town();
    ASSERT_EQ(town.routingPageSize, 512);
    const TownRouteNetwork net = BuildTownRouteNetwork(town);
    // Ends of the roads and the points where Mill Lane leaves Main Street: seven crossings;
    // Main Street is cut in two there, the other roads stay whole.
    EXPECT_EQ(net.network.Crossings().size(), 7u);
    ASSERT_EQ(net.pieces.size(), 6u);
    const FixtureObject* main = town.FindObject("Main Street");
    ASSERT_NE(main, nullptr);
    int mainPieces = 0;
    for (const auto& piece : net.pieces) {
        mainPieces += &town.objects[piece.object] == main ? 1 : 0;
    }
    EXPECT_EQ(mainPieces, 2);
    for (const RouteCrossingPlan& c : net.network.Crossings()) {
        if (c.lon == 13.41f && c.lat == 52.50f) {
            EXPECT_EQ(c.links.size(), 3u) << "Main Street twice and Mill Lane";
        }
    }
}

TEST(TownRouteDataTest, WrittenNetworkReadsBackWithPositionsFromSepAndGeometry) {
    const FixtureTown town = Town();
    TempDeviceRoot root;
    const RouteDataWriter::Section section = WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
    EXPECT_TRUE(root.HostFileExists(L"\\Maps\\Bramwick\\Route.rd"));
    const TownRouteNetwork net = BuildTownRouteNetwork(town);
    RoutePageFileParameters p;
    p.pageFilePath = L"\\Maps\\Bramwick\\Net0.dat";
    p.indexFilePath = L"\\Maps\\Bramwick\\Net0.idx";
    p.crossings = section.files.crossings;
    p.endPosition = section.files.end;
    p.bounds = section.files.bounds;
    p.pageSize = 512;
    MapLinkAdapterPtr adapter(new FakeLinkAdapter);
    for (const auto& piece : net.pieces) {
        static_cast<FakeLinkAdapter*>(adapter.get())
            ->AddRoad(piece.linkId, static_cast<std::int32_t>(piece.linkId), piece.points);
    }
    for (bool separated : {true, false}) {
        SCOPED_TRACE(separated);
        p.separated = separated;
        auto file = OpenRoutePageFile(PageFileKind::Paged, p, adapter);
        ASSERT_TRUE(file);
        CrossingCursor cursor(*file, RecordPos{0, 0});
        size_t count = 0;
        for (const RecordRef* r = &cursor.Record(); *r; r = &cursor.Next(), ++count) {
            const GeoPointF at = CrossingPosition(*file, *r, cursor.Position());
            bool known = false;
            for (const RouteCrossingPlan& c : net.network.Crossings()) {
                known = known || (c.lon == at.x && c.lat == at.y);
            }
            EXPECT_TRUE(known) << at.x << " " << at.y;
        }
        EXPECT_EQ(count, 7u);
        // The crossing of Main Street and Mill Lane, found by place.
        GeoPointF point{13.4101f, 52.5001f};
        const RecordPos found =
            FindNearestRecord(*file, point, 100, AreaRecordIterator::kGeometric);
        ASSERT_FALSE(found.IsNone());
        EXPECT_EQ(point.x, 13.41f);
        EXPECT_EQ(point.y, 52.50f);
        EXPECT_EQ(RoutePageFile::LinkCount(file->GetRecord(found)), 3u);
    }
}

TEST(TownRouteDataTest, LoadedNetworkJoinsLinksAndMapObjects) {
    const FixtureTown town = Town();
    const FixtureMapWriter map(town);
    TempDeviceRoot root;
    WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
    const std::uint32_t budget = RouteCacheBudget();
    SetRouteCacheBudget(2048);
    RoutingGraph graph;
    const bool loaded = LoadRouteData(graph, L"\\Maps\\Bramwick\\Route.rd");
    SetRouteCacheBudget(budget);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(graph.HasSegmentToObjectIndex());

    // Every piece names the map object it was cut from, both ways.
    const TownRouteNetwork net = BuildTownRouteNetwork(town);
    for (const TownRouteNetwork::Piece& piece : net.pieces) {
        const std::string& name = town.objects[piece.object].name;
        SCOPED_TRACE(name);
        EXPECT_EQ(piece.objectId, map.IdOf(name));
        EXPECT_EQ(graph.GetLinkObject(piece.linkId), static_cast<std::int32_t>(piece.objectId));
        EXPECT_EQ(graph.GetLinkObject(piece.linkId + 1), static_cast<std::int32_t>(piece.objectId));
        std::vector<std::uint32_t> links;
        graph.GetObjectLinks(links, piece.objectId);
        EXPECT_NE(std::find(links.begin(), links.end(), piece.linkId), links.end());
        EXPECT_NE(std::find(links.begin(), links.end(), piece.linkId + 1), links.end());
    }
    // Main Street's two pieces, in link order, each with the road the other way.
    std::vector<std::uint32_t> main;
    graph.GetObjectLinks(main, map.IdOf("Main Street"));
    std::vector<std::uint32_t> expected;
    for (const TownRouteNetwork::Piece& piece : net.pieces) {
        if (town.objects[piece.object].name == "Main Street") {
            expected.push_back(piece.linkId);
            expected.push_back(piece.linkId + 1);
        }
    }
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(main, expected);

    // Links and objects the index does not hold.
    std::vector<std::uint32_t> none;
    graph.GetObjectLinks(none, 0x7FFFFFF0u);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(graph.GetLinkObject(0), -1);
    EXPECT_EQ(graph.GetLinkObject(2 * static_cast<std::uint32_t>(net.pieces.size()) + 2), -1);
}
