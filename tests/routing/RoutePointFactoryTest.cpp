/*
 * Checks how the factory turns ids, coordinates, GPS matches and address results into route
 * points, using a fake map filled by each test. Every test adds its objects first, asks the
 * factory, then reads kind, object id, position and candidates from the result. Two outcomes
 * recur: a fallback to the nearest road when the wanted object has no usable shape, and an empty
 * point when there is nothing to place. Shapes are mostly straight west-east lines, so a snapped
 * point keeps its x and takes the y of the line.
 */
#include "routing/RoutePointFactory.h"

#include "mapdata/address/AddressPosition.h"
#include "tests/support/routing/FakeRouteMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands for "no object" in two places: NearestRoad returns it when no road is found, and
// GetObjectId returns it when there is no single candidate with an object.
constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
// Centre of the map bounds set in Factory; x is longitude and y latitude.
const GeoPointF kP{13.5f, 52.5f};

// The member order matters: members are initialised in declaration order, and both map and factory
// are built from mapPtr. The raw pointer map reaches the fake's own functions and counters, and
// does not own the object.
struct Factory {
    Factory() : mapPtr(new FakeRouteMap()), map(static_cast<FakeRouteMap*>(mapPtr.get())) {
        // One degree each way. The tests rely on x = 14.0 being the border and x = 14.5 lying
        // outside.
        map->SetBounds(GeoRectF{13.0f, 52.0f, 14.0f, 53.0f});
    }
    RouteMapAccessPtr mapPtr;
    FakeRouteMap* map;
    RoutePointFactory factory{mapPtr};
};

// A street result that only knows where its house numbers lie: every number asked for is
// recorded, and the configured locations are handed out.
class LocatedStreet : public ISearchResultList {
public:
    std::uint32_t GetKey() override { return 0; }
    const std::wstring& GetName() override { return name_; }
    const std::wstring& GetPrimaryName() override { return name_; }
    std::uint16_t GetLanguage() override { return 0; }
    const wchar_t* GetPostalCode() override { return L""; }
    const std::wstring& GetTypeName() override { return name_; }
    std::uint16_t GetTypeCode() override { return 0; }
    void GetAreaIds(std::vector<std::uint32_t>& out, std::int32_t) override { out.clear(); }
    const std::vector<std::uint32_t>& GetSegmentIds() override { return segments_; }
    void GetCrossings(std::vector<SearchResultPtr>& out) override { out.clear(); }
    bool HasHouseNumbers() override { return true; }
    bool ContainsHouseNumber(const HouseNumber&) override { return true; }
    bool GetHouseNumberRanges(HouseNumberRanges&) override { return false; }
    bool GetHouseNumbers(std::vector<std::wstring>&) override { return false; }
    // The number does not filter anything: asking for 12, 0 or 3 gives the same list, so the
    // choice among locations is left to the caller. Old entries in out are dropped, and each call
    // hands out new copies.
    void GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                 const HouseNumber& number) override {
        asked.push_back(number.value);
        out.clear();
        for (const AddressPosition& p : locations)
            out.push_back(AddressPositionPtr(new AddressPosition(p)));
    }
    bool GetAreaNames(std::int32_t, std::vector<std::wstring>&) override { return false; }

    std::vector<AddressPosition> locations;
    // Grows with each call and is not reset, so back() is the latest number asked for.
    std::vector<std::uint32_t> asked;

private:
    std::wstring name_ = L"Mill Lane";
    std::vector<std::uint32_t> segments_;
};

} // namespace

TEST(RoutePointFactoryTest, TheNearestRoadIsTakenFromTheFirstSquareThatHoldsOne) {
    Factory f;
    // Road 10 lies about 300 m north of p with both its points in the smallest square; road
    // 20 runs through p but has its points far outside it.
    f.map->AddObject(10, 0, {{13.499f, 52.5027f}, {13.501f, 52.5027f}});
    f.map->AddObject(20, 0, {{13.49f, 52.5f}, {13.51f, 52.5f}});
    EXPECT_EQ(f.factory.NearestRoad(kP), 10u) << "the smaller square decides";
    EXPECT_EQ(f.map->areaQueries, 1);

    f.map->RemoveObject(10);
    // The fake keeps counting across calls; without the reset the next check would see 3 instead
    // of 2.
    f.map->areaQueries = 0;
    EXPECT_EQ(f.factory.NearestRoad(kP), 20u) << "found in the next square";
    EXPECT_EQ(f.map->areaQueries, 2);

    struct Case {
        GeoPointF point;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{0.0f, 52.5f}, kNoObject},  // a 0.0 coordinate finds no road
        {{13.5f, 0.0f}, kNoObject},  //
        {{14.5f, 52.5f}, kNoObject}, // outside the map
        {{14.0f, 52.5f}, 20u},       // the border counts as inside (road 20 within 0.5 degrees)
    };
    // Road 10 is already gone here, so 20 is the only road that can be found.
    for (const Case& c : cases) {
        EXPECT_EQ(f.factory.NearestRoad(c.point), c.expected) << c.point.x << " " << c.point.y;
    }
    f.map->RemoveObject(20);
    EXPECT_EQ(f.factory.NearestRoad(kP), kNoObject) << "no road anywhere";
    EXPECT_EQ(RoutePointFactory(RouteMapAccessPtr()).NearestRoad(kP), kNoObject) << "no map";
}

TEST(RoutePointFactoryTest, PointsArePlacedOnTheirObjectOrTheNearestRoad) {
    Factory f;
    f.map->AddObject(10, 0, {{13.49f, 52.5f}, {13.50f, 52.5f}, {13.51f, 52.5f}});
    f.map->AddObject(30, 0, {{13.5001f, 52.5001f}}, false); // a single point, no road

    // About 0.001 degrees north of the line, inside its second segment: only y changes, while the
    // reference point stays the first shape point, x = 13.49.
    RoutePointPtr on = f.factory.At(GeoPointF{13.505f, 52.501f}, 10);
    ASSERT_EQ(on->GetCandidateCount(), 1u);
    EXPECT_EQ(on->GetKind(), static_cast<std::uint32_t>(RoutePoint::kOnObject));
    EXPECT_EQ(on->GetObjectId(), 10u);
    EXPECT_FLOAT_EQ(on->GetPosition().y, 52.5f) << "snapped onto the shape";
    EXPECT_EQ(on->CandidatesBegin()->referencePoint.x, 13.49f);

    // The requested position is far from object 30 and does not decide: the search for a road
    // starts at the object's own point.
    RoutePointPtr single = f.factory.At(GeoPointF{13.6f, 52.6f}, 30);
    EXPECT_EQ(single->GetKind(), static_cast<std::uint32_t>(RoutePoint::kSinglePointObject));
    EXPECT_EQ(single->GetObjectId(), 10u) << "the road nearest to the object's point";

    RoutePointPtr missing = f.factory.At(kP, 99);
    EXPECT_EQ(missing->GetKind(), static_cast<std::uint32_t>(RoutePoint::kNearestRoad));
    EXPECT_EQ(missing->GetObjectId(), 10u);

    // Nowhere near a road: the point itself on no object.
    RoutePointPtr lost = f.factory.At(GeoPointF{14.5f, 52.5f}, kNoObject);
    // Not the same as nothing placed: the position survives, which needs exactly one candidate,
    // but that candidate names no object.
    EXPECT_EQ(lost->GetObjectId(), kNoObject);
    EXPECT_EQ(lost->GetPosition().x, 14.5f);
}

TEST(RoutePointFactoryTest, AWholeObjectStartsAtItsMiddleShapePoint) {
    Factory f;
    const std::vector<GeoPointF> five{
        {13.40f, 52.5f}, {13.41f, 52.5f}, {13.42f, 52.5f}, {13.43f, 52.5f}, {13.44f, 52.5f}};
    f.map->AddObject(5, 0, five);
    // The first four of the same points. With integer division 5 / 2 and 4 / 2 both give index 2,
    // hence x = 13.42 for both ids.
    f.map->AddObject(4, 0, {five.begin(), five.begin() + 4});
    for (const std::uint32_t id : {5u, 4u}) {
        RoutePointPtr p = f.factory.OnObject(id);
        ASSERT_EQ(p->GetCandidateCount(), 1u);
        EXPECT_EQ(p->GetPosition().x, 13.42f) << id << " shape points: point 2";
    }
    // Unlike At, an unknown id does not fall back to a road here, although objects 4 and 5 are on
    // the map.
    RoutePointPtr none = f.factory.OnObject(99);
    EXPECT_EQ(none->GetCandidateCount(), 0u);
    EXPECT_EQ(none->GetKind(), static_cast<std::uint32_t>(RoutePoint::kNothingPlaced));
}

TEST(RoutePointFactoryTest, AGpsPositionStartsOnItsSegmentInTravelDirection) {
    Factory f;
    const GeoPointF a{13.49f, 52.5f}, b{13.51f, 52.5f};
    // Stored from a to b, against the direction of travel, so the shape has to be turned before
    // distances are measured.
    f.map->AddObject(10, 0, {a, b});
    GPSPosition position;
    position.fix.longitude = 13.5f;
    position.fix.latitude = 52.5001f;
    position.matchedA = GeoPointF{13.5f, 52.5f};
    position.matchedB = b; // driving from b to a
    position.matchedC = a;
    position.elementId = 10;
    RoutePointPtr p = f.factory.FromGpsPosition(position);
    ASSERT_EQ(p->GetCandidateCount(), 1u);
    EXPECT_EQ(p->GetKind(), static_cast<std::uint32_t>(RoutePoint::kGpsPosition));
    // This check proves the turn. The distance below cannot, because the point lies halfway and is
    // about 677 m (0.01 degrees of longitude at 52.5 north) from either end.
    EXPECT_EQ(p->CandidatesBegin()->referencePoint.x, b.x) << "measured from the segment start";
    EXPECT_EQ(p->GetPosition().x, 13.5f);
    EXPECT_NEAR(p->CandidatesBegin()->distanceAlong, 677.0f, 10.0f);

    // Without a usable fix the matched point is placed on the nearest road.
    position.fix.longitude = 0.0f;
    RoutePointPtr unmatched = f.factory.FromGpsPosition(position);
    // One zero coordinate is enough to make the fix unusable. The element id is still 10, but the
    // kind shows that the road was found by searching.
    EXPECT_EQ(unmatched->GetKind(), static_cast<std::uint32_t>(RoutePoint::kNearestRoad));
    EXPECT_EQ(unmatched->GetObjectId(), 10u);
}

TEST(RoutePointFactoryTest, ObjectsGiveOneCandidateEachThatHasAShape) {
    // Walks a fixed list once. GetCurrent does not check its index, so IsValid must be true before
    // it is called; nothing moves the position back.
    struct Ids : ObjectIdIterator {
        explicit Ids(std::vector<std::uint32_t> v) : ids(std::move(v)) {}
        void Next() override { ++at; }
        std::uint32_t GetCurrent() override { return ids[at]; }
        bool IsValid() override { return at < ids.size(); }
        std::vector<std::uint32_t> ids;
        std::size_t at = 0;
    };
    Factory f;
    f.map->AddObject(10, 0, {{13.40f, 52.5f}, {13.41f, 52.5f}, {13.42f, 52.5f}});
    f.map->AddObject(20, 0, {{13.50f, 52.6f}, {13.51f, 52.6f}, {13.52f, 52.6f}});
    Ids walk({10, 99, 20});
    RoutePointPtr p = f.factory.FromObjects(walk);
    ASSERT_EQ(p->GetCandidateCount(), 2u) << "the missing object 99 is skipped";
    EXPECT_EQ(p->CandidatesBegin()[0].objectId, 10u);
    // The middle shape point again: 3 / 2 gives index 1. Candidates keep the order of the ids.
    EXPECT_EQ(p->CandidatesBegin()[0].placedPoint.x, 13.41f);
    EXPECT_EQ(p->CandidatesBegin()[1].objectId, 20u);
    EXPECT_EQ(p->GetKind(), static_cast<std::uint32_t>(RoutePoint::kOnObject));
    EXPECT_EQ(p->GetObjectId(), kNoObject) << "no single candidate";
    Ids empty({});
    EXPECT_EQ(f.factory.FromObjects(empty)->GetKind(),
              static_cast<std::uint32_t>(RoutePoint::kNothingPlaced));
}

TEST(RoutePointFactoryTest, AnAddressIsPlacedOnTheFirstLocationOfItsStreet) {
    Factory f;
    f.map->AddObject(10, 0, {{13.49f, 52.5f}, {13.50f, 52.5f}, {13.51f, 52.5f}});
    LocatedStreet street;
    // Two locations, so that taking the first (x = 13.495) can be told from taking the last.
    street.locations = {AddressPosition(L"12", GeoPointF{13.495f, 52.5002f}, 10),
                        AddressPosition(L"14", GeoPointF{13.505f, 52.5002f}, 10)};

    struct Case {
        std::uint32_t number;
        std::uint32_t kind;
    };
    // Number 0 asks for the street without a house number: the placing is the same, only the kind
    // changes to kAddress.
    for (const Case c : {Case{12, RoutePoint::kHouseNumber}, Case{0, RoutePoint::kAddress}}) {
        RoutePointPtr point = f.factory.FromAddress(&street, c.number);
        ASSERT_EQ(point->GetCandidateCount(), 1u) << c.number;
        EXPECT_EQ(point->GetKind(), c.kind) << c.number;
        EXPECT_EQ(point->GetObjectId(), 10u);
        EXPECT_FLOAT_EQ(point->GetPosition().x, 13.495f) << "the first location";
        EXPECT_FLOAT_EQ(point->GetPosition().y, 52.5f) << "snapped onto the road";
        // The number reaches the street unchanged, 0 included.
        EXPECT_EQ(street.asked.back(), c.number);
    }

    // A location on an object without shape is placed on the nearest road instead, and
    // keeps that placing's kind.
    street.locations = {AddressPosition(L"3", GeoPointF{13.5f, 52.5003f}, 77)};
    // Object 77 is not on the map, so the kind is not kHouseNumber even though a number was given.
    EXPECT_EQ(f.factory.FromAddress(&street, 3)->GetKind(),
              static_cast<std::uint32_t>(RoutePoint::kNearestRoad));

    // No location, or no result: nothing placed.
    street.locations.clear();
    EXPECT_EQ(f.factory.FromAddress(&street, 3)->GetCandidateCount(), 0u);
    EXPECT_EQ(f.factory.FromAddress(nullptr, 3)->GetKind(),
              static_cast<std::uint32_t>(RoutePoint::kNothingPlaced));
}
