/*
 * Checks how showTarget turns a target and a kind number into highlights, a marker and a view,
 * using a control obtained from the town's core. Each table row fills a fresh target through the
 * fixture's lookups, shows it, and compares the result with the row's flags. The control is shared
 * by all rows, so its state is set again before each one. Further tests cover the widening of the
 * view to a city and the points for which createTargetAt gives no target.
 */
#include "navlib/MapControlImpl.h"

#include "addressindex/IResultSource.h"
#include "addressindex/StreetIndexModule.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/TargetImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The town's place object, which the targets' cities need.
const char kTownPlace[] = R"(
poi "Bramwick" type 5 letter t attr 0x1 : 13.4200 52.5150
)";

// Holds the town, its map control and two objects found by position. The members are public
// because the table's fill functions reach them through a MapControlTargetTest reference, and a
// class derived by TEST_F may not use protected members through a reference to its base.
class MapControlTargetTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(town_.IsOpen());
        town_.Core().getMapControl(control_, true);
        ASSERT_TRUE(control_);
        ASSERT_TRUE(control_->createMapWindowEx(240, 320, 24));
        control_->invalidate();
        main_ = control_->findObjectAt(GeoPointF{13.405f, 52.50f});
        mill_ = control_->findObjectAt(GeoPointF{13.41f, 52.505f});
        ASSERT_FALSE(main_.IsEmpty());
        ASSERT_FALSE(mill_.IsEmpty());
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, which can stop before the
        // control has been obtained.
        if (control_)
            control_->destroyMapWindow();
    }
    // The place object of the town of that name.
    std::uint32_t City(const std::wstring& name) {
        vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
        town_.Core().getRetrievalEngine(engine);
        auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
        IMapObjectIteratorPtr it;
        // If the engine does not offer IDatasetObjects the cast gives null, the iterator stays
        // empty, the loop is skipped and the failure below is reported. The box from 13 to 14 and
        // 52 to 53 degrees takes in the place at 13.42, 52.515.
        if (objects != nullptr)
            objects->QueryObjects(it, GeoRectF{13.0f, 52.0f, 14.0f, 53.0f}, 1, 20);
        for (; it && it->IsValid(); it->Next()) {
            MapObjectPtr object;
            it->Current(object);
            if (object && name == object->GetName())
                return object->GetId();
        }
        // ADD_FAILURE records the failure without returning, which a function with a result needs,
        // since the ASSERT macros work only in functions returning void.
        ADD_FAILURE() << "no place object";
        return TargetImpl::kNone;
    }
    bool Highlighted(std::uint32_t id) {
        const std::vector<std::uint32_t>& ids = control_->GetHighlightedIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    static bool Contains(const GeoRectF& outer, const GeoRectF& inner) {
        return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
               outer.y1 >= inner.y1;
    }

    // Main Street as the address search finds it in the target's city.
    std::uint32_t MainStreetKey(TargetHandle& target) {
        SearchScope scope;
        town_.Index()->SetSearchScope(scope);
        ResultSourcePtr streets;
        // The search is limited to the target's city area, so callers set the city before asking
        // for the key, as the fill functions below do.
        town_.Index()->SearchStreetsInCity(streets, target->getCityAreaId(), L"Main Street");
        for (; streets && streets->HasCurrent(); streets->Next()) {
            SearchResultPtr street;
            streets->GetCurrent(street);
            if (street && street->GetName() == L"Main Street")
                return street->GetKey();
        }
        ADD_FAILURE() << "no street";
        return TargetImpl::kNone;
    }

    // Declared first and so destroyed last, after the control and the map objects obtained from
    // it.
    TownCore town_{kTownPlace};
    vexo::IntfPtr<MapControlImpl> control_;
    MapObjectPtr main_;
    MapObjectPtr mill_;
};

// The facade's server runs threads of its own.
RUVATO_THREADED_SUITE(MapControlTargetTest);

TEST_F(MapControlTargetTest, EachKindShowsItsPartOfTheTarget) {
    const GeoPointF spot{13.412f, 52.503f};
    struct Case {
        const char* name;
        std::int32_t kind;
        // A plain function pointer, which only lambdas without captures convert to; the fixture
        // and the spot are therefore passed as arguments.
        void (*fill)(TargetHandle&, MapControlTargetTest&, const GeoPointF&);
        bool mainHighlighted;
        bool millHighlighted;
        bool marked;
        // False means only that the centre is not compared with the spot, not that it must lie
        // elsewhere.
        bool centredOnSpot;
    };
    const Case cases[] = {
        {"1 city", 1,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF&) {
             t->setCity(f.City(L"Bramwick"), L"");
         },
         false, false, false, false},
        {"2 street object", 2,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF&) {
             t->setCity(f.City(L"Bramwick"), L"");
             t->setStreetObject(f.MainStreetKey(t));
         },
         true, false, false, false},
        {"3 point of interest beside the street", 3,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF& p) {
             t->setCity(f.City(L"Bramwick"), L"");
             t->setStreetObject(f.MainStreetKey(t));
             // The point of interest brings coordinates with it, yet this row expects no marker:
             // the street and the object are both highlighted instead.
             t->setMapPoi(f.mill_->GetId(), p.x, p.y);
         },
         true, true, false, false},
        {"4 house number", 4,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF& p) {
             t->setCity(f.City(L"Bramwick"), L"");
             t->setStreetObject(f.MainStreetKey(t));
             t->setCoordinates(p);
         },
         true, false, true, true},
        {"5 index object", 5,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF&) {
             t->setCity(f.City(L"Bramwick"), L"");
             // This is the same key that kind 2 passes to setStreetObject, but set as an index
             // object it is expected to give a marker and no highlight.
             t->setIndexObject(f.MainStreetKey(t));
         },
         false, false, true, false},
        {"6 moved coordinates first", 6,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF& p) {
             t->setCity(f.City(L"Bramwick"), L"");
             t->setStreetObject(f.MainStreetKey(t));
             t->setCoordinates(p);
             // The target has a street as well, but with its coordinates moved they win: the flags
             // equal those of the row with coordinates alone, and the street is not highlighted.
             t->setCoordinatesMoved();
         },
         false, false, true, true},
        {"6 a street object as kind 2", 6,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF&) {
             t->setCity(f.City(L"Bramwick"), L"");
             t->setStreetObject(f.MainStreetKey(t));
         },
         true, false, false, false},
        {"6 coordinates alone", 6,
         [](TargetHandle& t, MapControlTargetTest&, const GeoPointF& p) { t->setCoordinates(p); },
         false, false, true, true},
        {"7 only resets", 7,
         [](TargetHandle& t, MapControlTargetTest& f, const GeoPointF& p) {
             t->setCity(f.City(L"Bramwick"), L"");
             t->setStreetObject(f.MainStreetKey(t));
             t->setCoordinates(p);
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts navigating, with a highlight and a view elsewhere.
        control_->setNavigationMode(true);
        control_->setNorthUpNavigating(false);
        control_->setHighlightStreets({});
        control_->showObject(0x0FFFFFF0, false);
        // The start lies away from the spot, at x 13.43 against 13.412, so a view that stays put
        // cannot pass for one that was centred.
        control_->setCenter(GeoPointF{13.43f, 52.51f});
        control_->setScale(5.0);
        const GeoPointF before = control_->getCenter();
        TargetHandle target = TargetImpl::Make(&town_.Core());
        c.fill(target, *this, spot);
        control_->showTarget(target, c.kind);
        EXPECT_FALSE(control_->getNavigationMode());
        EXPECT_FALSE(control_->getFollowPosition());
        EXPECT_TRUE(control_->isNorthUp());
        EXPECT_FALSE(Highlighted(0x0FFFFFF0));
        EXPECT_EQ(Highlighted(main_->GetId()), c.mainHighlighted);
        EXPECT_EQ(Highlighted(mill_->GetId()), c.millHighlighted);
        // This also catches leftovers: the row with moved coordinates sets a marker, and the next
        // row, a street object under kind 6, expects none.
        EXPECT_EQ(control_->GetFirstMarkerPoint().x != 360.0f, c.marked);
        if (c.centredOnSpot) {
            EXPECT_NEAR(control_->getCenter().x, spot.x, 1e-5f);
            EXPECT_NEAR(control_->getCenter().y, spot.y, 1e-5f);
            EXPECT_DOUBLE_EQ(control_->getScale(), 0.8);
        }
        if (c.kind == 7) {
            // Kind 7 must leave the centre's x exactly as it was, though the target has a city, a
            // street and coordinates; navigation mode must still have ended.
            EXPECT_EQ(control_->getCenter().x, before.x);
        } else {
            EXPECT_NE(control_->getCenter().x, before.x);
        }
    }
}

TEST_F(MapControlTargetTest, TheCityWidensTheView) {
    TargetHandle target = TargetImpl::Make(&town_.Core());
    target->setCity(City(L"Bramwick"), L"");
    GeoRectF city{};
    ASSERT_TRUE(target->getCityRect(city));
    control_->setScale(0.6);
    ASSERT_FALSE(Contains(control_->getVisibleArea(), city));
    control_->showTarget(target, 1);
    // The fixture city's box reaches beyond the map, whose edges bound the view: the view
    // widens to the city, inside the map.
    EXPECT_GT(control_->getScale(), 0.6 * 10);
    const GeoPointF centre = control_->getCenter();
    EXPECT_TRUE(centre.x > city.x0 && centre.x < city.x1 && centre.y > city.y0 &&
                centre.y < city.y1);
}

} // namespace

namespace {

// Uses TEST with a suite name of its own, because GoogleTest does not allow TEST and TEST_F to
// share one. The control is bare, with no core and no window, and both ways of asking must give an
// empty handle.
TEST(MapControlTargetAtTest, NoTargetWithoutAFacadeOrAWindow) {
    MapControlImpl control;
    EXPECT_FALSE(control.createTargetAt(GeoPointF{13.405f, 52.50f}));
    EXPECT_FALSE(control.createTargetAtScreenPoint(POINT{10, 10}));
}

TEST_F(MapControlTargetTest, NoTargetAtAPointOutsideTheMap) {
    // Here the core and the window both exist, so the point alone, far from the town near 13.4,
    // 52.5, is the reason for the empty result.
    EXPECT_FALSE(control_->createTargetAt(GeoPointF{1.0f, 1.0f}));
}

} // namespace
