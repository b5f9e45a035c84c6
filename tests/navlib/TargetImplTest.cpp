/*
 * Checks how a navigation target fills itself from a small test town: setting a city, street,
 * house number or map object makes the target look up names, ids and a position, which the tests
 * read back through its getters. Broad parts go in before narrow ones, because the street lookup
 * needs the city area that the city setter stores. Expected values come from the extra map text
 * below or from asking the street index directly. Other tests cover cloning, route results that
 * outlive their source, and the objects that the core's factories hand out.
 */
#include "navlib/TargetImpl.h"

#include "addressindex/IResultSource.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/geo/GeoMath.h"
#include "mapdata/address/AddressPosition.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetStorageImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Place objects for the towns (so that cities are found by their objects), a road "[12]"
// with house numbers in three countries (49, 10 and 7), and the towns of those countries.
const char kTownExtras[] = R"(
poi "Bramwick" type 5 letter t attr 0x1 : 13.4200 52.5150
poi "Eastfield" type 5 letter t attr 0x1 : 13.4900 52.5150
road "[12]" type 1004 attr 0x4000 houses 1-9 2-10 in "Eastfield" : 13.4800 52.5000, 13.4900 52.5000
country "Tenland" code 10 box 13.800 52.800 13.900 52.900
city "Tenby" in "Tenland" box 13.820 52.820 13.880 52.880
poi "Tenby" type 5 letter t attr 0x1 : 13.8500 52.8400
road "[12]" type 1004 attr 0x4000 houses 1-9 2-10 in "Tenby" : 13.8500 52.8500, 13.8600 52.8500
city "Nordby" in "Nordmark" box 13.720 52.720 13.780 52.780
poi "Nordby" type 5 letter t attr 0x1 : 13.7500 52.7400
road "[12]" type 1004 attr 0x4000 houses 1-9 2-10 in "Nordby" : 13.7500 52.7500, 13.7600 52.7500
country "Farland" code 11 box 14.000 50.000 16.000 52.000
poi "Lone Hut" type 7020 : 15.0000 51.0000
)";

// A calculated route over fixed elements that counts the cursors alive on it.
class CountedRoute : public Route {
public:
    // The counter is shared with the test and with each copy made from this route, so it reads
    // zero only once the route and all its copies are destroyed.
    CountedRoute(std::shared_ptr<int> alive, std::vector<RouteElement> elements)
        : alive_(std::move(alive)), elements_(std::move(elements)) {
        ++*alive_;
    }
    ~CountedRoute() override { --*alive_; }
    // The index moves first and may run past the end. With three elements the calls return true,
    // true, false, after which IsValid is false and GetCurrent yields the empty element.
    bool Next() override { return ++index_ < elements_.size(); }
    const RouteElement* GetCurrent() override {
        // Past the end this points at a member, not at null, so a caller may read the element
        // without a check. The pointer is good only while this route lives.
        return index_ < elements_.size() ? &elements_[index_] : &empty_;
    }
    bool IsValid() override { return index_ < elements_.size(); }
    void GetJunctionLinks(std::list<JunctionLink>&, std::list<JunctionLink>&) override {}
    bool GetShapeOf(const TaggedGeoPointF& p, std::vector<GeoPointF>& out) override {
        // Only the current element can be asked for its shape, and only the tag is compared with
        // the link id; the coordinates in p play no part. On a mismatch, out is left as it was.
        if (!IsValid() || elements_[index_].linkId != p.tag) {
            return false;
        }
        out = elements_[index_].shape;
        return true;
    }
    // The copy gets its own elements and starts at index 0, but shares the counter, so taking a
    // copy raises the count that the test checks.
    RoutePtr NewFromStart() const override { return RoutePtr(new CountedRoute(alive_, elements_)); }
    // A clone does not keep the cursor's place; it begins at the first element again.
    RoutePtr Clone() const override { return NewFromStart(); }
    bool Previous() override { return false; }

private:
    std::shared_ptr<int> alive_;
    std::vector<RouteElement> elements_;
    RouteElement empty_;
    std::size_t index_ = 0;
};

class TargetImplTest : public ::testing::Test {
protected:
    TargetImplTest() : town(kTownExtras) {}

    // The target gets a plain pointer to the fixture's core, so handles made here must not outlive
    // the fixture. Those local to a test body are gone before it is.
    TargetHandle NewTarget() { return TargetImpl::Make(&town.Core()); }

    // The place object of the town.
    std::uint32_t City(const std::wstring& name) {
        vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
        town.Core().getRetrievalEngine(engine);
        // The cast gives null if the engine does not offer object queries. The iterator then stays
        // empty, the loop is skipped and the lookup ends in the failure below.
        auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
        IMapObjectIteratorPtr it;
        if (objects != nullptr) {
            // The box takes in the extra towns, which lie between 13.42 and 13.85 east, but not
            // the hut at 15.0 / 51.0. The type bounds 1 and 20 let through the town objects of
            // type 5 and keep out the roads of type 1004.
            objects->QueryObjects(it, GeoRectF{13.0f, 52.0f, 14.0f, 53.0f}, 1, 20);
        }
        for (; it && it->IsValid(); it->Next()) {
            MapObjectPtr object;
            it->Current(object);
            if (object && name == object->GetName()) {
                return object->GetId();
            }
        }
        // ADD_FAILURE marks the test as failed without ending it, so a value must still be
        // returned and the caller runs on with kNone.
        ADD_FAILURE() << "no place object";
        return TargetImpl::kNone;
    }

    // The street of that name in the target's city, as the address search finds it.
    SearchResultPtr Street(TargetHandle& target, const std::wstring& name) {
        // A default scope is set first, so the search does not depend on a scope that an earlier
        // search left on the index.
        SearchScope scope;
        town.Index()->SetSearchScope(scope);
        ResultSourcePtr streets;
        // The search takes the city's area id, which differs in role from the object id that City
        // returns. The target must therefore have its city set before this helper is called.
        town.Index()->SearchStreetsInCity(streets, target->getCityAreaId(), name.c_str());
        for (; streets && streets->HasCurrent(); streets->Next()) {
            SearchResultPtr street;
            streets->GetCurrent(street);
            // The name must match exactly, so results that merely resemble the wanted street are
            // passed over.
            if (street && street->GetName() == name) {
                return street;
            }
        }
        ADD_FAILURE() << "no street";
        return SearchResultPtr();
    }

    TownCore town;
};

RUVATO_THREADED_SUITE(TargetImplTest);

TEST_F(TargetImplTest, ANewTargetHoldsNothing) {
    ASSERT_TRUE(town.IsOpen());
    TargetHandle t = NewTarget();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->hasLabel() || t->hasNote() || t->hasCountry() || t->hasFederalState() ||
                 t->hasCity() || t->hasStreet() || t->hasStreetObject() || t->hasMapPoi() ||
                 t->hasHouseNumberObject() || t->hasIndexObject() || t->hasCoordinates() ||
                 t->hasIntermediateTargets() || t->hasHouseNumbers());
    GeoPointF at{1.0f, 2.0f};
    EXPECT_FALSE(t->getPosition(at));
    EXPECT_EQ(t->getCoordinatesText(), L"");
    EXPECT_EQ(t->getRouteFirstValue(), -1);
    EXPECT_EQ(t->getRouteSecondValue(), -1);
    EXPECT_EQ(t->getCityId(), TargetImpl::kNone);
    // A zero coordinate is no coordinates.
    t->setCoordinates(GeoPointF{8.5f, 0.0f});
    EXPECT_FALSE(t->hasCoordinates());
    EXPECT_EQ(t->getCoordinatesText(), L"");
    EXPECT_FALSE(t->getPosition(at));
    // Two targets without coordinates are at the same coordinates, and so are two that print
    // alike.
    EXPECT_TRUE(t->isSameCoordinates(NewTarget()));
    // Both longitudes are distinct floats but round to 8.5000 at four decimals, since 8.50004 is
    // still below 8.50005. Equality therefore follows the printed text, not the stored numbers.
    TargetHandle a = NewTarget();
    TargetHandle b = NewTarget();
    a->setCoordinates(GeoPointF{8.50001f, 47.25f});
    b->setCoordinates(GeoPointF{8.50004f, 47.25f});
    EXPECT_EQ(a->getCoordinatesText(), L"8.5000 / 47.2500");
    EXPECT_TRUE(a->isSameCoordinates(b->clone()));
    EXPECT_FALSE(a->isSameCoordinates(t->clone()));
}

TEST_F(TargetImplTest, ACityBringsItsCountryStateAndPosition) {
    ASSERT_TRUE(town.IsOpen());
    TargetHandle t = NewTarget();
    const std::uint32_t bramwick = City(L"Bramwick");
    // The postal code passed here differs on purpose from the map's own 12345, so the two forms of
    // getCityPostalCode can be told apart.
    t->setCity(bramwick, L"12346");
    EXPECT_EQ(t->getCountryId(), 49u);
    EXPECT_EQ(t->getCountryName(), L"Testland");
    EXPECT_EQ(t->getFederalStateId(), 3u);
    EXPECT_EQ(t->getFederalStateName(), L"Northshire");
    EXPECT_EQ(t->getCityId(), bramwick);
    EXPECT_EQ(t->getCityName(), L"Bramwick");
    EXPECT_EQ(t->getCityPostalCode(false), L"12346"); // the override
    EXPECT_EQ(t->getCityPostalCode(true), L"12345");
    GeoPointF at{};
    ASSERT_TRUE(t->getPosition(at));
    // This is the point of the "Bramwick" place object in the extra map text; no coordinates were
    // set on the target.
    EXPECT_FLOAT_EQ(at.x, 13.42f);
    EXPECT_FLOAT_EQ(at.y, 52.515f);
    // Dropping the country empties the target.
    t->setCountry(0);
    EXPECT_FALSE(t->hasCity());
    EXPECT_FALSE(t->hasCountry());
}

TEST_F(TargetImplTest, ACityOfTheCitySearchIsTheTargetsCityAndNarrowsItsStreetSearch) {
    vexo::IntfPtr<AdressSearchImpl> search;
    town.Core().getAdressSearch(search, true);
    ASSERT_TRUE(search);
    search->setCountry(49);
    ASSERT_TRUE(search->findCitiesByName(L"Bramwick"));
    AddressRecord city;
    ASSERT_TRUE(search->nextCity(city));
    // As the city popup hands the city on and the address view sets it.
    TargetHandle t = NewTarget();
    t->setCountry(49);
    // A found city carries two ids: m_cityId is the object that setCity expects, while m_itemId is
    // the area that street searches are narrowed by. Swapping them would break one lookup or the
    // other.
    t->setCity(static_cast<std::uint32_t>(city.m_cityId), L"");
    ASSERT_TRUE(t->hasCity());
    EXPECT_EQ(t->getCityName(), L"Bramwick");
    EXPECT_EQ(t->getCityId(), static_cast<std::uint32_t>(city.m_cityId));
    // The street popup narrows its search to the target's city area.
    EXPECT_EQ(t->getCityAreaId(), static_cast<std::uint32_t>(city.m_itemId));
    ASSERT_TRUE(
        search->findStreetsInCity(L"Main Street", static_cast<std::int32_t>(t->getCityAreaId())));
    AddressRecord street;
    ASSERT_TRUE(search->nextStreet(street));
    EXPECT_EQ(street.m_name, L"Main Street");
}

TEST_F(TargetImplTest, CountryNamesOfTwoGuidanceLanguagesComeInAnother) {
    ASSERT_TRUE(town.IsOpen());
    TargetHandle t = NewTarget();
    town.Core().setSoundLanguage(0);
    t->setCountry(7);
    EXPECT_EQ(t->getCountryName(), L"Nordmark");
    // Guidance language 21 shows the names of language 1.
    town.Core().setSoundLanguage(21);
    // The country is set again after the language change, so the name is looked up under the new
    // language. Whether a name already held would change is not tested here.
    t->setCountry(7);
    EXPECT_EQ(t->getCountryName(), L"Northmark");
}

TEST_F(TargetImplTest, CoordinatesFifteenMetresAwayCountAsMoved) {
    ASSERT_TRUE(town.IsOpen());
    // Points east of the town's position, the float nearest each distance.
    const GeoPointF centre{13.42f, 52.515f};
    // Length of one degree of longitude at the town's latitude, roughly 68 km because the cosine
    // of 52.515 degrees is about 0.61. Fifteen metres are thus only some 0.00022 degrees.
    const double metresPerDegree =
        geo::kEarthRadius * geo::kDegreesToRadians * std::cos(centre.y * geo::kDegreesToRadians);
    struct Case {
        double metres;
        bool moved;
    };
    for (const Case& c : {Case{14.9, false}, Case{15.0, true}}) {
        float x = static_cast<float>(centre.x + c.metres / metresPerDegree);
        // The first float at the distance or beyond it.
        while (SphericalDistance(centre.x, centre.y, x, centre.y) < c.metres) {
            // Stepping to the next float towards 180 moves the point east by the smallest possible
            // amount, so it ends just at or beyond the wanted distance.
            x = std::nextafter(x, 180.0f);
        }
        const double distance = SphericalDistance(centre.x, centre.y, x, centre.y);
        SCOPED_TRACE(distance);
        // Near 13.42 neighbouring floats are about 0.00000095 degrees apart, or 0.065 m here, so
        // the overshoot stays under 0.1 m. This bound keeps the 14.9 m case below the 15 m limit.
        ASSERT_LT(distance, c.metres + 0.1);
        TargetHandle t = NewTarget();
        t->setCity(City(L"Bramwick"), L"");
        // The city comes first because the distance is measured from the address position; these
        // coordinates are then judged against it.
        t->setCoordinates(GeoPointF{x, centre.y});
        EXPECT_EQ(t->isCoordinatesMoved(), c.moved);
        GeoPointF at{};
        ASSERT_TRUE(t->getPosition(at));
        // A moved target is where its coordinates are; else where its address is.
        EXPECT_FLOAT_EQ(at.x, c.moved ? x : centre.x);
    }
}

TEST_F(TargetImplTest, ExitStreetsInTheCountriesThatWriteNumbersFirst) {
    ASSERT_TRUE(town.IsOpen());
    struct Case {
        const wchar_t* city;
        std::uint32_t country;
        const wchar_t* streetLine;
    };
    // The road has the same name in all three towns, so the country alone decides the form: 49 and
    // 10 put the number first and turn "[12]" into "Exit 12", while 7 keeps the name as it is and
    // puts the number after it.
    const Case cases[] = {
        {L"Eastfield", 49, L"3 Exit 12, "},
        {L"Tenby", 10, L"3 Exit 12, "},
        {L"Nordby", 7, L"[12] 3, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        TargetHandle t = NewTarget();
        t->setCity(City(c.city), L"");
        EXPECT_EQ(t->getCountryId(), c.country);
        SearchResultPtr street = Street(t, L"[12]");
        ASSERT_TRUE(street);
        t->setStreetObject(street->GetKey());
        EXPECT_TRUE(t->hasHouseNumbers());
        // No object id and zero coordinates are given, so the target has to find the number on its
        // street by itself. The object id and position checked below can only come from that
        // lookup.
        t->setHouseNumber(L"3", L"", TargetImpl::kNone, 0.0f, 0.0f);
        EXPECT_TRUE(t->hasHouseNumberObject());
        EXPECT_EQ(t->getHouseNumber(), L"3");
        const std::wstring text = t->getAddressText(false);
        // Only the start of the text is compared, 11 characters for "3 Exit 12, " and 8 for "[12]
        // 3, ", because the rest of the address follows it.
        EXPECT_EQ(text.substr(0, std::wcslen(c.streetLine)), c.streetLine) << text.c_str();
        // The number's position, as the street index places it.
        std::vector<AddressPositionPtr> entries;
        street->GetHouseNumberLocations(entries, HouseNumber{3, 0});
        ASSERT_FALSE(entries.empty());
        GeoPointF at{};
        ASSERT_TRUE(t->getPosition(at));
        EXPECT_FLOAT_EQ(at.x, entries.front()->GetPosition().x);
        // A number may have several entries in the index; the target is expected to take the
        // first, for its position and its object id alike.
        EXPECT_EQ(t->getHouseNumberObjectId(), entries.front()->GetObjectId());
    }
}

TEST_F(TargetImplTest, HouseNumberZeroIsLookedUpButNotKept) {
    ASSERT_TRUE(town.IsOpen());
    TargetHandle t = NewTarget();
    t->setCity(City(L"Bramwick"), L"");
    SearchResultPtr street = Street(t, L"Main Street");
    ASSERT_TRUE(street);
    t->setStreetObject(street->GetKey());
    t->setHouseNumber(L"0", L"", TargetImpl::kNone, 0.0f, 0.0f);
    EXPECT_EQ(t->getHouseNumber(), L"");
    std::vector<AddressPositionPtr> entries;
    // The index is asked directly, so the expectation holds whether or not the street has an entry
    // for zero. Without one the target must still have a position, but no number object.
    street->GetHouseNumberLocations(entries, HouseNumber{0, 0});
    EXPECT_EQ(t->hasHouseNumberObject(), !entries.empty());
    GeoPointF at{};
    ASSERT_TRUE(t->getPosition(at));
    if (!entries.empty()) {
        EXPECT_FLOAT_EQ(at.x, entries.front()->GetPosition().x);
        EXPECT_FLOAT_EQ(at.y, entries.front()->GetPosition().y);
    }
    // An empty text changes nothing.
    t->setHouseNumber(L"", L"", TargetImpl::kNone, 0.0f, 0.0f);
    EXPECT_EQ(t->hasHouseNumberObject(), !entries.empty());
}

TEST_F(TargetImplTest, ADeepCopiedResultOutlivesTheEnginesRoute) {
    ASSERT_TRUE(town.IsOpen());
    auto alive = std::make_shared<int>(0);
    // Three elements with links 100, 101 and 102, starting at 13.40, 13.41 and 13.42, each with a
    // shape of two points. The walk over the copy must give back the same links in order.
    std::vector<RouteElement> elements(3);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i].linkId = static_cast<std::uint32_t>(100 + i);
        elements[i].startPoint = GeoPointF{13.40f + 0.01f * static_cast<float>(i), 52.5f};
        elements[i].shape = {elements[i].startPoint, GeoPointF{13.405f, 52.501f}};
        elements[i].length = 100;
    }
    TargetHandle t = NewTarget();
    {
        // The result and the second target live only in this block, so their references to the
        // counted route are dropped at its end. The target declared before the block is the only
        // one left holding a route.
        RoutePointPtr start(new RoutePoint(RoutePoint::kNearestRoad, {}));
        RoutePointPtr destination(new RoutePoint(RoutePoint::kAddress, {}));
        const RouteResult result(RouteResult::kCalculated,
                                 RoutePtr(new CountedRoute(alive, elements)), 1234, 56, start,
                                 destination);
        // With 1 the target makes a deep copy of the route; with 0, as used below, it keeps the
        // very same route object. The pointer comparisons tell the two apart.
        t->setRouteResult(result, 1);
        TargetHandle shared = NewTarget();
        shared->setRouteResult(result, 0);
        EXPECT_EQ(shared->getRouteResult().route.get(), result.route.get());
        EXPECT_NE(t->getRouteResult().route.get(), result.route.get());
    }
    // Every holder of the engine's route has let it go.
    EXPECT_EQ(*alive, 0);
    const RouteResult kept = t->getRouteResult();
    EXPECT_EQ(kept.code, RouteResult::kCalculated);
    EXPECT_EQ(kept.length, 1234);
    EXPECT_EQ(kept.travelTime, 56);
    EXPECT_EQ(t->getRouteFirstValue(), 1234);
    EXPECT_EQ(t->getRouteSecondValue(), 56);
    ASSERT_TRUE(kept.startPoint);
    EXPECT_EQ(kept.startPoint->GetKind(), RoutePoint::kNearestRoad);
    EXPECT_EQ(kept.destinationPoint->GetKind(), RoutePoint::kAddress);
    RoutePtr walk = kept.getRouteGeometry();
    ASSERT_TRUE(walk);
    std::vector<std::uint32_t> links;
    for (; walk->IsValid(); walk->Next()) {
        links.push_back(walk->GetCurrent()->linkId);
        std::vector<GeoPointF> shape;
        const RouteElement& e = *walk->GetCurrent();
        // The link id of the current element goes in as the tag, because a shape is looked up by
        // tag. The copy must have taken the shapes along, since the source route is already gone.
        EXPECT_TRUE(
            walk->GetShapeOf(TaggedGeoPointF{e.startPoint.x, e.startPoint.y, e.linkId}, shape));
        EXPECT_EQ(shape.size(), 2u);
    }
    EXPECT_EQ(links, (std::vector<std::uint32_t>{100, 101, 102}));
    t->resetRouteResult();
    EXPECT_EQ(t->getRouteFirstValue(), -1);
}

TEST_F(TargetImplTest, ClonesAndIntermediateTargets) {
    ASSERT_TRUE(town.IsOpen());
    TargetHandle t = NewTarget();
    t->setCity(City(L"Bramwick"), L"");
    t->setLabel(L"Home");
    TargetHandle via = NewTarget();
    via->setCoordinates(GeoPointF{13.41f, 52.505f});
    t->setIntermediateTargets({via});
    ASSERT_EQ(t->getViaTargets().size(), 1u);
    EXPECT_NE(t->getViaTargets().front(), via.get()); // a clone of it
    // The clone has its own list of intermediate targets, which is why clearing the original's
    // list below leaves the clone's in place.
    TargetHandle copy = t->clone();
    EXPECT_EQ(copy->getLabel(), L"Home");
    EXPECT_EQ(copy->getCityName(), L"Bramwick");
    EXPECT_TRUE(copy->hasIntermediateTargets());
    // The return value tells whether there was anything to clear: true with one entry in the list,
    // false on the second call when it is empty.
    EXPECT_TRUE(t->clearIntermediateTargets());
    EXPECT_FALSE(t->clearIntermediateTargets());
    EXPECT_TRUE(copy->hasIntermediateTargets());
    // A city setter keeps country and city, and clears the texts.
    t->setFederalState(3);
    // State 3 is the one Bramwick itself lies in, yet setting it still drops the city: a broader
    // part does not keep a narrower one, even when they agree. The country above it stays.
    EXPECT_FALSE(t->hasCity());
    EXPECT_TRUE(t->hasCountry());
    EXPECT_EQ(t->getLabel(), L"");
}

TEST_F(TargetImplTest, AMapObjectWithoutCoordinatesIsPlacedByItsCity) {
    ASSERT_TRUE(town.IsOpen());
    TargetHandle t = NewTarget();
    t->setCity(City(L"Bramwick"), L"");
    // A caller gives no coordinates with the map object: the city places the target, and
    // nothing the caller passed in is taken or cached.
    t->setMapPoi(City(L"Eastfield"), 0.0f, 0.0f);
    EXPECT_TRUE(t->hasMapPoi());
    GeoPointF at{99.0f, 99.0f};
    ASSERT_TRUE(t->getPosition(at));
    EXPECT_FLOAT_EQ(at.x, 13.42f);
    // The starting values differ from those of the first call and from any real position in the
    // town, so a value kept from the caller's point would show up here.
    GeoPointF again{55.0f, 55.0f};
    ASSERT_TRUE(t->getPosition(again));
    EXPECT_FLOAT_EQ(again.x, 13.42f);
}

TEST_F(TargetImplTest, AnIndexObjectFarFromAnyPlaceGetsNoCity) {
    ASSERT_TRUE(town.IsOpen());
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    town.Core().getRetrievalEngine(engine);
    auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
    ASSERT_TRUE(objects);
    IMapObjectIteratorPtr it;
    // A box 0.002 degrees wide around the hut, with type bounds that pick out its type 7020, so
    // the hut is found by place and type, not by name.
    objects->QueryObjects(it, GeoRectF{14.999f, 50.999f, 15.001f, 51.001f}, 7020, 7021);
    MapObjectPtr hut;
    if (it && it->IsValid()) {
        it->Current(hut);
    }
    ASSERT_TRUE(hut);
    // The nearest place object lies more than a degree away: the search for a place around
    // the hut ends when its square is 1.1 degrees wide.
    TargetHandle t = NewTarget();
    // Setting an index object also starts a search for the city around it. A square 1.1 degrees
    // wide reaches 0.55 degrees to each side, while Eastfield, for one, lies about 1.5 degrees
    // away on both axes.
    t->setIndexObject(hut->GetId());
    ASSERT_TRUE(t->hasIndexObject());
    EXPECT_FALSE(t->hasCity());
    t->setIndexObject(TargetImpl::kNone);
    EXPECT_FALSE(t->hasIndexObject());
}

TEST_F(TargetImplTest, TheFacadeMakesTheShortLivedObjects) {
    ASSERT_TRUE(town.IsOpen());
    NavLibCoreImpl& core = town.Core();
    vexo::IntfPtr<TargetImpl> target;
    ASSERT_TRUE(core.TargetFactory(target));
    EXPECT_EQ(target->core(), &core);
    target->setCity(City(L"Bramwick"), L"");
    vexo::IntfPtr<StoredTargetRecord> record;
    ASSERT_TRUE(core.StoredTargetFactory(record));
    // The record is filled from a clone, and the city name read back shows that the clone carries
    // the looked-up texts as well as the ids.
    ASSERT_TRUE(record->assignFrom(target->clone()));
    EXPECT_EQ(record->cityName, L"Bramwick");
    // Without a street the display text shows where the target lies.
    EXPECT_EQ(target->getDisplayText(0), L"Bramwick, 13.4200 / 52.5150");
    vexo::IntfPtr<TargetStorageImpl> storage;
    ASSERT_TRUE(core.TargetStorageFactory(storage, L"\\favorites.txt"));
    EXPECT_EQ(storage->fileName(), L"\\favorites.txt");
    vexo::IntfPtr<RouteManagerImpl> route;
    ASSERT_TRUE(core.RouteManagerFactory(route));
    EXPECT_EQ(route->addTarget(target), 1);
    vexo::IntfPtr<RouteManagerImpl> second;
    // The first route manager is still held here, so the second cannot be given the same address
    // after a release, and the pointer comparison is meaningful.
    core.RouteManagerFactory(second);
    EXPECT_NE(second.get(), route.get()); // a new one for each call
}

} // namespace
