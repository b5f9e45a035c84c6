// The overmap engine's label caches: the view's placed labels are forgotten whenever
// overlays are removed, and the labels gathered along a route are not those of the
// route's rectangle.
#include "framework/geo/GeoMath.h"
#include "mapdata/overmap/OvermapEngine.h"
#include "tests/support/mapdata/AnyStyleSetFactory.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kCameras = R"(map "Cameras" mapid "TST-OVL-1" produced "Overlay"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.600 52.600
poi "Mainz Camera" type 7010 : 13.4006 52.5002
poi "Mill Camera" type 7010 : 13.4101 52.5052
poi "Main Bakery" type 7001 : 13.4203 52.5051
)";

const char* const kShops = R"(map "Shops" mapid "TST-OVL-2" produced "Overlay"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.600 52.600
poi "Corner Shop" type 7001 : 13.4006 52.5002
poi "Florist" type 7020 : 13.4101 52.5052
poi "Baker" type 7001 : 13.4203 52.5051
)";

class CountingViewParameters : public IViewParameters {
public:
    explicit CountingViewParameters(std::atomic<int>& clears) : clears_(clears) {}
    void ClearLabelCache() override { ++clears_; }

private:
    std::atomic<int>& clears_;
};

class OvermapLabelCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter base(town);
        base.WriteFolder(root_, L"\\Maps\\Bramwick");
        FixtureTown cameras;
        ASSERT_TRUE(ParseFixtureTown(kCameras, cameras, error)) << error;
        FixtureMapWriter(cameras).WritePacked(root_, L"\\poi\\Cameras\\Cameras.ovm");
        FixtureTown shops;
        ASSERT_TRUE(ParseFixtureTown(kShops, shops, error)) << error;
        FixtureMapWriter(shops).WritePacked(root_, L"\\poi\\Shops\\Shops.ovm");
        BlockCachePtr cache;
        CreateBlockCache(cache, 2048);
        CreateOvermapEngine(engine_, cache, &styles_);
        ASSERT_FALSE(engine_.IsEmpty());
        const std::wstring path = L"\\Maps\\Bramwick\\" + base.LevelFileName();
        ASSERT_TRUE(engine_->OpenMap(path.c_str(), 0));
        ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
    }

    std::vector<std::wstring> Names(const NameResultIteratorPtr& result) {
        std::vector<std::wstring> names;
        for (bool valid = !result.IsEmpty() && result->IsValid(); valid; valid = result->Next()) {
            MapObjectPtr o;
            result->Current(o);
            names.emplace_back(o->GetName());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDeviceRoot root_;
    AnyStyleSetFactory styles_;
    OvermapEnginePtr engine_;
};

TEST_F(OvermapLabelCacheTest, RemovingOverlaysClearsTheLabelsOfTheViewDrawnLast) {
    std::atomic<int> clears{0};
    engine_->SetViewParameters(ViewParametersPtr(new CountingViewParameters(clears)));
    struct Step {
        const char* what;
        bool (*run)(OvermapEngine&);
        int clearsAfter;
    };
    const Step steps[] = {
        {"remove an open overlay",
         [](OvermapEngine& e) { return e.RemoveOverlayMap(L"\\POI\\Cameras\\Cameras.ovm"); }, 1},
        {"remove an unknown one", [](OvermapEngine& e) { return !e.RemoveOverlayMap(L"\\x.ovm"); },
         2},
        {"remove all",
         [](OvermapEngine& e) {
             e.RemoveAllOverlayMaps();
             return true;
         },
         3},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(s.run(*engine_)) << s.what;
        EXPECT_EQ(clears.load(), s.clearsAfter) << s.what;
    }
    engine_->CloseMap();
    engine_->RemoveAllOverlayMaps();
    EXPECT_EQ(clears.load(), 3) << "closing the map lets go of the view";
}

TEST_F(OvermapLabelCacheTest, ARouteSearchDoesNotReuseTheLabelsOfItsRectangle) {
    // East from the first camera, then north to the bakery; the mill camera lies inside
    // the corridor's rectangle but 700 m off the route.
    const std::vector<GeoPointF> route = {
        {13.4006f, 52.5002f}, {13.4203f, 52.5002f}, {13.4203f, 52.5051f}};
    constexpr std::int32_t kDistance = 100;
    GeoRectF rect{};
    OffsetGeoPoint(13.4006f, 52.5002f, -kDistance, -kDistance, rect.x0, rect.y0);
    OffsetGeoPoint(13.4203f, 52.5051f, kDistance, kDistance, rect.x1, rect.y1);
    const SearchScope scope;

    NameResultIteratorPtr inRect;
    engine_->SearchNamesInRect(inRect, scope, &rect, L"");
    EXPECT_EQ(Names(inRect),
              (std::vector<std::wstring>{L"Main Bakery", L"Mainz Camera", L"Mill Camera"}));

    MergedNameResultIteratorPtr alongRoute;
    engine_->SearchNamesAlongRoute(alongRoute, NameResultStreamPtr(), scope, route, kDistance, L"");
    NameResultIteratorPtr overlayPart;
    std::vector<std::wstring> names;
    for (bool valid = !alongRoute.IsEmpty() && alongRoute->IsValid(); valid;
         valid = alongRoute->Next()) {
        MapObjectPtr o;
        alongRoute->Current(o);
        names.emplace_back(o->GetName());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Main Bakery", L"Mainz Camera"}));

    MergedNameResultIteratorPtr noRoute;
    engine_->SearchNamesAlongRoute(noRoute, NameResultStreamPtr(), scope, {}, kDistance, L"");
    ASSERT_FALSE(noRoute.IsEmpty());
    EXPECT_FALSE(noRoute->IsValid()) << "a route without points has no corridor";
}

TEST_F(OvermapLabelCacheTest, MatchesOfARemovedOverlayAreNotReadFromTheOverlayThatTookItsIndex) {
    // The shops' objects have the cameras' ids; the shops take the cameras' index 0.
    const GeoRectF town{13.38f, 52.49f, 13.52f, 52.54f};
    NameResultIteratorPtr result;
    engine_->SearchNamesInRect(result, SearchScope(), &town, L"");
    ASSERT_FALSE(result.IsEmpty());
    ASSERT_TRUE(result->IsValid());
    MapObjectPtr first;
    result->Current(first);
    const std::wstring firstName = first->GetName();

    ASSERT_TRUE(engine_->RemoveOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
    ASSERT_TRUE(engine_->AddOverlayMap(L"\\poi\\Shops\\Shops.ovm"));
    EXPECT_EQ(engine_->OverlayIndices(), std::vector<std::uint32_t>{0});

    EXPECT_EQ(std::wstring(first->GetName()), firstName)
        << "an object handed out stays readable after its overlay was removed";
    EXPECT_FALSE(result->Next()) << "the other matches named objects of the removed overlay";
}

} // namespace
