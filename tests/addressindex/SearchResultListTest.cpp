#include "addressindex/SearchResultList.h"

#include "addressindex/IResultSource.h"

#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Anchor Road: A1, the anchor A2 (attribute bit 0x4000) and A3 in a row. Cross Road: C1
// and, touching it, an anchor C2 in another postal code. Pine Road is an anchor with two
// further names; Many Names an anchor with sixteen names.
const char* const kStreets = R"(
road "Anchor Road" type 1010 houses 1-9 2-10 : 13.3810 52.5200, 13.3850 52.5200
road "Anchor Road" type 1010 attr 0x4000 houses 11-19 12-20 : 13.3850 52.5200, 13.3890 52.5200
road "Anchor Road" type 1010 houses 25-26 27-28 : 13.3890 52.5200, 13.3930 52.5200
road "Cross Road" type 1010 : 13.3810 52.5250, 13.3850 52.5250
road "Cross Road" type 1010 attr 0x4000 postal "12346" : 13.3850 52.5250, 13.3890 52.5250
road "Pine Road" type 1010 attr 0x4000 alias 1 "Route des Pins" alias 2 "Kiefernweg" : 13.3810 52.5150, 13.3850 52.5150
road "Many Names" type 1010 attr 0x4000 alias 1 "N1" alias 1 "N2" alias 1 "N3" alias 1 "N4" alias 1 "N5" alias 1 "N6" alias 1 "N7" alias 1 "N8" alias 1 "N9" alias 1 "N10" alias 1 "N11" alias 1 "N12" alias 1 "N13" alias 1 "Fourteen" alias 1 "Fifteen" alias 1 "Sixteen" : 13.3810 52.5100, 13.3850 52.5100
road "Quiet Road" type 1010 : 13.3810 52.5050, 13.3850 52.5050
)";

class SearchResultListTest : public ::testing::Test {
protected:
    SearchResultListTest() : map_({}, 0, kStreets) {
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

    SearchResultList Street(const std::string& object, int nth, const std::wstring& name,
                            std::int16_t language = -1) {
        return SearchResultList(&map_.Module(), Id(object, nth), name, language);
    }

    StreetIndexMap map_;
};

TEST_F(SearchResultListTest, KeysCarryTheAnchorAndTheNameIndex) {
    const std::uint32_t a2 = Id("Anchor Road", 1);
    const std::uint32_t c1 = Id("Cross Road", 0);
    const std::uint32_t pine = Id("Pine Road");
    const std::uint32_t many = Id("Many Names");
    struct Case {
        const char* what;
        std::string object;
        int nth;
        std::wstring name;
        std::int16_t language;
        std::uint32_t key;
        std::uint16_t languageAfter;
    };
    const std::vector<Case> cases = {
        {"a segment finds its anchor", "Anchor Road", 0, L"Anchor Road", -1, a2, 0},
        {"from the other side", "Anchor Road", 2, L"anchor road", -1, a2, 0},
        {"the anchor keeps its own id", "Anchor Road", 1, L"Anchor Road", -1, a2, 0},
        {"an anchor of another postal code does not count", "Cross Road", 0, L"Cross Road", -1, c1,
         0},
        {"the requested language at name 2", "Pine Road", 0, L"Kiefernweg", 2, pine | (2u << 28),
         2},
        {"another language: that of the matching name", "Pine Road", 0, L"Route des Pins", 7,
         pine | (1u << 28), 1},
        {"name 14 still fits the key", "Many Names", 0, L"Fourteen", 1, many | (14u << 28), 1},
        // Names 15 and 16 would collide with the plain-key marker or spill into the id.
        {"name 15 gives a plain key", "Many Names", 0, L"Fifteen", 1, many | 0xF0000000u, 1},
        {"name 16 gives a plain key", "Many Names", 0, L"Sixteen", 1, many | 0xF0000000u, 1},
        {"a name the object lacks", "Quiet Road", 0, L"Loud Road", -1,
         Id("Quiet Road") | 0xF0000000u, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchResultList street = Street(c.object, c.nth, c.name, c.language);
        EXPECT_EQ(street.GetKey(), c.key);
        EXPECT_EQ(street.GetLanguage(), c.languageAfter);
    }

    // A plain key keeps the name it found and stands for its object alone.
    SearchResultList fifteen = Street("Many Names", 0, L"Fifteen", 1);
    EXPECT_TRUE(fifteen.IsPlainKey());
    EXPECT_EQ(fifteen.GetName(), L"Fifteen");
    EXPECT_EQ(fifteen.GetPrimaryName(), L"Many Names");
    EXPECT_EQ(fifteen.GetSegmentIds(), (std::vector<std::uint32_t>{many}));
}

TEST_F(SearchResultListTest, MakeKeyKeepsIdBitsApart) {
    struct Case {
        std::uint32_t id;
        std::int32_t index;
        std::uint32_t key;
    };
    const Case cases[] = {
        {5, 0, 5},
        {5, 14, 5 | (14u << 28)},
        {5, 15, 5 | 0xF0000000u},
        {5, 16, 5 | 0xF0000000u},
        {5, 300, 5 | 0xF0000000u},
        {5, -1, 5 | 0xF0000000u},
        {0x3FFFFFFFu, 1, 0x0FFFFFFFu | (1u << 28)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchResultList::MakeKey(c.id, c.index), c.key) << c.id << " " << c.index;
    }
}

TEST_F(SearchResultListTest, ResultsByKeyLoadTheirNames) {
    const std::uint32_t pine = Id("Pine Road");
    SearchResultList byKey(&map_.Module(), pine | (2u << 28), 9);
    EXPECT_EQ(byKey.GetName(), L"Kiefernweg");
    EXPECT_EQ(byKey.GetPrimaryName(), L"Pine Road");
    EXPECT_EQ(byKey.GetLanguage(), 2);
    EXPECT_EQ(byKey.GetTypeCode(), 1010);
    EXPECT_EQ(std::wstring(byKey.GetPostalCode()), L"12345");
    std::vector<std::uint32_t> areas;
    byKey.GetAreaIds(areas, -1);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], map_.Dataset()->GetAreaReference(pine));

    // A plain key never loads names.
    SearchResultList plain(&map_.Module(), pine | 0xF0000000u, 3);
    EXPECT_TRUE(plain.GetName().empty());
    EXPECT_EQ(plain.GetLanguage(), 3);
    EXPECT_EQ(plain.GetSegmentIds(), (std::vector<std::uint32_t>{pine}));
}

TEST_F(SearchResultListTest, SegmentsAndHouseNumbersOfTheWholeStreet) {
    SearchResultList street = Street("Anchor Road", 0, L"Anchor Road");
    std::vector<std::uint32_t> all{Id("Anchor Road", 0), Id("Anchor Road", 1),
                                   Id("Anchor Road", 2)};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(street.GetSegmentIds(), all);
    EXPECT_TRUE(street.HasHouseNumbers());
    EXPECT_TRUE(street.ContainsHouseNumber(HouseNumber{17, 0}));
    EXPECT_FALSE(street.ContainsHouseNumber(HouseNumber{0, 0}));
    EXPECT_FALSE(street.ContainsHouseNumber(HouseNumber{99, 0}));

    // Lowest and highest of each side over all segments; the third segment's ranges hold
    // odd and even numbers, so both sides are mixed.
    HouseNumberRanges ranges;
    ASSERT_TRUE(street.GetHouseNumberRanges(ranges));
    EXPECT_EQ(ranges.lowest1, 1u);
    EXPECT_EQ(ranges.highest1, 26u);
    EXPECT_EQ(ranges.lowest2, 2u);
    EXPECT_EQ(ranges.highest2, 28u);
    EXPECT_EQ(ranges.firstSetMixed, 1);
    EXPECT_EQ(ranges.secondSetMixed, 1);

    // The texts of all segments merged into the caller's list: plain character order,
    // each text once.
    std::vector<std::wstring> texts{L"3", L"zzz"};
    ASSERT_TRUE(street.GetHouseNumbers(texts));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"3"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"zzz"), 1);
    for (const wchar_t* t : {L"1", L"10", L"19", L"2", L"20", L"25", L"26", L"28"}) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), t), 1)
            << testing::PrintToString(std::wstring(t));
    }
    EXPECT_LT(std::find(texts.begin(), texts.end(), L"10"),
              std::find(texts.begin(), texts.end(), L"2"));

    // A street without numbers.
    SearchResultList quiet = Street("Quiet Road", 0, L"Quiet Road");
    EXPECT_FALSE(quiet.HasHouseNumbers());
    HouseNumberRanges none;
    EXPECT_FALSE(quiet.GetHouseNumberRanges(none));
    std::vector<std::wstring> empty;
    EXPECT_FALSE(quiet.GetHouseNumbers(empty));
}

TEST_F(SearchResultListTest, ModuleHandsOutStreetResults) {
    SearchResultPtr street;
    for (std::uint32_t none : {0u, 0xFFFFFFFFu}) {
        map_.Module().GetStreetByKey(street, none, 0);
        EXPECT_FALSE(street);
        map_.Module().GetStreet(street, none, L"Anchor Road", -1);
        EXPECT_FALSE(street);
    }
    map_.Module().GetStreet(street, Id("Anchor Road", 2), L"Anchor Road", -1);
    ASSERT_TRUE(street);
    EXPECT_EQ(street->GetKey(), Id("Anchor Road", 1));
    const std::uint32_t pine = Id("Pine Road");
    map_.Module().GetStreetByKey(street, pine | (1u << 28), 1);
    ASSERT_TRUE(street);
    EXPECT_EQ(street->GetName(), L"Route des Pins");
}

TEST_F(SearchResultListTest, ResultsAndSourcesOutliveTheirModule) {
    // A stored target keeps its street result after the search and the module are gone.
    StreetIndexPtr module;
    CreateStreetIndex(module, map_.Dataset());
    ASSERT_TRUE(module && module->Open(map_.LevelPath().c_str()));
    SearchResultPtr street;
    module->GetStreet(street, Id("Anchor Road", 0), L"Anchor Road", -1);
    ResultSourcePtr source;
    module->SearchInRect(source, GeoRectF{13.38f, 52.50f, 13.40f, 52.53f}, L"anch");
    ASSERT_TRUE(street && source);
    EXPECT_GT(module.useCount(), 2); // held by the result and the source
    module = StreetIndexPtr();

    std::vector<std::uint32_t> ids = street->GetSegmentIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{Id("Anchor Road", 0), Id("Anchor Road", 1),
                                               Id("Anchor Road", 2)}));
    std::vector<std::wstring> names;
    for (; source->HasCurrent(); source->Next()) {
        SearchResultPtr found;
        source->GetCurrent(found);
        names.push_back(found->GetName());
        EXPECT_FALSE(found->GetSegmentIds().empty());
    }
    EXPECT_EQ(names, std::vector<std::wstring>{L"Anchor Road"});
}

} // namespace
