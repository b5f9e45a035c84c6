#include "routing/AreaRecordIterator.h"
#include "routing/CrossingCursor.h"

#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeLinkAdapter.h"
#include "tests/support/routing/RouteTestFiles.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <string>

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
