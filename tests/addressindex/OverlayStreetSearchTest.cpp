// The street index over a base map with overlay maps: street searches merged by name with
// the overlays' labels, overlay street results by id and by key, and the merge order of the
// overmap engine's name searches.
#include "addressindex/OverlayResultSource.h"
#include "addressindex/StreetIndexModule.h"
#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OverlayMapObject.h"
#include "mapdata/overmap/OvermapEngine.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/addressindex/ShapeListRoute.h"
#include "tests/support/mapdata/AnyStyleSetFactory.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const GeoRectF kTown{13.38f, 52.49f, 13.52f, 52.54f};

// Two overlay maps over the fixture town: speed cameras and a kiosk, and two shops.
const char* const kCameras = R"(map "Cameras" mapid "TST-OVL-1" produced "Overlay"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.600 52.600
poi "Mainz Camera" type 7010 : 13.4006 52.5002
poi "Mill Camera" type 7010 : 13.4101 52.5052
poi "Strase Kiosk" type 7020 : 13.4052 52.5012
)";

const char* const kShops = R"(map "Shops" mapid "TST-OVL-2" produced "Overlay"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.600 52.600
poi "Main Bakery" type 7001 namevalue 9 : 13.4203 52.5051
poi "Station Florist" type 7020 : 13.4402 52.5052
)";

FixtureTown Parse(const char* description) {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(description, town, error)) << error;
    return town;
}

// The caller's own results of a name search, as a fixed list of names.
class ListStream : public INameResultStream {
public:
    explicit ListStream(std::vector<std::wstring> names) : names_(std::move(names)) {}
    bool IsValid() override { return at_ < names_.size(); }
    bool Next() override {
        ++at_;
        return IsValid();
    }
    std::wstring CurrentName() override { return IsValid() ? names_[at_] : std::wstring(); }

private:
    std::vector<std::wstring> names_;
    std::size_t at_ = 0;
};

struct Result {
    std::wstring name;
    bool overlay;
    bool operator==(const Result& o) const { return name == o.name && overlay == o.overlay; }
};

std::ostream& operator<<(std::ostream& out, const Result& r) {
    return out << std::string(r.name.begin(), r.name.end()) << (r.overlay ? " (overlay)" : "");
}

std::vector<Result> Drain(const ResultSourcePtr& source) {
    std::vector<Result> found;
    for (int guard = 0; source && source->HasCurrent() && guard < 200; ++guard) {
        SearchResultPtr street;
        source->GetCurrent(street);
        EXPECT_TRUE(street);
        if (street) {
            found.push_back({street->GetName(), OverlayIds::IsOverlayId(street->GetKey())});
        }
        source->Next();
    }
    return found;
}

class OverlayStreetSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        base_ = std::make_unique<FixtureMapWriter>(town);
        base_->WriteFolder(root_, L"\\Maps\\Bramwick");
        cameras_ = std::make_unique<FixtureMapWriter>(Parse(kCameras));
        shops_ = std::make_unique<FixtureMapWriter>(Parse(kShops));
        cameras_->WritePacked(root_, L"\\poi\\Cameras\\Cameras.ovm");
        shops_->WritePacked(root_, L"\\poi\\Shops\\Shops.ovm");
        BlockCachePtr cache;
        CreateBlockCache(cache, 2048);
        CreateOvermapEngine(engine_, cache, &styles_);
        ASSERT_FALSE(engine_.IsEmpty());
        const std::wstring path = L"\\Maps\\Bramwick\\" + base_->LevelFileName();
        ASSERT_TRUE(engine_->OpenMap(path.c_str(), 0));
        CreateStreetIndex(module_, engine_->GetRetrievalEngine(0.0f, nullptr));
        ASSERT_TRUE(module_);
    }

    void TearDown() override {
        module_ = StreetIndexPtr();
        if (!engine_.IsEmpty()) {
            engine_->RemoveAllOverlayMaps();
            engine_->CloseMap();
        }
    }

    void AddBoth() {
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    }

    TempDeviceRoot root_;
    AnyStyleSetFactory styles_;
    std::unique_ptr<FixtureMapWriter> base_, cameras_, shops_;
    OvermapEnginePtr engine_;
    StreetIndexPtr module_;
};

RUVATO_THREADED_SUITE(OverlayStreetSearchTest);

TEST_F(OverlayStreetSearchTest, StreetSearchesMergeTheOverlaysLabelsWithTheBaseMapsStreets) {
    // East through the two cameras and the bakery.
    const IRoutePtr east(new ShapeListRoute({{{13.3900f, 52.5002f}, {13.4006f, 52.5002f}},
                                             {{13.4006f, 52.5002f}, {13.4101f, 52.5052f}},
                                             {{13.4101f, 52.5052f}, {13.4203f, 52.5051f}}}));
    struct Case {
        const char* what;
        std::function<void(ResultSourcePtr&)> run;
        std::vector<std::wstring> overlays;
    };
    const Case cases[] = {
        {"rectangle",
         [&](ResultSourcePtr& s) { module_->SearchInRect(s, kTown, L"main"); },
         {L"Mainz Camera", L"Main Bakery"}},
        {"point",
         [&](ResultSourcePtr& s) {
             module_->SearchNearPoint(s, GeoPointF{13.4006f, 52.5002f}, 300, L"m");
         },
         {L"Mainz Camera"}},
        {"route",
         [&](ResultSourcePtr& s) { module_->SearchAlongRoute(s, east, 100, L"m"); },
         {L"Mainz Camera", L"Mill Camera", L"Main Bakery"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultSourcePtr plain;
        c.run(plain);
        const std::vector<Result> baseOnly = Drain(plain);
        AddBoth();
        ResultSourcePtr merged;
        c.run(merged);
        ASSERT_NE(dynamic_cast<OverlayResultSource*>(merged.get()), nullptr);
        const std::vector<Result> all = Drain(merged);
        std::vector<Result> base, overlay;
        for (const Result& r : all) {
            (r.overlay ? overlay : base).push_back(r);
        }
        EXPECT_EQ(base, baseOnly) << "every street of the base map, in its order";
        std::vector<std::wstring> overlayNames;
        for (const Result& r : overlay) {
            overlayNames.push_back(r.name);
        }
        std::sort(overlayNames.begin(), overlayNames.end());
        std::vector<std::wstring> expected = c.overlays;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(overlayNames, expected);
        engine_->RemoveAllOverlayMaps();
    }
}

TEST_F(OverlayStreetSearchTest, OverlayStreetsByIdAndByKey) {
    AddBoth();
    const std::uint32_t bakery = OverlayIds::Tag(shops_->IdOf("Main Bakery"), 1);
    for (bool byKey : {false, true}) {
        SearchResultPtr street;
        if (byKey) {
            module_->GetStreetByKey(street, bakery, 0);
        } else {
            module_->GetStreet(street, bakery, L"Main Bakery", 0);
        }
        ASSERT_TRUE(street) << byKey;
        EXPECT_EQ(street->GetName(), L"Main Bakery");
        EXPECT_EQ(street->GetKey(), bakery);
        EXPECT_EQ(street->GetSegmentIds(), std::vector<std::uint32_t>{bakery});
        EXPECT_EQ(street->GetTypeCode(), 7001);
        EXPECT_FALSE(street->HasHouseNumbers());
    }
    ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    SearchResultPtr gone;
    module_->GetStreet(gone, bakery, L"Main Bakery", 0);
    EXPECT_FALSE(gone) << "its overlay was removed";
    module_->GetStreetByKey(gone, bakery, 0);
    EXPECT_FALSE(gone);
}

TEST_F(OverlayStreetSearchTest, MergedNameSearchKeepsTheCollatedOrderOfBothStreams) {
    AddBoth();
    struct Case {
        std::vector<std::wstring> base;
        const wchar_t* name;
        std::vector<std::pair<std::wstring, bool>> expected; // name, from the caller
    };
    const Case cases[] = {
        {{L"Alder", L"Mall", L"Zebra"},
         L"main",
         {{L"Alder", true},
          {L"Mainz Camera", false},
          {L"Main Bakery", false},
          {L"Mall", true},
          {L"Zebra", true}}},
        // Equal names: the overlay match first.
        {{L"Mainz Camera"}, L"mainz", {{L"Mainz Camera", false}, {L"Mainz Camera", true}}},
        // No overlay match: the caller's results unchanged.
        {{L"Alder", L"Zebra"}, L"qqq", {{L"Alder", true}, {L"Zebra", true}}},
        // No caller's results.
        {{}, L"mill", {{L"Mill Camera", false}}},
    };
    for (const Case& c : cases) {
        MergedNameResultIteratorPtr merged;
        engine_->SearchNamesInRect(merged, NameResultStreamPtr(new ListStream(c.base)),
                                   SearchScope(), &kTown, c.name);
        ASSERT_FALSE(merged.IsEmpty());
        std::vector<std::pair<std::wstring, bool>> found;
        for (bool valid = merged->IsValid(); valid && found.size() < 20; valid = merged->Next()) {
            if (merged->BaseFirst()) {
                found.emplace_back(merged->Base()->CurrentName(), true);
            } else {
                MapObjectPtr o;
                merged->Current(o);
                found.emplace_back(o->GetName(), false);
            }
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(OverlayStreetSearchTest, ObjectResultsOfOverlayIdsOnly) {
    AddBoth();
    const std::uint32_t camera = OverlayIds::Tag(cameras_->IdOf("Mill Camera"), 0);
    MapObjectPtr object;
    engine_->CreateOverlayObjectResult(object, camera);
    ASSERT_FALSE(object.IsEmpty());
    EXPECT_EQ(object->GetId(), camera);
    EXPECT_STREQ(object->GetName(), L"Mill Camera");
    engine_->CreateObjectResult(object, camera);
    ASSERT_FALSE(object.IsEmpty());
    EXPECT_EQ(object->GetId(), camera) << "wrapped twice, tagged once";
    EXPECT_STREQ(object->GetName(), L"Mill Camera");
    for (std::uint32_t notOverlay : {base_->IdOf("Main Street"), 0xFFFFFFFFu}) {
        engine_->CreateOverlayObjectResult(object, notOverlay);
        EXPECT_TRUE(object.IsEmpty());
        engine_->CreateObjectResult(object, notOverlay);
        EXPECT_TRUE(object.IsEmpty());
    }
    engine_->CreateOverlayObjectResult(object, OverlayIds::Tag(1, 3));
    EXPECT_TRUE(object.IsEmpty()) << "no overlay of index 3";
}

TEST_F(OverlayStreetSearchTest, TheNameValueIsThatOfTheFirstPartOfTheObjectsName) {
    // A first part's token carries its value byte plus 100.
    AddBoth();
    struct Case {
        std::uint32_t id;
        std::uint16_t value;
    };
    const Case cases[] = {{OverlayIds::Tag(shops_->IdOf("Main Bakery"), 1), 109},
                          {OverlayIds::Tag(shops_->IdOf("Station Florist"), 1), 100}};
    for (const Case& c : cases) {
        MapObjectPtr object;
        engine_->CreateOverlayObjectResult(object, c.id);
        ASSERT_FALSE(object.IsEmpty());
        EXPECT_EQ(static_cast<OverlayMapObject*>(object.get())->GetNameValue(), c.value);
    }
    MapObjectPtr bakery;
    engine_->CreateOverlayObjectResult(bakery, cases[0].id);
    ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    EXPECT_EQ(static_cast<OverlayMapObject*>(bakery.get())->GetNameValue(), 109)
        << "an object handed out keeps its overlay readable";
    const MapObjectPtr inner = static_cast<OverlayMapObject*>(bakery.get())->Inner();
    OverlayMapObject unkept(inner, engine_.get(), 1);
    EXPECT_EQ(unkept.GetNameValue(), 0)
        << "without its overlay kept, an object of a removed overlay has no name value";
}

TEST_F(OverlayStreetSearchTest, OverlaysAddedAndRemovedWhileAnotherThreadSearchesStreets) {
    std::atomic<bool> stop{false};
    std::atomic<int> searches{0};
    // Stops the searcher on every way out of the test, a failed assertion included, so a
    // failure ends the test instead of waiting for the search loop forever.
    struct StopOnExit {
        std::atomic<bool>& stop;
        ~StopOnExit() { stop = true; }
    };
    auto searcher = std::async(std::launch::async, [&] {
        while (!stop.load()) {
            ResultSourcePtr source;
            module_->SearchInRect(source, kTown, L"m");
            for (const Result& r : Drain(source)) {
                if (r.name.empty()) {
                    return false;
                }
            }
            SearchResultPtr street;
            module_->GetStreet(street, OverlayIds::Tag(cameras_->IdOf("Mill Camera"), 0), L"", 0);
            ++searches;
        }
        return true;
    });
    StopOnExit guard{stop};
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
        ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
        engine_->RemoveAllOverlayMaps();
    }
    // Let the searcher finish at least one search with the overlays settled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const int before = searches.load();
    while (searches.load() == before && std::chrono::steady_clock::now() < deadline &&
           searcher.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        std::this_thread::yield();
    }
    stop = true;
    ASSERT_EQ(searcher.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "a search is stuck: the locks were taken in different orders";
    EXPECT_TRUE(searcher.get()) << "every result had a name";
    EXPECT_GT(searches.load(), before);
}

} // namespace
