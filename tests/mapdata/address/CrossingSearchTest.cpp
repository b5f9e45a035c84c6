#include "mapdata/address/CrossingSearch.h"

#include "tests/mapdata/address/AddressMap.h"

#include <gtest/gtest.h>

namespace {

struct Crossing {
    std::uint32_t id;
    std::wstring area;
    std::wstring street;
    GeoPointF at;
};

class CrossingSearchTest : public ::testing::Test {
protected:
    std::vector<Crossing> Find(const std::vector<std::uint32_t>& ids, std::uint8_t areaNames = 0,
                               const std::wstring& street = L"Kings Road") {
        const AddressResultShape shape = map_.Shape(areaNames);
        std::vector<AddressResultItemPtr> result;
        FindCrossings(&shape, result, street, ids);
        std::vector<Crossing> out;
        for (const AddressResultItemPtr& item : result) {
            out.push_back({item->GetObjectId(), item->GetAreaPart(), item->GetStreetPart(),
                           item->GetPosition()});
        }
        return out;
    }

    // The point in degrees as the map stores it.
    static GeoPointF At(double lon, double lat) {
        return MicroDegreesToDegrees(
            GeoPoint{static_cast<std::int32_t>(std::llround(lon * 1e5)) * 10,
                     static_cast<std::int32_t>(std::llround(lat * 1e5)) * 10});
    }

    static void ExpectAt(const Crossing& c, const GeoPointF& p) {
        EXPECT_EQ(c.at.x, p.x);
        EXPECT_EQ(c.at.y, p.y);
    }

    AddressMap map_;
    std::uint32_t s1_ = map_.Id("Upper/Lower~Kings Road");
    std::uint32_t s2_ = map_.Id("Upper/Lower~Kings Road", 1);
};

TEST_F(CrossingSearchTest, FindsTheCrossingStreetsAtTheEndsSortedByName) {
    const std::uint32_t abbey = map_.Id("Abbey Lane");
    const std::uint32_t upper = map_.Id("ABBEY LANE");
    const std::uint32_t queens = map_.Id("Queens Walk");
    ASSERT_LT(abbey, upper);

    const std::vector<Crossing> found = Find({s1_, s2_});
    // Abbey Lane where S1 starts (its second object, at S2's end, has a name already
    // seen); ABBEY LANE at S2's end sorts with it, the smaller id first; Queens Walk at the
    // junction of S1 and S2, which are not crossings of each other. Kings Yard and Kings
    // Mews are of other types, Crown Street carries the street's own name.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, abbey);
    EXPECT_EQ(found[0].street, L"Abbey Lane");
    EXPECT_EQ(found[0].area, L"");
    ExpectAt(found[0], At(13.4300, 52.5300));
    EXPECT_EQ(found[1].id, upper);
    EXPECT_EQ(found[1].street, L"ABBEY LANE");
    ExpectAt(found[1], At(13.4400, 52.5300));
    EXPECT_EQ(found[2].id, queens);
    EXPECT_EQ(found[2].street, L"Queens Walk");
    ExpectAt(found[2], At(13.4350, 52.5300));

    // The order of the street's objects decides which object of a name is found first.
    const std::vector<Crossing> reversed = Find({s2_, s1_});
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0].id, map_.Id("Abbey Lane", 1));
    ExpectAt(reversed[0], At(13.4400, 52.5300));
}

TEST_F(CrossingSearchTest, AreaNamesGoBeforeTheStreetNameAndTheSortUsesTheStreetPart) {
    const std::vector<Crossing> found = Find({s1_, s2_}, 1);
    ASSERT_EQ(found.size(), 3u);
    for (const Crossing& c : found) {
        EXPECT_EQ(c.area, L"Lower");
    }
    EXPECT_EQ(found[0].street, L"Abbey Lane");
    EXPECT_EQ(found[1].street, L"ABBEY LANE");
    EXPECT_EQ(found[2].street, L"Queens Walk");
}

TEST_F(CrossingSearchTest, ObjectsWithoutTwoPointsAddNoCrossing) {
    // Kings Kiosk is a point where Abbey Lane starts, and ids that name no object read
    // without points: none of them is probed, so Abbey Lane is still found where S1
    // starts.
    const std::vector<Crossing> found =
        Find({map_.Id("Kings Kiosk"), 0xFFFFFFFF, 0x7FFF05, 5, s1_, s2_});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, map_.Id("Abbey Lane"));
    ExpectAt(found[0], At(13.4300, 52.5300));

    EXPECT_TRUE(Find({map_.Id("Kings Kiosk")}).empty());
    EXPECT_TRUE(Find({}).empty());
}

TEST_F(CrossingSearchTest, JunctionPointIsTheSharedEndPoint) {
    const AddressResultShape shape = map_.Shape();
    const std::uint32_t queens = map_.Id("Queens Walk");
    const GeoPoint shared = JunctionPoint(&shape, s1_, queens, 1);
    EXPECT_EQ(shared.x, 13435000);
    EXPECT_EQ(shared.y, 52530000);
    // Queens Walk starts at S2's first point, which it shares; S1's first point it does not.
    EXPECT_EQ(JunctionPoint(&shape, s2_, queens, 0).x, 13435000);
    const GeoPoint none = JunctionPoint(&shape, s1_, queens, 0);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(JunctionPoint(&shape, s1_, queens, 2).x, 0);
    EXPECT_EQ(JunctionPoint(&shape, 0xFFFFFFFF, queens, 0).x, 0);
}

} // namespace
