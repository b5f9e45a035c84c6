// The road objects of the fixture map as the matcher reads them from the map dataset.
#include "positioning/MapDatasetRoads.h"

#include "mapdata/cache/BlockCache.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class MapDatasetRoadsTest : public ::testing::Test {
protected:
    MapDatasetRoadsTest() : map(Town()) {
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(dataset, cache);
    }
    static FixtureTown Town() {
        FixtureTown town;
        std::string error;
        EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        return town;
    }
    bool Open() {
        const std::wstring path = L"\\Maps\\Bramwick\\" + map.LevelFileName();
        return dataset->Open(path.c_str(), 0);
    }
    std::set<std::int32_t> Query(MapDatasetRoads& roads, GeoRectF square) {
        std::vector<RoadObject> out;
        roads.QueryRoads(square, out);
        std::set<std::int32_t> ids;
        for (const RoadObject& r : out) {
            ids.insert(r.id);
        }
        return ids;
    }
    std::int32_t Id(const char* name) { return static_cast<std::int32_t>(map.IdOf(name)); }

    TempDeviceRoot root;
    FixtureMapWriter map;
    MapDatasetPtr dataset;
};

} // namespace

TEST_F(MapDatasetRoadsTest, SquaresFindTheRoadsWhoseBoundsTheyMeet) {
    ASSERT_TRUE(Open());
    MapDatasetRoads roads(*dataset);
    struct Case {
        const char* name;
        GeoRectF square;
        std::vector<const char*> expected;
    } cases[] = {
        // Around the Mill Lane junction: Main Street and Mill Lane; the park area, the town
        // hall and the railway nearby are no roads.
        {"junction",
         GeoRectF{13.4090f, 52.4990f, 13.4110f, 52.5010f},
         {"Main Street", "Mill Lane"}},
        // Church Walk has type 1006: a road type as well.
        {"church", GeoRectF{13.4060f, 52.5095f, 13.4070f, 52.5105f}, {"Church Walk"}},
        {"far away", GeoRectF{13.0f, 52.0f, 13.01f, 52.01f}, {}},
        {"station", GeoRectF{13.4390f, 52.5040f, 13.4410f, 52.5060f}, {"Station Road"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::int32_t> expected;
        for (const char* name : c.expected) {
            expected.insert(Id(name));
        }
        EXPECT_EQ(Query(roads, c.square), expected);
    }
}

TEST_F(MapDatasetRoadsTest, ARoadByItsIdCarriesPointsAttributesAndLength) {
    ASSERT_TRUE(Open());
    MapDatasetRoads roads(*dataset);
    RoadObject main;
    ASSERT_TRUE(roads.GetRoad(Id("Main Street"), main));
    ASSERT_EQ(main.points.size(), 3u);
    EXPECT_NEAR(main.points[0].x, 13.40f, 1e-5);
    EXPECT_NEAR(main.points[0].y, 52.50f, 1e-5);
    EXPECT_NEAR(main.points[2].x, 13.42f, 1e-5);
    EXPECT_NEAR(main.points[2].y, 52.505f, 1e-5);
    EXPECT_EQ(main.attributes & 0x4000u, 0x4000u);
    // 0.01 degrees of longitude at 52.5 degrees north, then the diagonal to Station Road.
    EXPECT_NEAR(main.length, 677.0f + 894.0f, 20.0f);

    RoadObject none;
    EXPECT_FALSE(roads.GetRoad(-1, none));
    EXPECT_FALSE(roads.GetRoad(Id("Town Hall"), none)); // a point of interest
    EXPECT_FALSE(roads.GetRoad(Id("Town Park"), none));
    EXPECT_FALSE(roads.GetRoad(1000000, none));
}

TEST_F(MapDatasetRoadsTest, AClosedDatasetHasNoRoads) {
    MapDatasetRoads roads(*dataset);
    std::vector<RoadObject> out;
    roads.QueryRoads(GeoRectF{13.3f, 52.4f, 13.6f, 52.6f}, out);
    EXPECT_TRUE(out.empty());
    RoadObject main;
    EXPECT_FALSE(roads.GetRoad(Id("Main Street"), main));
}
