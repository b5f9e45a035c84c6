#include "addressindex/NameResultList.h"

#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Twin Lane: a far piece F (listed first, so its id is the smallest), then T1 and T2,
// which touch, all labelled after a tilde. T2 has the postal code "ab12". Side Lane
// carries Twin Lane only as its first part, not after a tilde.
const char* const kStreets = R"(
postal "ab12" in "Bramwick" box 13.3885 52.4910 13.3900 52.4990
road "~Twin Lane" type 1010 : 13.3950 52.4950, 13.3960 52.4950
road "~Twin Lane" type 1010 houses 1-5 2-6 : 13.3810 52.4950, 13.3850 52.4950
road "~Twin Lane" type 1010 postal "ab12" houses 7-9 8-10 : 13.3850 52.4950, 13.3890 52.4950
road "Twin Lane/~Side Lane" type 1010 : 13.3810 52.4950, 13.3810 52.4980
)";

class NameResultListTest : public ::testing::Test {
protected:
    NameResultListTest() : map_({}, 0, kStreets) {
        EXPECT_TRUE(map_.Module().Open(map_.LevelPath().c_str()));
    }

    std::uint32_t Id(const std::string& name, int nth = 0) const {
        const auto& objects = map_.Map().Town().objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].name == name && nth-- == 0) {
                return map_.Map().IdOf(i, 0);
            }
        }
        ADD_FAILURE() << "no object " << name;
        return 0;
    }
    std::uint32_t F() const { return Id("~Twin Lane", 0); }
    std::uint32_t T1() const { return Id("~Twin Lane", 1); }
    std::uint32_t T2() const { return Id("~Twin Lane", 2); }

    StreetIndexMap map_;
};

TEST_F(NameResultListTest, StartIdsReachedFromAnEarlierOneAreDropped) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> start;
        std::vector<std::uint32_t> startAfter;
    };
    const std::vector<Case> cases = {
        {"the second is reached from the first: the rest, ascending",
         {T1(), T2(), F()},
         {F(), T1()}},
        {"separate stretches stay in their order", {T1(), F()}, {T1(), F()}},
        {"one start id", {T2()}, {T2()}},
    };
    std::vector<std::uint32_t> all{F(), T1(), T2()};
    std::sort(all.begin(), all.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameResultList result(&map_.Module(), L"Twin Lane", c.start, NameResultList::kNoArea);
        EXPECT_FALSE(result.IsExpanded());
        EXPECT_EQ(result.GetStartIds(), c.startAfter);
        EXPECT_EQ(result.IsExpanded(), c.start.size() > 1) << "one start id does not expand";
        std::vector<std::uint32_t> expected;
        if (c.start.size() == 1) {
            expected = {T1(), T2()};
        } else {
            expected = all;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(result.GetSegmentIds(), expected);
    }
}

TEST_F(NameResultListTest, OnlyPartsAfterATildeAndThePostalFilter) {
    // Side Lane touches T1 but holds the name only before its tilde.
    NameResultList side(&map_.Module(), L"Twin Lane", Id("Twin Lane/~Side Lane"));
    EXPECT_TRUE(side.GetSegmentIds().empty());
    EXPECT_EQ(side.GetStartIds(), (std::vector<std::uint32_t>{Id("Twin Lane/~Side Lane")}));
    EXPECT_FALSE(side.HasHouseNumbers());

    // The filter compares postal codes without regard to case.
    NameResultList filtered(&map_.Module(), L"Twin Lane", {T1()}, L"AB12", NameResultList::kNoArea);
    EXPECT_EQ(filtered.GetSegmentIds(), (std::vector<std::uint32_t>{T2()}));
    EXPECT_EQ(filtered.GetPostalCodeFilter(), L"AB12");

    NameResultList all(&map_.Module(), L"Twin Lane", T1());
    EXPECT_TRUE(all.HasHouseNumbers());
    EXPECT_TRUE(all.ContainsHouseNumber(HouseNumber{9, 0}));
    std::vector<std::wstring> texts;
    ASSERT_TRUE(all.GetHouseNumbers(texts));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"1", L"10", L"2", L"3", L"4", L"5", L"6", L"7",
                                                L"8", L"9"}));
}

TEST_F(NameResultListTest, BoundSearchesTakeTheStreetFile) {
    StreetIndexMap geo({}, 1, kStreets);
    StreetIndexModule& module = geo.Module();
    ASSERT_TRUE(module.Open(geo.LevelPath().c_str()));
    module.GetLStreetReader().LoadKey(geo.Address().CityKey("Bramwick"));
    module.SetResultMode(StreetIndexModule::kResultModeCity);
    const std::uint32_t far = geo.Map().IdOf("~Twin Lane"); // F
    NameResultList result(&module, L"~Twin Lane", {far}, NameResultList::kNoArea);
    // The street file lists every segment of the name in the city, all in the first group.
    const std::vector<std::uint32_t>& segments = result.GetSegmentIds();
    EXPECT_EQ(segments.size(), 3u);
    EXPECT_EQ(result.GetStartIds(), segments);

    module.SetResultMode(StreetIndexModule::kResultModeArea);
    NameResultList collected(&module, L"Twin Lane", {far}, NameResultList::kNoArea);
    EXPECT_EQ(collected.GetSegmentIds(), (std::vector<std::uint32_t>{far}));
}

TEST_F(NameResultListTest, ModuleMakesNameResultsOnlyForIds) {
    NameResultPtr result;
    map_.Module().MakeStreetNameList(result, {}, L"Twin Lane", NameResultList::kNoArea);
    EXPECT_FALSE(result);
    map_.Module().MakeStreetNameList(result, {T1()}, L"Twin Lane", 77);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetName(), L"Twin Lane");
    EXPECT_EQ(result->GetAreaId(), 77u);
    map_.Module().MakeStreetNameListFiltered(result, {T1(), T2()}, L"Twin Lane", L"ab12",
                                             NameResultList::kNoArea);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetPostalCodeFilter(), L"ab12");
}

} // namespace
