// The overmap engine over the fixture map with two overlay maps: merged queries with
// tagged ids, lookups by id after overlays were removed, the nearest object, the area
// operations of overlay objects, name searches, the overlay indices, and overlays added
// and removed while other threads query.
#include "mapdata/overmap/OvermapEngine.h"

#include "framework/core/ErrorInfo.h"
#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OvermapErrors.h"
#include "maprender/DrawStyleSetFactory.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/FixtureOverlays.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using fixture_overlays::Parse;

const GeoRectF kTown{13.38f, 52.49f, 13.52f, 52.54f};

class OvermapEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town_, error)) << error;
        base_ = std::make_unique<FixtureMapWriter>(town_);
        base_->WriteFolder(root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        basePath_ = L"\\Maps\\Bramwick\\" + base_->LevelFileName();
        cameras_ = std::make_unique<FixtureMapWriter>(Parse(fixture_overlays::kCameras));
        shops_ = std::make_unique<FixtureMapWriter>(Parse(fixture_overlays::kShops));
        fixture_overlays::WriteOverlay(root_, L"\\poi\\Cameras\\Cameras.ovm", *cameras_);
        fixture_overlays::WriteOverlay(root_, L"\\poi\\Shops\\Shops.ovm", *shops_);
        fixture_overlays::WriteOverlay(root_, L"\\poi\\Spare\\Spare.ovm", *shops_);
        fixture_overlays::WriteOverlay(root_, L"\\poi\\Fourth\\Fourth.ovm", *cameras_);
        fixture_overlays::WriteOverlay(root_, L"\\poi\\Fifth\\Fifth.ovm", *cameras_);
        BlockCachePtr cache;
        CreateBlockCache(cache, 2048);
        CreateOvermapEngine(engine_, cache, &DrawStyleSetFactory::Instance());
        ASSERT_FALSE(engine_.IsEmpty());
        ASSERT_TRUE(engine_->OpenMap(basePath_.c_str(), 0));
    }

    void AddBoth() {
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    }

    // The ids of a merged query over the base map's dataset, in order.
    std::vector<std::uint32_t> QueryIds(const GeoRectF& rect) {
        std::vector<std::uint32_t> ids;
        IMapObjectIteratorPtr it;
        engine_->GetRetrievalEngine(0.0f, nullptr)->QueryObjects(it, rect, 0, 0);
        for (bool valid = !it.IsEmpty() && it->IsValid(); valid; valid = it->Next()) {
            MapObjectPtr o;
            it->Current(o);
            ids.push_back(o->GetId());
        }
        return ids;
    }
    std::vector<std::uint32_t> CursorIds(const GeoRectF& rect) {
        std::vector<std::uint32_t> ids;
        IMapObjectCursorPtr c;
        engine_->GetRetrievalEngine(0.0f, nullptr)->QueryObjectCursor(c, rect, 0, 0);
        for (bool valid = !c.IsEmpty() && c->IsValid(); valid; valid = c->Next())
            ids.push_back(c->GetId());
        return ids;
    }
    std::wstring NameOf(std::uint32_t id) {
        MapObjectPtr o;
        engine_->GetRetrievalEngine(0.0f, nullptr)->CreateMapObject(o, id);
        return o.IsEmpty() ? L"<none>" : std::wstring(o->GetName());
    }

    TempDeviceRoot root_;
    FixtureTown town_;
    std::unique_ptr<FixtureMapWriter> base_, cameras_, shops_;
    std::wstring basePath_;
    OvermapEnginePtr engine_;
};

RUVATO_THREADED_SUITE(OvermapEngineTest);

TEST_F(OvermapEngineTest, MergedQueriesYieldBaseThenOverlayIdsTaggedWithTheirIndex) {
    AddBoth();
    EXPECT_EQ(engine_->OverlayIndices(), (std::vector<std::uint32_t>{0, 1}));
    const std::vector<std::uint32_t> ids = QueryIds(kTown);
    const std::vector<std::uint32_t> cursorIds = CursorIds(kTown);
    EXPECT_EQ(ids, cursorIds);
    std::size_t firstOverlay = 0;
    while (firstOverlay < ids.size() && !OverlayIds::IsOverlayId(ids[firstOverlay]))
        ++firstOverlay;
    std::set<std::uint32_t> baseIds(ids.begin(), ids.begin() + static_cast<long>(firstOverlay));
    std::set<std::uint32_t> expectedBase;
    for (std::size_t i = 0; i < town_.objects.size(); ++i) {
        if (base_->IdOf(i, 0) != FixtureMapWriter::kNoId)
            expectedBase.insert(base_->IdOf(i, 0));
    }
    EXPECT_EQ(baseIds, expectedBase);
    const std::vector<std::uint32_t> overlayIds(ids.begin() + static_cast<long>(firstOverlay),
                                                ids.end());
    const std::vector<std::uint32_t> expectedOverlay = {
        OverlayIds::Tag(cameras_->IdOf("Mainz Camera"), 0),
        OverlayIds::Tag(cameras_->IdOf("Mill Camera"), 0),
        OverlayIds::Tag(cameras_->IdOf("Strase Kiosk"), 0),
        OverlayIds::Tag(shops_->IdOf("Main Bakery"), 1),
        OverlayIds::Tag(shops_->IdOf("Station Florist"), 1)};
    EXPECT_EQ(std::set<std::uint32_t>(overlayIds.begin(), overlayIds.end()),
              std::set<std::uint32_t>(expectedOverlay.begin(), expectedOverlay.end()));
    // Each id resolves through the lookup by id to its own object.
    EXPECT_EQ(NameOf(expectedOverlay[0]), L"Mainz Camera");
    EXPECT_EQ(NameOf(expectedOverlay[3]), L"Main Bakery");
    EXPECT_EQ(NameOf(base_->IdOf("Main Street")), L"Main Street");
}

TEST_F(OvermapEngineTest, IdsResolveToTheRightOverlayAfterAMiddleOverlayIsRemoved) {
    AddBoth();
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Spare\\Spare.ovm"));
    ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\POI\\shops\\shops.ovm"));
    EXPECT_EQ(engine_->OverlayIndices(), (std::vector<std::uint32_t>{0, 2}));
    // The spare overlay (a copy of the shops) keeps its index 2 in merged ids.
    const std::vector<std::uint32_t> ids = CursorIds(kTown);
    const std::uint32_t bakery = OverlayIds::Tag(shops_->IdOf("Main Bakery"), 2);
    EXPECT_NE(std::find(ids.begin(), ids.end(), bakery), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), OverlayIds::Tag(shops_->IdOf("Main Bakery"), 1)),
              ids.end());
    EXPECT_EQ(NameOf(bakery), L"Main Bakery");
    // Ids of the removed overlay and of index 15 give no object.
    EXPECT_EQ(NameOf(OverlayIds::Tag(shops_->IdOf("Main Bakery"), 1)), L"<none>");
    EXPECT_EQ(NameOf(0xFFFFFFFEu), L"<none>");
    // A new overlay takes the freed index 1 and is appended at the end.
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    EXPECT_EQ(engine_->OverlayIndices(), (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(NameOf(OverlayIds::Tag(shops_->IdOf("Station Florist"), 1)), L"Station Florist");
}

TEST_F(OvermapEngineTest, AddingAndRemovingReportsAndReusesIndices) {
    AddBoth();
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Spare\\Spare.ovm"));
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Fourth\\Fourth.ovm"));
    EXPECT_EQ(engine_->OverlayIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(engine_->AddOverlayMap(L"\\poi\\Fifth\\Fifth.ovm"));
    ASSERT_NE(GetThreadErrorInfo(), nullptr);
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), OvermapError::kModuleId);
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 2u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 2u);
    EXPECT_FALSE(engine_->AddOverlayMap(L"\\POI\\CAMERAS\\CAMERAS.OVM"));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 2u) << "no index is free before the name";

    engine_->RemoveAllOverlayMaps();
    EXPECT_FALSE(engine_->HasOverlayMaps());
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
    EXPECT_FALSE(engine_->AddOverlayMap(L"\\POI\\CAMERAS\\CAMERAS.OVM"));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 3u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 1u);
    EXPECT_FALSE(engine_->RemoveOverlayMap(L"\\poi\\Nothing\\Nothing.ovm"));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 4u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 1u);

    // A file that does not open: the map set's report, prefixed with the index it would
    // have had; the index stays free.
    EXPECT_FALSE(engine_->AddOverlayMap(L"\\poi\\Missing\\Missing.ovm"));
    ASSERT_NE(GetThreadErrorInfo(), nullptr);
    EXPECT_NE(GetThreadErrorInfo()->GetModuleId(), OvermapError::kModuleId);
    EXPECT_EQ(std::wstring(GetThreadErrorInfo()->GetText()).rfind(L"Overmap Id:1 ", 0), 0u)
        << GetThreadErrorInfo()->GetText();
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    EXPECT_EQ(engine_->OverlayIndices(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 0u);
}

TEST_F(OvermapEngineTest, TheNearestObjectIsTheOverlaysWheneverAnOverlayHasOne) {
    // Main Street's first point lies 0.0006 degrees from the camera.
    const GeoRectF nearStreet{13.3990f, 52.4990f, 13.4010f, 52.5010f};
    MapObjectPtr without = engine_->FindNearestObject(nearStreet, 0.0f, 0xFFFFFFFF);
    ASSERT_FALSE(without.IsEmpty());
    EXPECT_FALSE(OverlayIds::IsOverlayId(without->GetId()));
    AddBoth();
    MapObjectPtr with = engine_->FindNearestObject(nearStreet, 0.0f, 0xFFFFFFFF);
    ASSERT_FALSE(with.IsEmpty());
    EXPECT_EQ(with->GetId(), OverlayIds::Tag(cameras_->IdOf("Mainz Camera"), 0));
    EXPECT_STREQ(with->GetName(), L"Mainz Camera");
    // Where no overlay has an object, the base map answers.
    const GeoRectF eastfield{13.4790f, 52.5090f, 13.4810f, 52.5110f};
    MapObjectPtr church = engine_->FindNearestObject(eastfield, 0.0f, 0xFFFFFFFF);
    ASSERT_FALSE(church.IsEmpty());
    EXPECT_EQ(church->GetId(), base_->IdOf("Eastfield Church"));
}

TEST_F(OvermapEngineTest, AnOverlayObjectsAreaIsTheBaseMapsAreaUnderItsFirstPoint) {
    AddBoth();
    MapObjectPtr camera;
    engine_->CreateOverlayMapObject(camera, OverlayIds::Tag(cameras_->IdOf("Mainz Camera"), 0));
    ASSERT_FALSE(camera.IsEmpty());
    // The base map object under the camera is the first of type up to 1099 in the
    // 0.004-degree square: Main Street.
    const std::uint32_t street = base_->IdOf("Main Street");
    MapDatasetPtr dataset = engine_->GetRetrievalEngine(0.0f, nullptr);
    const std::uint32_t expected = dataset->GetAreaReference(street);
    ASSERT_NE(expected, 0xFFFFFFFFu);
    EXPECT_EQ(camera->GetAreaReference(), expected);
    std::list<std::uint32_t> areas;
    camera->GetAreas(areas, 0xFFFFFFFF);
    EXPECT_EQ(areas, std::list<std::uint32_t>{expected});
    MapObjectPtr baseStreet;
    dataset->CreateMapObject(baseStreet, street);
    EXPECT_STREQ(camera->GetPostalCode(), baseStreet->GetPostalCode());
    EXPECT_EQ(camera->GetCountryCode(), baseStreet->GetCountryCode());
    ObjectAttributes attributes = 1;
    camera->GetAttributes(attributes);
    EXPECT_EQ(attributes, 0u);
}

TEST_F(OvermapEngineTest, TheTypesOfAnAreaIncludeThoseOfOverlayObjectsInIt) {
    MapDatasetPtr dataset = engine_->GetRetrievalEngine(0.0f, nullptr);
    const std::uint32_t area = dataset->GetAreaReference(base_->IdOf("Main Street"));
    std::set<std::uint32_t> before;
    dataset->CollectTypesOfArea(before, area);
    EXPECT_EQ(before.count(7010), 0u);
    AddBoth();
    std::set<int> overlayTypes;
    ASSERT_TRUE(engine_->CollectOverlayTypesOfArea(overlayTypes, area));
    // Both cameras lie on base map objects of the area; the bakery and the florist too
    // when theirs is the same, never a type of no overlay object.
    EXPECT_EQ(overlayTypes.count(7010), 1u);
    for (int t : overlayTypes)
        EXPECT_TRUE(t == 7010 || t == 7020 || t == 7001) << t;
    std::set<std::uint32_t> after;
    dataset->CollectTypesOfArea(after, area);
    EXPECT_EQ(after.count(7010), 1u);
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    // An area without bounds has no overlay types.
    std::set<int> none;
    EXPECT_FALSE(engine_->CollectOverlayTypesOfArea(none, 0x00FFFFF0u));
    EXPECT_TRUE(none.empty());
}

TEST_F(OvermapEngineTest, NameSearchesMatchPrefixesVariantsAndInnerNames) {
    AddBoth();
    struct Case {
        const wchar_t* name;
        std::uint32_t mode;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"main", SearchScope::kPrefixMatches, {L"Mainz Camera", L"Main Bakery"}},
        {L"STRASSE", SearchScope::kPrefixMatches, {}},
        {L"STRASSE", SearchScope::kVariantMatches, {L"Strase Kiosk"}},
        {L"camera", SearchScope::kPrefixMatches, {}},
        {L"amera", SearchScope::kInnerMatches, {L"Mainz Camera", L"Mill Camera"}},
    };
    const std::uint32_t buildsBefore = engine_->LabelCacheBuilds();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.name, c.name + wcslen(c.name)) << " " << c.mode);
        SearchScope scope;
        scope.matchMode = c.mode;
        NameResultIteratorPtr result;
        engine_->SearchNamesInRect(result, scope, &kTown, c.name);
        ASSERT_FALSE(result.IsEmpty());
        std::vector<std::wstring> names;
        for (bool valid = result->IsValid(); valid; valid = result->Next()) {
            MapObjectPtr o;
            result->Current(o);
            ASSERT_TRUE(OverlayIds::IsOverlayId(o->GetId()));
            names.emplace_back(o->GetName());
        }
        EXPECT_EQ(names, c.expected);
    }
    // The same rectangle for every search: the labels were collected once.
    EXPECT_EQ(engine_->LabelCacheBuilds(), buildsBefore + 1);
    ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    SearchScope scope;
    NameResultIteratorPtr result;
    engine_->SearchNamesInRect(result, scope, &kTown, L"main");
    EXPECT_EQ(engine_->LabelCacheBuilds(), buildsBefore + 2);
    ASSERT_TRUE(result->IsValid());
    MapObjectPtr o;
    result->Current(o);
    EXPECT_STREQ(o->GetName(), L"Mainz Camera");
    EXPECT_FALSE(result->Next());
}

TEST_F(OvermapEngineTest, OverlaysAddedAndRemovedWhileAnotherThreadQueries) {
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::atomic<bool> wrong{false};
    const std::uint32_t baseCount = static_cast<std::uint32_t>(CursorIds(kTown).size()) - 3;
    auto querier = std::async(std::launch::async, [&] {
        while (!stop.load()) {
            const std::vector<std::uint32_t> ids = CursorIds(kTown);
            std::size_t overlay = 0;
            for (std::uint32_t id : ids) {
                if (!OverlayIds::IsOverlayId(id))
                    continue;
                ++overlay;
                MapObjectPtr o;
                engine_->CreateOverlayMapObject(o, id);
                // An object of an overlay removed meanwhile is empty, never another's.
                if (!o.IsEmpty() && o->GetId() != id)
                    wrong = true;
            }
            if (ids.size() - overlay != baseCount)
                wrong = true;
            SearchScope scope;
            NameResultIteratorPtr names;
            engine_->SearchNamesInRect(names, scope, &kTown, L"M");
            ++rounds;
        }
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
        ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
        if (i % 5 == 4) {
            engine_->RemoveAllOverlayMaps();
            ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
        }
    }
    // Let the querier finish at least one round after the last change.
    const int seen = rounds.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (rounds.load() < seen + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    ASSERT_EQ(querier.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(wrong.load());
    EXPECT_GE(rounds.load(), seen + 2);
}

TEST_F(OvermapEngineTest, OverlaysStayOpenAcrossClosingTheBaseMap) {
    AddBoth();
    engine_->CloseMap();
    EXPECT_FALSE(engine_->IsMapLoaded());
    EXPECT_TRUE(engine_->HasOverlayMaps());
    MapObjectPtr camera;
    engine_->CreateOverlayMapObject(camera, OverlayIds::Tag(cameras_->IdOf("Mainz Camera"), 0));
    ASSERT_FALSE(camera.IsEmpty());
    EXPECT_EQ(camera->GetAreaReference(), 0xFFFFFFFFu) << "no base map: no area";
    EXPECT_EQ(camera->GetCountryCode(), 0u);
    ASSERT_TRUE(engine_->OpenMap(basePath_.c_str(), 0));
    EXPECT_EQ(QueryIds(kTown).size(), CursorIds(kTown).size());
}

} // namespace

namespace {

TEST_F(OvermapEngineTest, ADatasetThatOutlivesTheEngineNoLongerAsksIt) {
    AddBoth();
    MapDatasetPtr dataset = engine_->GetRetrievalEngine(0.0f, nullptr);
    const std::uint32_t camera = OverlayIds::Tag(cameras_->IdOf("Mainz Camera"), 0);
    MapObjectPtr before;
    dataset->CreateMapObject(before, camera);
    ASSERT_FALSE(before.IsEmpty());
    engine_.release();
    EXPECT_EQ(dataset->GetOverlayHook(), nullptr);
    MapObjectPtr after;
    dataset->CreateMapObject(after, camera);
    EXPECT_TRUE(after.IsEmpty());
}

} // namespace

namespace {

TEST_F(OvermapEngineTest, NameSearchesAroundAPointAndInAnArea) {
    AddBoth();
    SearchScope scope;
    const GeoPointF camera{13.4006f, 52.5002f};
    NameResultIteratorPtr around;
    engine_->SearchNamesAroundPoint(around, scope, &camera, 300, L"M");
    ASSERT_FALSE(around.IsEmpty());
    std::vector<std::wstring> names;
    for (bool valid = around->IsValid(); valid; valid = around->Next()) {
        MapObjectPtr o;
        around->Current(o);
        names.emplace_back(o->GetName());
    }
    // Only objects within the radius: the mill camera lies about 600 m away, the bakery
    // farther.
    EXPECT_EQ(names, std::vector<std::wstring>{L"Mainz Camera"});

    // The area of Main Street holds the cameras near it; an area without bounds nothing.
    MapDatasetPtr dataset = engine_->GetRetrievalEngine(0.0f, nullptr);
    const std::uint32_t area = dataset->GetAreaReference(base_->IdOf("Main Street"));
    NameResultIteratorPtr inArea;
    engine_->SearchNamesInArea(inArea, scope, area, L"Mainz");
    ASSERT_FALSE(inArea.IsEmpty());
    ASSERT_TRUE(inArea->IsValid());
    MapObjectPtr o;
    inArea->Current(o);
    EXPECT_STREQ(o->GetName(), L"Mainz Camera");
    NameResultIteratorPtr nowhere;
    engine_->SearchNamesInArea(nowhere, scope, 0x00FFFFF0u, L"");
    ASSERT_FALSE(nowhere.IsEmpty());
    EXPECT_FALSE(nowhere->IsValid());
}

} // namespace
