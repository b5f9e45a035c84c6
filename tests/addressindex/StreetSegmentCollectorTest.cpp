#include "addressindex/StreetSegmentCollector.h"

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

namespace {

// Long Street runs east in four touching segments A to D; D lies in another postal code
// and E, touching A, in another town. Far Street is a piece of the same name further east,
// touching none of them. North Lane/~Long Street meets A; a railway of the same name
// touches C; Long Street Stop is a point.
const char* const kStreets = R"(
road "Long Street" type 1010 : 13.3810 52.5310, 13.3850 52.5310
road "Long Street" type 1010 : 13.3850 52.5310, 13.3890 52.5310
road "Long Street" type 1010 : 13.3890 52.5310, 13.3930 52.5310
road "Long Street" type 1010 postal "12346" : 13.3930 52.5310, 13.3970 52.5310
road "Long Street" type 1010 in "Eastfield" : 13.3810 52.5310, 13.3810 52.5290
road "Long Street" type 1010 : 13.4300 52.5310, 13.4340 52.5310
road "North Lane/~Long Street" type 1010 : 13.3810 52.5310, 13.3810 52.5350
line "Long Street" type 2001 : 13.3890 52.5310, 13.3890 52.5330
poi "Long Street" type 7001 : 13.3900 52.5320
road "Longer Street" type 1010 : 13.3850 52.5310, 13.3850 52.5330
road "Short Street" type 1010 : 13.3960 52.5090, 13.4000 52.5090
road "Short Street" type 1010 : 13.4000 52.5090, 13.4040 52.5090
road "Short Street" type 1010 in "Bramwick" : 13.4040 52.5090, 13.4080 52.5090
road "Short Street" type 1010 postal "12346" : 13.4000 52.5090, 13.4000 52.5110
)";

// Short Street runs east through Old Town in S1 and S2, then S3, which the map puts into
// Bramwick itself; S4 leaves S2 to the north in another postal code.

class StreetSegmentCollectorTest : public ::testing::Test {
protected:
    StreetSegmentCollectorTest() : map_({}, 0, kStreets) {}

    std::uint32_t Id(const std::string& name, int nth) const {
        const auto& objects = map_.Map().Town().objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].name == name && nth-- == 0) {
                return map_.Map().IdOf(i, 0);
            }
        }
        ADD_FAILURE() << "no object " << name;
        return 0;
    }
    // Long Street's segments: A B C D (in order), E, the far piece.
    std::uint32_t Long(int n) const { return Id("Long Street", n); }

    static std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    StreetIndexMap map_;
};

TEST_F(StreetSegmentCollectorTest, ResultModesDecideWhereNeighboursMayLie) {
    const std::uint32_t north = Id("North Lane/~Long Street", 0);
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {0, Sorted({Long(0), Long(1), Long(2), Long(3), Long(4), north})},
        // Mode 2: only the start's postal code (D lies in 12346).
        {2, Sorted({Long(0), Long(1), Long(2), Long(4), north})},

    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        StreetSegmentCollector collector(map_.Dataset().get(), nullptr,
                                         StreetSegmentCollector::kNoArea);
        std::vector<std::uint32_t> out{99};
        ASSERT_TRUE(collector.Collect(Long(1), L"Long Street", out, c.mode));
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(StreetSegmentCollectorTest, AreaModesCompareTheDistrictsOfTheSegments) {
    const auto s = [this](int n) { return Id("Short Street", n); };
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {0, Sorted({s(0), s(1), s(2), s(3)})},
        {1, Sorted({s(0), s(1), s(3)})}, // S3 shares no district with S1
        {2, Sorted({s(0), s(1), s(2)})}, // S4 has another postal code
        {3, Sorted({s(0), s(1)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        StreetSegmentCollector collector(map_.Dataset().get(), nullptr,
                                         StreetSegmentCollector::kNoArea);
        std::vector<std::uint32_t> out;
        ASSERT_TRUE(collector.Collect(s(0), L"Short Street", out, c.mode));
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(StreetSegmentCollectorTest, FixedAreaKeepsTheStreetInsideIt) {
    // Bound to Bramwick: E (in Eastfield) is left out whatever the mode; mode 3 also
    // compares the postal code.
    const std::uint32_t north = Id("North Lane/~Long Street", 0);
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {1, Sorted({Long(0), Long(1), Long(2), Long(3), north})},
        {2, Sorted({Long(0), Long(1), Long(2), Long(3), north})},
        {3, Sorted({Long(0), Long(1), Long(2), north})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        std::set<std::uint32_t> second{1};
        StreetSegmentCollector collector(map_.Dataset().get(), &second,
                                         map_.Map().AreaRefOf("Bramwick"));
        std::vector<std::uint32_t> out;
        ASSERT_TRUE(collector.Collect(Long(0), L"Long Street", out, c.mode));
        EXPECT_EQ(out, c.expected);
        std::set<std::uint32_t> expectedSecond(c.expected.begin(), c.expected.end());
        expectedSecond.insert(1);
        EXPECT_EQ(second, expectedSecond) << "every id found goes to the second set too";
    }
}

TEST_F(StreetSegmentCollectorTest, StartsThatGiveOnlyThemselvesOrNothing) {
    StreetSegmentCollector collector(map_.Dataset().get(), nullptr,
                                     StreetSegmentCollector::kNoArea);
    std::vector<std::uint32_t> out{7};
    EXPECT_FALSE(collector.Collect(Long(0), L"", out, 0));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{7})) << "an empty name leaves the output";
    EXPECT_FALSE(collector.Collect(Long(0), L"Long", out, 0)) << "a prefix is no part";
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(collector.Collect(0x0FFFFFF0u, L"Long Street", out, 0)) << "no such object";

    const std::uint32_t stop = Id("Long Street", 7); // the point
    ASSERT_TRUE(collector.Collect(stop, L"Long Street", out, 0));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{stop}));

    // The railway touches C but is no street type; the far piece touches nothing.
    ASSERT_TRUE(collector.Collect(Long(5), L"Long Street", out, 0));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{Long(5)}));

    // A label part after a tilde matches with and without the tilde; the first part only
    // without it.
    const std::uint32_t north = Id("North Lane/~Long Street", 0);
    ASSERT_TRUE(collector.Collect(north, L"~Long Street", out, 0));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{north})) << "A has no tilde before its name";
    ASSERT_TRUE(collector.Collect(north, L"North Lane", out, 0));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{north}));
    EXPECT_FALSE(collector.Collect(north, L"~North Lane", out, 0));
}

// The collector reads the map in tiles around the segments it reaches: a street across the
// prime meridian (tiles on both sides of 0; the map's sign mode holds negative longitudes
// only), across many tile edges, and
// with one segment so long that its neighbourhood is read at once, is gathered whole; a
// piece of the same name beyond reach and a road of another name are not.
TEST(StreetSegmentCollectorTiles, AStreetAcrossTileEdgesAndZeroIsGatheredWhole) {
    FixtureTown town;
    town.levels.push_back(FixtureLevel());
    std::vector<std::size_t> street; // object indexes of the segments that belong
    auto road = [&](const char* name, double x0, double y0, double x1, double y1) {
        FixtureObject o;
        o.name = name;
        o.type = 1004;
        o.points = {{x0, y0}, {x1, y1}};
        town.objects.push_back(o);
        return town.objects.size() - 1;
    };
    const double y = 0.01;
    for (int i = 0; i < 8; ++i) { // east from 0.01 W to 0.01 E
        street.push_back(road("Meridian Way", -0.01 + 0.0025 * i, y, -0.0075 + 0.0025 * i, y));
    }
    street.push_back(road("Meridian Way", 0, y, 0, y - 0.006)); // south from the meridian
    street.push_back(road("Meridian Way", 0, y - 0.006, 0, y - 0.0085));
    street.push_back(road("Meridian Way", 0.01, y, 0.41, y));            // over a hundred tiles
    street.push_back(road("Meridian Way", 0.41, y, 0.4125, y + 0.0005)); // reached through it
    const std::size_t beyond = road("Meridian Way", -0.03, y, -0.02, y);
    const std::size_t other = road("Meridian Lane", -0.005, y, -0.005, y + 0.003);

    TempDeviceRoot root;
    const FixtureMapWriter map(town);
    map.WriteFolder(root, L"\\Maps\\Zero");
    BlockCachePtr cache;
    CreateBlockCache(cache, 4096);
    MapDatasetPtr dataset;
    CreateDatasets(dataset, cache);
    ASSERT_TRUE(dataset->Open((L"\\Maps\\Zero\\" + map.LevelFileName()).c_str(), 0));

    std::vector<std::uint32_t> expected;
    for (std::size_t i : street) {
        expected.push_back(map.IdOf(i, 0));
    }
    std::sort(expected.begin(), expected.end());
    // From a segment west of the meridian, from the far end and from the long segment.
    for (std::size_t start : {street[1], street.back(), street[10]}) {
        SCOPED_TRACE(testing::Message() << "from object " << start);
        StreetSegmentCollector collector(dataset.get(), nullptr, StreetSegmentCollector::kNoArea);
        std::vector<std::uint32_t> out;
        ASSERT_TRUE(collector.Collect(map.IdOf(start, 0), L"Meridian Way", out, 0));
        EXPECT_EQ(out, expected);
        EXPECT_EQ(std::count(out.begin(), out.end(), map.IdOf(beyond, 0)), 0);
        EXPECT_EQ(std::count(out.begin(), out.end(), map.IdOf(other, 0)), 0);
    }
}

TEST(StreetSegmentCollectorLabels, LabelPartsAndSeparators) {
    struct Case {
        const wchar_t* label;
        const wchar_t* name;
        bool holds;
    };
    const Case cases[] = {
        {L"Upper/Lower~Kings Road", L"Kings Road", true},
        {L"Upper/Lower~Kings Road", L"~Kings Road", true},
        {L"Upper/Lower~Kings Road", L"Upper", true},
        {L"Upper/Lower~Kings Road", L"~Upper", false},
        {L"Upper/Lower~Kings Road", L"Lower", true},
        {L"Upper/Lower~Kings Road", L"Kings", false},
        {L"Kings Roadway", L"Kings Road", false},
        {L"Old Kings Road\\Kings Road", L"Kings Road", true},
        {L"A~~B", L"~B", true},
        {L"", L"A", false},
        {L"A", L"~", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.label)) << " "
                                        << testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(StreetSegmentCollector::LabelHoldsPart(c.label, c.name), c.holds);
    }
}

} // namespace
