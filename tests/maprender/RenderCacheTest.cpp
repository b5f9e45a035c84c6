#include "maprender/RenderCache.h"
#include "maprender/TypedObjectCursor.h"

#include "framework/core/ModuleIds.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/mapset/MapLevelList.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/mapdata/RidlWriter.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Type codes of the level and their type bytes.
constexpr std::uint16_t Road = 1001, Unstyled = 1500, Park = 3001, Poi = 7001;
constexpr std::uint8_t RoadByte = 2, ParkByte = 1, PoiByte = 3;

struct Placed {
    std::uint16_t code;
    std::uint8_t type;
    std::vector<GeoPoint> points;
    char letter;
};

// In cursor order. Coordinates are micro-degrees, multiples of 10.
const std::vector<Placed> kObjects = {
    {Road, RoadByte, {{1000, 1000}, {5000, 1000}}, 'l'},                             // 0
    {Park, ParkByte, {{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 2000}}, 'y'}, // 1
    {Poi, PoiByte, {{3000, 3000}}, 't'},                                             // 2
    {Road, RoadByte, {{6000, 6000}, {9000, 6000}}, 'l'},                             // 3
    {Unstyled, RoadByte, {{1000, 2000}, {3000, 2000}}, 'l'},                         // 4
    {Road, RoadByte, {{2500, 2500}, {2500, 2500}}, 'l'},                             // 5: one point
    {Poi, PoiByte, {{9990, 9990}}, 't'},                                             // 6
    {Road, RoadByte, {{20000, 20000}, {21000, 20000}}, 'l'},                         // 7: far away
};

mpl_writer::File LevelStyle() {
    mpl_writer::File f;
    mpl_writer::Line road;
    road.common.code = Road;
    road.common.maxScale = 50.0f;
    road.common.detailScale = 10.0f;
    f.lines = {road};
    mpl_writer::Symbol poi;
    poi.common.code = Poi;
    poi.common.maxScale = 20.0f;
    f.symbols = {poi};
    mpl_writer::Area park;
    park.common.code = Park;
    park.common.maxScale = 80.0f;
    f.areas = {park};
    return f;
}

class RenderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        RidlWriter w;
        w.SetContentKind(0);
        for (const Placed& p : kObjects) {
            RidlWriter::Object o = p.letter == 't'
                                       ? RidlWriter::Point(p.code, p.points[0])
                                       : RidlWriter::Line(p.code, p.points, 0xFFFFFFFF, p.letter);
            o.entry.subType = p.type;
            ids.push_back(w.AddObject(o));
        }
        // The fixture town's folder gives the level its companion files; its overview
        // level, which has no database, is replaced by these objects.
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter(town).WriteFolder(root, L"\\Town");
        w.WriteTo(root, L"\\Town\\Level1");
        style_test::WriteStyleFile(root, L"\\Town\\Day.mpl", mpl_writer::WriteFile(LevelStyle()));
        CreateBlockCache(cache, 256);
        levels = std::make_unique<MapLevelList>(cache, &DrawStyleSetFactory::Instance());
        ASSERT_TRUE(levels->AddLevel(L"\\Town\\Level1.rid", L"\\Town\\Day.mpl", 1000.0f,
                                     L"\\Town\\Day.mpl", 20, 4))
            << style_test::LastErrorCode() << " module "
            << (GetThreadErrorInfo() ? GetThreadErrorInfo()->GetModuleId() : 0);
        MapDrawer::StyleSetPtr styles = levels->GetStyleSet(1.0f);
        ASSERT_FALSE(styles.IsEmpty());
        table = static_cast<DrawStyleSet*>(styles.get())->GetScaleTable();
        style = styles;
        cache_.SetLevels(levels.get());
    }
    void TearDown() override { cache_.Clear(); }

    RenderFilter Filter(float scale, GeoRect visible = {0, 0, 10000, 10000}) {
        return RenderFilter{scale, &table, &projection, visible};
    }
    // The walk of the front buffer: the ids in the order the drawing gets them.
    std::vector<std::uint32_t> Walk() {
        std::vector<std::uint32_t> out;
        for (int groups = 0; groups < 10; ++groups) {
            while (cache_.HasCurrent()) {
                IMapObjectPtr o = cache_.Current();
                out.push_back(o.IsEmpty() ? 0xFFFFFFFF : o->GetId());
                cache_.Next();
            }
            cache_.NextGroup();
        }
        return out;
    }

    TempDeviceRoot root;
    BlockCachePtr cache;
    std::unique_ptr<MapLevelList> levels;
    MapDrawer::StyleSetPtr style;
    ScaleTable table;
    FlatTestProjection projection{100, 100};
    std::vector<std::uint32_t> ids;
    RenderCache cache_;
};

RUVATO_THREADED_SUITE(RenderCacheTest);

TEST_F(RenderCacheTest, FillGroupsByTypeByteAndCommitMakesThemTheFront) {
    cache_.Fill(Filter(10.0f), 10.0f);
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 0u) << "nothing committed yet";
    cache_.Commit();
    // Object 7 lies outside the view; every other object is grouped, acceptable or not.
    struct Case {
        std::uint8_t type;
        std::uint32_t count;
    } cases[] = {{ParkByte, 1}, {RoadByte, 4}, {PoiByte, 2}, {0, 0}, {9, 0}};
    std::uint32_t sum = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(cache_.CountOfType(c.type), c.count) << int(c.type);
        sum += c.count;
    }
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), sum);
    EXPECT_EQ(sum, 7u);
}

TEST_F(RenderCacheTest, WalkGoesByAscendingTypeByteAndCursorOrderOverAcceptableObjects) {
    struct Case {
        const char* what;
        float scale;
        std::vector<std::size_t> objects;
    };
    const Case cases[] = {
        // The unstyled road and the one-point road are never drawn.
        {"all limits above the scale", 10.0f, {1, 0, 3, 2, 6}},
        // A limit equal to the scale is not above it: the points drop out at 20.
        {"points at their limit", 20.0f, {1, 0, 3}},
        {"only the park", 60.0f, {1}},
        {"nothing", 90.0f, {}},
    };
    for (const Case& c : cases) {
        cache_.Fill(Filter(c.scale), c.scale);
        cache_.Commit();
        std::vector<std::uint32_t> expected;
        for (std::size_t i : c.objects)
            expected.push_back(ids[i]);
        EXPECT_EQ(Walk(), expected) << c.what;
        EXPECT_FALSE(cache_.HasCurrent());
        EXPECT_TRUE(cache_.Current().IsEmpty());
    }
}

TEST_F(RenderCacheTest, ObjectsTouchingTheViewAreKept) {
    cache_.Fill(Filter(10.0f, {5000, 1000, 9990, 9990}), 10.0f);
    cache_.Commit();
    // Object 0 ends at x 5000, point 6 sits on the far corner.
    EXPECT_EQ(Walk(), (std::vector<std::uint32_t>{ids[0], ids[3], ids[6]}));
}

TEST_F(RenderCacheTest, QueryIsReusedWhileItCoversTheViewUntilACommit) {
    cache_.Fill(Filter(10.0f), 10.0f);
    cache_.Fill(Filter(10.0f), 10.0f);
    EXPECT_EQ(cache_.QueryCount(), 1u);
    cache_.Fill(Filter(10.0f, {1000, 1000, 5000, 5000}), 10.0f); // inside the last query
    EXPECT_EQ(cache_.QueryCount(), 1u);
    EXPECT_EQ(cache_.GetQueryRect(), (GeoRect{0, 0, 10000, 10000}));
    cache_.Fill(Filter(10.0f, {0, 0, 30000, 30000}), 10.0f); // larger
    EXPECT_EQ(cache_.QueryCount(), 2u);
    cache_.Commit();
    EXPECT_EQ(cache_.GetQueryRect(), (GeoRect{0, 0, 0, 0}));
    cache_.Fill(Filter(10.0f, {0, 0, 30000, 30000}), 10.0f);
    EXPECT_EQ(cache_.QueryCount(), 3u);
}

TEST_F(RenderCacheTest, FrontKeepsItsObjectsWhileALaterFillQueriesAnotherView) {
    cache_.Fill(Filter(10.0f), 10.0f);
    cache_.Commit();
    // The next frame looks elsewhere: a new cursor with other indexes.
    cache_.Fill(Filter(10.0f, {19000, 19000, 22000, 22000}), 10.0f);
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 7u);
    cache_.LockIteration();
    EXPECT_EQ(Walk(), (std::vector<std::uint32_t>{ids[1], ids[0], ids[3], ids[2], ids[6]}));
    cache_.UnlockIteration();
    cache_.Commit();
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 1u);
    EXPECT_EQ(Walk(), (std::vector<std::uint32_t>{ids[7]}));
}

TEST_F(RenderCacheTest, FillWithoutLevelsKeepsTheBuffersAndAClosedMapGivesNothing) {
    cache_.Fill(Filter(10.0f), 10.0f);
    cache_.Commit();
    cache_.SetLevels(nullptr);
    cache_.Fill(Filter(10.0f, {19000, 19000, 22000, 22000}), 10.0f);
    cache_.Commit();
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 7u);

    cache_.SetLevels(levels.get());
    levels->Reset(); // the level's dataset closes
    cache_.Fill(Filter(10.0f, {0, 0, 30000, 30000}), 10.0f);
    cache_.Commit();
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 0u);
    EXPECT_FALSE(cache_.HasCurrent());
}

TEST_F(RenderCacheTest, FillWaitsForAWalkOfAnotherThread) {
    cache_.Fill(Filter(10.0f), 10.0f);
    cache_.Commit();
    std::promise<void> locked, release;
    std::thread walker([&] {
        cache_.LockIteration();
        locked.set_value();
        release.get_future().wait();
        cache_.UnlockIteration();
    });
    locked.get_future().wait();
    auto fill = std::async(std::launch::async, [&] {
        cache_.Fill(Filter(10.0f, {0, 0, 30000, 30000}), 10.0f);
        cache_.Commit();
    });
    EXPECT_EQ(fill.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 7u);
    release.set_value();
    ASSERT_EQ(fill.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    walker.join();
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 8u);
}

TEST_F(RenderCacheTest, ClearGivesUpOnlyTheWalkLockOfItsOwnThread) {
    cache_.Fill(Filter(10.0f), 10.0f);
    cache_.Commit();
    cache_.LockIteration();
    cache_.Clear(); // this thread's walk lock goes with it
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 0u);
    auto fill = std::async(std::launch::async, [&] {
        cache_.SetLevels(levels.get());
        cache_.Fill(Filter(10.0f), 10.0f);
        cache_.Commit();
    });
    ASSERT_EQ(fill.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 7u);

    // Another thread's walk lock stays with it: a Clear from here waits for the walk.
    std::promise<void> locked, release;
    std::thread walker([&] {
        cache_.LockIteration();
        locked.set_value();
        release.get_future().wait();
        EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 7u) << "not cleared under the walk";
        cache_.UnlockIteration();
    });
    locked.get_future().wait();
    auto clear = std::async(std::launch::async, [&] { cache_.Clear(); });
    EXPECT_EQ(clear.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(clear.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    walker.join();
    EXPECT_EQ(cache_.CountOfType(RenderCache::AllTypes), 0u);
}

TEST_F(RenderCacheTest, TypedCursorWalksTheObjectsOfOneTypeByteInARectangle) {
    MapDatasetPtr dataset = levels->SelectLevelForScale(1.0f)->dataset;
    struct Case {
        GeoRect rect;
        std::uint8_t type;
        std::vector<std::size_t> objects;
    };
    const Case cases[] = {
        {{0, 0, 10000, 10000}, PoiByte, {2, 6}}, {{0, 0, 10000, 10000}, RoadByte, {0, 3, 4, 5}},
        {{0, 0, 9990, 9990}, PoiByte, {2, 6}}, // the corner point touches
        {{0, 0, 2999, 2999}, PoiByte, {}},       {{0, 0, 10000, 10000}, 7, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> walked;
        for (TypedObjectCursor cursor(*dataset, c.rect, c.type);
             cursor.HasMore() && !cursor.Current().IsEmpty(); ++cursor.index, cursor.FindNext())
            walked.push_back(cursor.Current()->GetId());
        std::vector<std::uint32_t> expected;
        for (std::size_t i : c.objects)
            expected.push_back(ids[i]);
        EXPECT_EQ(walked, expected) << int(c.type);
    }
}

} // namespace
