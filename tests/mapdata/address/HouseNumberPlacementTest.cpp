#include "mapdata/address/HouseNumberPlacement.h"

#include "framework/geo/GeoMath.h"
#include "tests/mapdata/address/AddressMap.h"

#include <gtest/gtest.h>

namespace {

HouseNumber Number(std::uint32_t value) {
    return HouseNumber{value, 0};
}

double Metres(const GeoPointF& a, const GeoPointF& b) {
    return SphericalDistance(a.x, a.y, b.x, b.y);
}

struct Located {
    std::uint32_t id;
    GeoPointF at;
    std::wstring text;
};

std::vector<Located> Locate(AddressMap& map, const std::vector<std::uint32_t>& ids,
                            std::uint32_t number, bool firstOnly, std::uint8_t areaNames = 0,
                            const std::wstring& street = L"Kings Road") {
    const AddressResultShape shape = map.Shape(areaNames);
    std::vector<AddressPositionPtr> result;
    LocateHouseNumber(&shape, result, ids, Number(number), firstOnly, street);
    std::vector<Located> out;
    for (const AddressPositionPtr& p : result) {
        out.push_back({p->GetObjectId(), p->GetPosition(), p->GetName()});
    }
    return out;
}

class HouseNumberPlacementTest : public ::testing::Test {
protected:
    // Quiet Row lists numbers along the street (schemes below 10); Every Row has every
    // number from 10 to 12 on both sides.
    AddressMap map_{kAddressStreets,
                    {{"Quiet Row", 3, 2, 1, 2},
                     {"Quiet Row", 3, 2, 7, 8},
                     {"Every Row", 14, 14, 10, 10},
                     {"Every Row", 14, 14, 12, 12}}};
};

TEST_F(HouseNumberPlacementTest, NumbersOfARangeLieAtTheCentresOfEqualParts) {
    // Test Row runs 100 m north; 1-7 and 2-8 are four numbers on each side.
    const std::uint32_t row = map_.Id("Test Row");
    const std::vector<GeoPointF> points = map_.Points(row);
    ASSERT_EQ(points.size(), 2u);
    const double length = Metres(points[0], points[1]);
    ASSERT_NEAR(length, 100.0, 0.1);
    const struct {
        std::uint32_t number;
        double metres;
    } cases[] = {{5, 62.5}, {1, 12.5}, {7, 87.5}, {2, 12.5}, {6, 62.5}};
    for (const auto& c : cases) {
        const std::vector<Located> at = Locate(map_, {row}, c.number, true, 0, L"Test Row");
        ASSERT_EQ(at.size(), 1u) << c.number;
        EXPECT_EQ(at[0].id, row);
        EXPECT_EQ(at[0].text, L"Test Row");
        // The plane works in float degrees: at this latitude they resolve 0.42 m.
        EXPECT_NEAR(Metres(points[0], at[0].at), c.metres * length / 100.0, 0.3) << c.number;
        EXPECT_NEAR(at[0].at.x, points[0].x, 1e-5);
    }
}

TEST_F(HouseNumberPlacementTest, RangesSpreadOverEverySegmentOfTheStreet) {
    // Main Street: 1-19 are ten numbers; 5 lies a quarter of the way, on the first segment.
    const std::uint32_t main = map_.Id("Main Street");
    const std::vector<GeoPointF> points = map_.Points(main);
    ASSERT_EQ(points.size(), 3u);
    const double first = Metres(points[0], points[1]);
    const double length = first + Metres(points[1], points[2]);
    const std::vector<Located> at = Locate(map_, {main}, 5, true, 0, L"Main Street");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(Metres(points[0], at[0].at), 0.25 * length, 1.0);
    EXPECT_NEAR(at[0].at.y, points[0].y, 1e-5);

    // 17 (index 8 of 10) lies on the second segment, 85 % of the way.
    const std::vector<Located> late = Locate(map_, {main}, 17, true, 0, L"Main Street");
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NEAR(first + Metres(points[1], late[0].at), 0.85 * length, 1.0);
}

TEST_F(HouseNumberPlacementTest, NumbersOutsideRangesLieAtTheMiddlePoint) {
    // Quiet Row's record lists numbers along the street (mode 0): no interpolation.
    const std::uint32_t row = map_.Id("Quiet Row");
    const std::vector<GeoPointF> points = map_.Points(row);
    ASSERT_EQ(points.size(), 2u);
    for (std::uint32_t number : {1u, 5u, 8u}) {
        const std::vector<Located> at = Locate(map_, {row}, number, false);
        ASSERT_EQ(at.size(), 1u) << number;
        EXPECT_EQ(at[0].at.x, points[1].x);
        EXPECT_EQ(at[0].at.y, points[1].y);
    }
}

TEST_F(HouseNumberPlacementTest, AStreetWithoutLengthPlacesAtItsPoint) {
    // The record asks for interpolation, but a shape of no length places no point: the
    // middle point stands in.
    const std::uint32_t still = map_.Id("Still Row");
    const std::vector<GeoPointF> points = map_.Points(still);
    ASSERT_EQ(points.size(), 2u);
    const std::vector<Located> at = Locate(map_, {still}, 5, false);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].at.x, points[1].x);
    EXPECT_EQ(at[0].at.y, points[1].y);
}

TEST_F(HouseNumberPlacementTest, EveryHolderGivesOnePositionInIdOrder) {
    const std::uint32_t s1 = map_.Id("Upper/Lower~Kings Road");
    const std::uint32_t row = map_.Id("Test Row");
    ASSERT_LT(s1, row);
    const std::vector<Located> both = Locate(map_, {row, s1, row}, 3, false);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].id, s1);
    EXPECT_EQ(both[1].id, row);

    // First-only stops at the first holder in the street's order.
    const std::vector<Located> first = Locate(map_, {row, s1}, 3, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, row);
}

TEST_F(HouseNumberPlacementTest, FirstOnlyFallsBackToTheMiddleOfTheNearestObject) {
    const std::uint32_t s1 = map_.Id("Upper/Lower~Kings Road");
    const std::uint32_t test = map_.Id("Test Row");
    const std::uint32_t quiet = map_.Id("Quiet Row");

    // No object has 99: without first-only nothing, with it one position.
    EXPECT_TRUE(Locate(map_, {test}, 99, false).empty());
    const std::vector<Located> one = Locate(map_, {test}, 99, true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].at.y, map_.Points(test)[1].y);

    // Of several, the object nearest to the centroid of all their points: Test Row, not the
    // first one listed.
    for (std::uint32_t number : {99u, 0u}) {
        const std::vector<Located> nearest = Locate(map_, {s1, quiet, test}, number, true);
        ASSERT_EQ(nearest.size(), 1u) << number;
        EXPECT_EQ(nearest[0].id, test);
        EXPECT_EQ(nearest[0].at.x, map_.Points(test)[1].x);
    }
    EXPECT_TRUE(Locate(map_, {s1, quiet, test}, 0, false).empty());
    EXPECT_TRUE(Locate(map_, {}, 3, true).empty());
    // Ids that name no object give no position, and no fallback.
    EXPECT_TRUE(Locate(map_, {0xFFFFFFFF}, 3, true).empty());
}

TEST_F(HouseNumberPlacementTest, AreaNamesReplaceTheStreetNameOnRequest) {
    const std::uint32_t s1 = map_.Id("Upper/Lower~Kings Road");
    const std::vector<Located> plain = Locate(map_, {s1}, 5, true, 0);
    const std::vector<Located> area = Locate(map_, {s1}, 5, true, 1);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(plain[0].text, L"Kings Road");
    EXPECT_EQ(area[0].text, L"Lower");
}

TEST_F(HouseNumberPlacementTest, FindsWhetherAnyObjectHoldsTheNumber) {
    const AddressResultShape shape = map_.Shape();
    const std::uint32_t s1 = map_.Id("Upper/Lower~Kings Road");
    const std::uint32_t s2 = map_.Id("Upper/Lower~Kings Road", 1);
    EXPECT_TRUE(FindObjectWithHouseNumber(&shape, {s1, s2}, Number(13)));
    EXPECT_TRUE(FindObjectWithHouseNumber(&shape, {map_.Id("Queens Walk"), s1}, Number(4)));
    EXPECT_FALSE(FindObjectWithHouseNumber(&shape, {s1, s2}, Number(17)));
    EXPECT_FALSE(FindObjectWithHouseNumber(&shape, {s1, s2}, Number(0)));
    EXPECT_FALSE(FindObjectWithHouseNumber(&shape, {}, Number(3)));
}

TEST_F(HouseNumberPlacementTest, CollectsTheNumbersOfAllObjectsInTextOrder) {
    const AddressResultShape shape = map_.Shape();
    std::vector<std::wstring> texts;
    EXPECT_TRUE(CollectHouseNumbers(&shape, {map_.Id("Even Row"), map_.Id("Every Row")}, texts));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"10", L"11", L"12", L"2", L"4", L"6", L"8"}));

    // Texts already in the list take part in the order and lose their repeats.
    std::vector<std::wstring> merged{L"3", L"10", L"3"};
    EXPECT_TRUE(CollectHouseNumbers(&shape, {map_.Id("Every Row")}, merged));
    EXPECT_EQ(merged, (std::vector<std::wstring>{L"10", L"11", L"12", L"3"}));

    std::vector<std::wstring> none;
    EXPECT_FALSE(CollectHouseNumbers(&shape, {map_.Id("Queens Walk")}, none));
}

} // namespace

namespace {

// A damaged record whose range runs from 1 to 3,221,225,493 holds every number; the number
// is placed at once, at the street's middle, instead of along three billion parts.
TEST(HouseNumberPlacementDamagedTest, AnEndlessRangeOfADamagedRecordLiesAtTheMiddlePoint) {
    AddressMap map{kAddressStreets,
                   {{"Every Row", 14, 14, 1, 1}, {"Every Row", 14, 14, 3221225493u, 3221225493u}}};
    const std::uint32_t row = map.Id("Every Row");
    const std::vector<GeoPointF> points = map.Points(row);
    ASSERT_EQ(points.size(), 2u);
    const std::vector<Located> at = Locate(map, {row}, 5, false, 0, L"Every Row");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].id, row);
    EXPECT_EQ(at[0].at.x, points[1].x); // the middle point of two is the later one
    EXPECT_EQ(at[0].at.y, points[1].y);
}

TEST(HouseNumberPlacementDamagedTest, RangesUpToTheListingCapArePlacedAlongTheStreet) {
    // A street of 100 m running north.
    const std::vector<GeoPointF> points{{13.4490f, 52.5200f}, {13.4490f, 52.5209f}};
    const double length = Metres(points[0], points[1]);
    const std::uint32_t cap = static_cast<std::uint32_t>(HouseNumberInfo::kMaxListedPerRange);
    const struct {
        HouseNumberPosition at;
        double metres; // from the first point
    } cases[] = {
        {{0, 4}, length / 8},             // the centre of the first of four parts
        {{3, 4}, length * 7 / 8},         // of the last
        {{0, cap}, length / (2.0 * cap)}, // the longest range placed along
        {{0, cap + 1}, length},           // longer: the middle point, the later of two
        {{7, 0xFFFFFFFFu}, length},       // the longest count there is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.count);
        const GeoPointF p = PlaceHouseNumberInRange(points, c.at);
        EXPECT_NEAR(Metres(points[0], p), c.metres, 0.5); // float degrees: about 0.1 m
    }
    EXPECT_EQ(PlaceHouseNumberInRange({}, {0, 3}).x, 0.0f);
}

} // namespace
