#include "navlib/AdressSearchImpl.h"

#include "framework/core/MTModel.h"
#include "framework/geo/GeoMath.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tests/support/navlib/CountingRetrievalEngine.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The reference point of the searches around a position, in Bramwick, and two kiosks east
// of it, about 300 m and 800 m away.
constexpr float kHereLongitude = 13.4300F;
constexpr float kHereLatitude = 52.5200F;
constexpr std::int32_t kKioskType = 7040;

// The fixture town with 20 more postal areas of Bramwick, each with a street of its own; a
// street whose house numbers are listed one by one; the two kiosks.
std::string PostalAreas() {
    std::string text = "road \"Corner Lane\" type 1004 attr 0x4000 numbers 10,2,2a,1 : "
                       "13.4500 52.5300, 13.4550 52.5300\n"
                       "poi \"Near Kiosk\" type 7040 : 13.4344 52.5200\n"
                       "poi \"Far Kiosk\" type 7040 : 13.4418 52.5200\n";
    for (int i = 1; i <= 20; ++i) {
        const std::string code = "200" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        const double lon = 13.381 + 0.001 * i;
        char line[400];
        std::snprintf(line, sizeof line,
                      "postal \"%s\" in \"Bramwick\" box %.4f 52.4950 %.4f 52.4990\n"
                      "road \"Postal Way %d\" type 1004 attr 0x4000 postal \"%s\" : "
                      "%.4f 52.4960, %.4f 52.4980\n",
                      code.c_str(), lon, lon + 0.0009, i, code.c_str(), lon + 0.0004, lon + 0.0004);
        text += line;
    }
    return text;
}

class AdressSearchImplTest : public ::testing::Test {
protected:
    AdressSearchImplTest()
        : map({}, 0, PostalAreas()), engine(new CountingRetrievalEngine(*map.Dataset().get())),
          search(nullptr) {
        EXPECT_TRUE(map.Module().Open(map.LevelPath().c_str()));
        search.setProgramFolder(L"\\Prog\\");
        search.setSources(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(engine),
                          map.ModulePtr());
    }

    // Finds the city and answers its record.
    AddressRecord City(const std::wstring& name) {
        AddressRecord city;
        EXPECT_TRUE(search.findCitiesByName(name));
        EXPECT_TRUE(search.nextCity(city));
        return city;
    }

    // The street of the city as the address view hands it on: named, then resolved.
    AddressRecord Street(const std::wstring& name, std::int32_t cityId) {
        AddressRecord street;
        EXPECT_TRUE(search.findStreetsInCity(name, cityId));
        EXPECT_TRUE(search.nextStreet(street));
        return street;
    }

    StreetIndexMap map;
    vexo::RefCntPtr<CountingRetrievalEngine, vexo::MTModel> engine;
    AdressSearchImpl search;
};

TEST(AddressSearchResultTest, ValidityAndEqualityFollowTheLeftOperand) {
    AddressSearchResult none;
    AddressSearchResult firstOnly;
    firstOnly.firstTypeCode = 1001;
    AddressSearchResult oneCode;
    oneCode.typeCodes = {7001};
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(firstOnly.isValid());
    EXPECT_TRUE(oneCode.isValid());
    EXPECT_TRUE(AddressSearchResult(L"Streets", 1001, 1091).isValid());

    auto coded = [](const wchar_t* name, std::set<std::int32_t> codes, const wchar_t* bitmap) {
        AddressSearchResult r(name, -1, -1);
        r.typeCodes = std::move(codes);
        r.bitmapName = bitmap;
        return r;
    };
    AddressSearchResult rangedWithCodes(L"Streets", 1001, 1091);
    rangedWithCodes.typeCodes = {7001};
    struct Case {
        AddressSearchResult left;
        AddressSearchResult right;
        bool equal;
    };
    const Case cases[] = {
        {coded(L"Food", {1, 2}, L"a"), coded(L"Food", {1, 2}, L"b"), true},
        {coded(L"Food", {1, 2}, L""), coded(L"Fuel", {1, 2}, L""), false},
        {coded(L"Food", {1, 2}, L""), coded(L"Food", {1, 3}, L""), false},
        {coded(L"Food", {1, 2}, L""), coded(L"Food", {1}, L""), false},
        {coded(L"Food", {1}, L""), AddressSearchResult(L"Food", -1, -1), false},
        {AddressSearchResult(L"Streets", 1001, 1091), AddressSearchResult(L"Streets", 1001, 1091),
         true},
        {AddressSearchResult(L"Streets", 1001, 1091), AddressSearchResult(L"Streets", 1001, 1090),
         false},
        {AddressSearchResult(L"Streets", 1001, 1091), AddressSearchResult(L"Roads", 1001, 1091),
         false},
        // Without codes on the left, the right's codes do not count.
        {AddressSearchResult(L"Streets", 1001, 1091), rangedWithCodes, true},
        {rangedWithCodes, AddressSearchResult(L"Streets", 1001, 1091), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].left == cases[i].right, cases[i].equal) << "case " << i;
    }
    AddressSearchResult named(L"Streets", 1001, 1091);
    named.bitmapName = L"x.bmp";
    AddressSearchResult copy = named;
    EXPECT_EQ(copy.bitmapName, L"x.bmp");
    EXPECT_TRUE(copy == named);
}

TEST(AddressRecordTest, ResetEmptiesAFilledRecord) {
    AddressRecord r;
    r.m_cityId = r.m_objectId = r.m_itemId = r.m_crossingId = r.m_houseNumberId = 5;
    r.m_distance = 7;
    r.m_idList = {1, 2};
    r.m_crossingPos[0] = r.m_houseNumberPos[1] = 1.5F;
    r.m_name = r.m_extraText = r.m_area10 = r.m_houseNumberAreas = L"x";
    AddressRecord copy = r;
    EXPECT_EQ(copy.m_idList, r.m_idList);
    r.Reset();
    EXPECT_EQ(r.m_cityId, -1);
    EXPECT_EQ(r.m_objectId, -1);
    EXPECT_EQ(r.m_itemId, -1);
    EXPECT_EQ(r.m_crossingId, -1);
    EXPECT_EQ(r.m_houseNumberId, -1);
    EXPECT_EQ(r.m_distance, 0);
    EXPECT_TRUE(r.m_idList.empty());
    EXPECT_EQ(r.m_crossingPos[0], 0.0F);
    EXPECT_EQ(r.m_houseNumberPos[1], 0.0F);
    EXPECT_TRUE(r.m_name.empty() && r.m_extraText.empty() && r.m_area10.empty() &&
                r.m_houseNumberAreas.empty());
}

TEST(AdressSearchImplStaticTest, LanguageCodesAndHouseNumberOrder) {
    EXPECT_EQ(AdressSearchImpl::languageCode(21), 1u);
    EXPECT_EQ(AdressSearchImpl::languageCode(26), 6u);
    EXPECT_EQ(AdressSearchImpl::languageCode(2), 2u);
    std::vector<std::wstring> numbers = {L"10", L"2", L"2a", L"1"};
    AdressSearchImpl::sortHouseNumbers(numbers);
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"1", L"2", L"2a", L"10"}));
    std::vector<std::wstring> unnumbered = {L"5", L"b", L"a"};
    AdressSearchImpl::sortHouseNumbers(unnumbered);
    EXPECT_EQ(unnumbered, (std::vector<std::wstring>{L"b", L"a", L"5"}));
}

// One category file per case, written by the ini writer.
TEST(PoiCategoryFileTest, CategoryFilesAsTheyAreWritten) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::wstring>> general;
        bool language;
        bool result;
        std::vector<std::vector<std::size_t>> shape; // codes of the category, then its subs
    };
    using KV = std::vector<std::pair<std::wstring, std::wstring>>;
    const Case cases[] = {
        {"NumCat missing", KV{{L"Cat_1", L"7001"}}, true, false, {}},
        {"no bar", KV{{L"NumCat", L"1"}, {L"Cat_1", L"7001,7010"}}, true, true, {{2}}},
        {"trailing bar", KV{{L"NumCat", L"1"}, {L"Cat_1", L"7001|"}}, true, true, {{1}}},
        {"leading bar",
         KV{{L"NumCat", L"1"}, {L"Cat_1", L"|1"}, {L"SubCat_1", L"7001"}},
         true,
         false,
         {}},
        {"two subs",
         KV{{L"NumCat", L"2"},
            {L"Cat_1", L"7001|1,2"},
            {L"SubCat_1", L"7001"},
            {L"SubCat_2", L"7010,7020"},
            {L"Cat_2", L"7020"}},
         true,
         true,
         {{1, 1, 2}, {1}}},
        {"empty token",
         KV{{L"NumCat", L"2"},
            {L"Cat_1", L"7001|1,,2"},
            {L"SubCat_1", L"7001"},
            {L"SubCat_2", L"7010"},
            {L"Cat_2", L"7020"}},
         true,
         false,
         {}},
        {"no language section", KV{{L"NumCat", L"1"}, {L"Cat_1", L"7001"}}, false, true, {{1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDeviceRoot root;
        IniTextWriter file;
        for (const auto& [key, value] : c.general) {
            file.Set(L"General", key, value);
        }
        if (c.language) {
            file.Set(L"21", L"Cat_1", L"Food").Set(L"21", L"SubCat_1", L"Snacks");
        }
        file.Set(L"Bitmap", L"Cat_1", L"food.bmp");
        file.WriteTo(root, L"\\Prog\\a.cat");
        AdressSearchImpl search(nullptr);
        search.setLanguage(21);
        EXPECT_EQ(search.readCategoryFile(L"\\Prog\\a.cat"), c.result);
        std::vector<PoiCategoryGroup> groups;
        search.getPOICategories(groups, -1);
        // A malformed entry keeps what was read before it.
        ASSERT_EQ(groups.size(), c.shape.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(groups[g].category.typeCodes.size(), c.shape[g][0]);
            EXPECT_EQ(groups[g].category.firstTypeCode, -1);
            ASSERT_EQ(groups[g].subCategories.size(), c.shape[g].size() - 1);
            for (std::size_t s = 0; s < groups[g].subCategories.size(); ++s) {
                EXPECT_EQ(groups[g].subCategories[s].typeCodes.size(), c.shape[g][s + 1]);
            }
        }
        if (!groups.empty()) {
            EXPECT_EQ(groups[0].category.name, c.language ? L"Food" : L"");
            EXPECT_EQ(groups[0].category.bitmapName, L"food.bmp");
        }
        // The same path again adds nothing.
        search.readCategoryFile(L"\\Prog\\a.cat");
        std::vector<PoiCategoryGroup> again;
        search.getPOICategories(again, -1);
        EXPECT_EQ(again.size(), groups.size());
    }
}

TEST(PoiCategoryFileTest, TypeCodeLists) {
    std::set<std::int32_t> codes;
    EXPECT_TRUE(AdressSearchImpl::parseTypeCodes(L" 7001,-5,12x", codes));
    EXPECT_EQ(codes, (std::set<std::int32_t>{-5, 12, 7001}));
    EXPECT_FALSE(AdressSearchImpl::parseTypeCodes(L"7001,,7010", codes));
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(AdressSearchImpl::parseTypeCodes(L"", codes));
    EXPECT_FALSE(AdressSearchImpl::parseTypeCodes(L"7001,0", codes));
}

RUVATO_THREADED_SUITE(AdressSearchImplTest);

TEST_F(AdressSearchImplTest, CountriesInTheMappedLanguageWithoutId0) {
    for (std::int32_t language : {21, 26, 2}) {
        search.setLanguage(language);
        std::list<std::pair<std::wstring, std::uint32_t>> countries;
        search.getCountryNames(countries);
        ASSERT_EQ(countries.size(), 2u) << language;
        for (const auto& c : countries) {
            EXPECT_NE(c.second, 0u);
        }
        EXPECT_EQ(countries.front().second, 7u);
        EXPECT_EQ(countries.back().second, 49u);
    }
}

TEST_F(AdressSearchImplTest, PostalCodeCitiesComeInBatchesOfNine) {
    search.setCountry(49);
    EXPECT_FALSE(search.findCitiesByPostalCode(L""));
    ASSERT_TRUE(search.findCitiesByPostalCode(L"200"));
    std::vector<std::wstring> codes;
    AddressRecord city;
    while (search.nextCity(city)) {
        EXPECT_EQ(city.m_name, L"Bramwick");
        codes.push_back(city.m_extraText);
    }
    ASSERT_EQ(codes.size(), 20u);
    EXPECT_EQ(codes.front(), L"20001");
    EXPECT_EQ(codes[9], L"20010");
    EXPECT_EQ(codes.back(), L"20020");
    EXPECT_EQ(city.m_cityId, -1); // the record is reset at the end
    // A prefix of one code delivers that code alone.
    ASSERT_TRUE(search.findCitiesByPostalCode(L"20012"));
    ASSERT_TRUE(search.nextCity(city));
    EXPECT_EQ(city.m_extraText, L"20012");
    EXPECT_FALSE(search.nextCity(city));
    // The streets of a postal code.
    EXPECT_FALSE(search.findStreetsByPostalCode(L"", L"20003"));
    ASSERT_TRUE(search.findStreetsByPostalCode(L"Postal", L"20003"));
    AddressRecord street;
    ASSERT_TRUE(search.nextStreet(street));
    EXPECT_EQ(street.m_name, L"Postal Way 3");
    EXPECT_FALSE(search.nextStreet(street));
}

TEST_F(AdressSearchImplTest, FindCityAnswersForWholeNamesInTheSelectedCountry) {
    // "Ashby" lies in the second federal state; "Eastfield" also starts a prefix search of "E".
    struct Case {
        std::uint32_t country;
        const wchar_t* name;
        bool found;
    };
    const Case cases[] = {
        {49, L"Bramwick", true}, {49, L"bramwick", true},   {49, L"Ashby", true},
        {49, L"Bram", false},    {49, L"Bramwicks", false}, {49, L"", false},
        {7, L"Bramwick", false}, {7, L"Ashby", false},
    };
    for (const Case& c : cases) {
        search.setCountry(c.country);
        EXPECT_EQ(search.findCity(c.name), c.found)
            << c.country << " " << testing::PrintToString(std::wstring(c.name));
    }
    // A running city search goes on where it was.
    search.setCountry(49);
    ASSERT_TRUE(search.findCitiesByName(L"E"));
    EXPECT_TRUE(search.findCity(L"Bramwick"));
    AddressRecord city;
    ASSERT_TRUE(search.nextCity(city));
    EXPECT_EQ(city.m_name, L"Eastfield");
}

TEST_F(AdressSearchImplTest, CitiesByNameThenTheStreetsDetails) {
    search.setCountry(49);
    EXPECT_FALSE(search.findCitiesByName(L""));
    const AddressRecord bramwick = City(L"Bramwick");
    EXPECT_EQ(bramwick.m_name, L"Bramwick");
    const AddressRecord main = Street(L"Main Street", bramwick.m_cityId);
    EXPECT_EQ(main.m_name, L"Main Street");
    ASSERT_FALSE(main.m_idList.empty());

    const AdressSearchImpl::StreetKey key{main.m_idList, &main.m_name, main.m_itemId};
    const AddressRecord mill = Street(L"Mill Lane", bramwick.m_cityId);
    const AdressSearchImpl::StreetKey millKey{mill.m_idList, &mill.m_name, mill.m_itemId};
    ASSERT_TRUE(search.startCrossingSearch(millKey));
    std::vector<std::wstring> crossings;
    AddressRecord crossing;
    while (search.nextCrossing(crossing)) {
        crossings.push_back(crossing.m_name);
    }
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0], L"Church Walk"); // Main Street's type lists no crossings
    // A key without element ids opens nothing new: the street open before answers.
    const AdressSearchImpl::StreetKey noIds{{}, &main.m_name, main.m_itemId};
    EXPECT_TRUE(search.startCrossingSearch(noIds));
    EXPECT_TRUE(search.nextCrossing(crossing));
    EXPECT_EQ(crossing.m_name, crossings.front());

    ASSERT_TRUE(search.startHouseNumberSearch(key));
    std::vector<std::wstring> numbers;
    std::wstring number;
    while (search.nextHouseNumber(number)) {
        numbers.push_back(number);
    }
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], L"1");
    EXPECT_EQ(numbers[1], L"2");
    EXPECT_EQ(numbers[2], L"3");

    EXPECT_TRUE(search.findHouseNumber(key, L"12a"));
    AddressRecord match;
    ASSERT_TRUE(search.nextHouseNumberMatch(match));
    EXPECT_NE(match.m_houseNumberId, -1);
    EXPECT_NE(match.m_houseNumberPos[0], 0.0F);
    EXPECT_FALSE(search.findHouseNumber(key, L"a12"));
    EXPECT_FALSE(search.findHouseNumber(key, L"0"));
    EXPECT_FALSE(search.findHouseNumber(key, L""));

    // A city search leaves the open street alone.
    City(L"Eastfield");
    EXPECT_TRUE(search.startHouseNumberSearch(noIds));
    EXPECT_TRUE(search.nextHouseNumber(number));
    EXPECT_EQ(number, L"1");
}

TEST_F(AdressSearchImplTest, EndSearchEndsEveryRunningSearchUntilANewOne) {
    search.setCountry(49);
    const AddressRecord bramwick = City(L"Bramwick");
    AddressRecord record;
    struct Case {
        const char* search;
        std::function<bool()> start;
        std::function<bool()> next;
    };
    const Case cases[] = {
        {"cities", [&] { return search.findCitiesByName(L"B"); },
         [&] { return search.nextCity(record); }},
        {"postal codes", [&] { return search.findCitiesByPostalCode(L"200"); },
         [&] { return search.nextCity(record); }},
        {"streets", [&] { return search.findStreetsInCity(L"M", bramwick.m_cityId); },
         [&] { return search.nextStreet(record); }},
        {"street table", [&] { return search.findStreetsInStreetTable(L"M", bramwick.m_cityId); },
         [&] { return search.nextStreetFromTable(record); }},
    };
    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        if (!c.start())
            continue; // a kind the fixture map has no results of
        ++started;
        search.endSearch();
        EXPECT_FALSE(c.next());
        EXPECT_FALSE(c.next());
        // A new search finds afresh.
        ASSERT_TRUE(c.start());
        EXPECT_TRUE(c.next());
    }
    EXPECT_GE(started, 3);
    // Ending with no search running changes nothing.
    search.endSearch();
    EXPECT_FALSE(search.nextCity(record));
    EXPECT_EQ(City(L"Bramwick").m_cityId, bramwick.m_cityId);
}

// The street index as the manager asks it for postal codes, with the prefixes it was asked.
class PostalPrefixIndex : public StreetIndexModule {
public:
    using StreetIndexModule::StreetIndexModule;
    void FindPostalCodes(PostalCodeCursorPtr& out, const wchar_t* prefix,
                         std::uint32_t country) override {
        prefixes.emplace_back(prefix);
        StreetIndexModule::FindPostalCodes(out, prefix, country);
    }
    std::vector<std::wstring> prefixes;
};

// A postal code typed with more than 20 characters is searched by its first 20: the codes
// of this map are shorter, so that 25 characters beginning with one find nothing.
TEST_F(AdressSearchImplTest, APostalCodeOf25CharactersIsSearchedByItsFirst20) {
    PostalPrefixIndex* recording = new PostalPrefixIndex(map.Dataset());
    const StreetIndexPtr index(recording);
    ASSERT_TRUE(index->Open(map.LevelPath().c_str()));
    search.setSources(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(engine), index);
    search.setCountry(49);
    const std::wstring typed = L"20012-BRAMWICK-NORTH-X";
    const std::wstring text = typed + std::wstring(25 - typed.size(), L'9');
    ASSERT_EQ(text.size(), 25u);
    EXPECT_FALSE(search.findCitiesByPostalCode(text));
    ASSERT_TRUE(search.findCitiesByPostalCode(L"20012"));
    EXPECT_EQ(recording->prefixes, (std::vector<std::wstring>{text.substr(0, 20), L"20012"}));
}

// The numbers listed 10, 2, 2a, 1 on the map come out in number order.
TEST_F(AdressSearchImplTest, ListedHouseNumbersComeInNumberOrder) {
    search.setCountry(49);
    const AddressRecord bramwick = City(L"Bramwick");
    const AddressRecord corner = Street(L"Corner Lane", bramwick.m_cityId);
    ASSERT_FALSE(corner.m_idList.empty());
    const AdressSearchImpl::StreetKey key{corner.m_idList, &corner.m_name, corner.m_itemId};
    ASSERT_TRUE(search.startHouseNumberSearch(key));
    std::vector<std::wstring> numbers;
    std::wstring number;
    while (search.nextHouseNumber(number)) {
        numbers.push_back(number);
    }
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"1", L"2", L"2a", L"10"}));
    EXPECT_TRUE(search.findHouseNumber(key, L"2a"));
}

// Around a position the results carry their distance; one beyond the maximum is filled in
// and stays, so that the next call delivers it again.
TEST_F(AdressSearchImplTest, AResultBeyondTheMaximumStaysForTheNextCall) {
    const AddressSearchResult kiosks(L"Kiosks", kKioskType, kKioskType);
    ASSERT_TRUE(search.findPOIsNear(L"", kHereLongitude, kHereLatitude, 1000, kiosks));
    auto metres = [](float longitude, float latitude) {
        return static_cast<std::int32_t>(
            SphericalDistance(kHereLongitude, kHereLatitude, longitude, latitude));
    };
    // Whatever their order (points of interest of these types carry no distance for the
    // index to sort by), the far kiosk is held back twice, then taken without a maximum.
    std::map<std::wstring, std::int32_t> delivered;
    int heldBack = 0;
    for (int call = 0; call < 8; ++call) {
        AddressRecord record;
        if (search.nextPOIWithin(record, 500)) {
            delivered[record.m_name] = record.m_distance;
            continue;
        }
        if (record.m_name.empty()) {
            break; // the end of the list
        }
        EXPECT_EQ(record.m_name, L"Far Kiosk");
        EXPECT_NEAR(record.m_distance, metres(13.4418F, 52.52F), 1);
        AddressRecord again;
        EXPECT_FALSE(search.nextPOIWithin(again, 500));
        EXPECT_EQ(again.m_name, L"Far Kiosk") << "the same item again";
        ++heldBack;
        ASSERT_TRUE(search.nextPOI(again));
        delivered[again.m_name] = again.m_distance;
    }
    EXPECT_EQ(heldBack, 1);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_NEAR(delivered[L"Near Kiosk"], metres(13.4344F, 52.52F), 1);
    EXPECT_NEAR(delivered[L"Near Kiosk"], 300, 5);
    EXPECT_NEAR(delivered[L"Far Kiosk"], 800, 10);
}

TEST_F(AdressSearchImplTest, CategoriesOfAnAreaAskTheEngineOnce) {
    TempDeviceRoot& root = const_cast<TempDeviceRoot&>(map.Root());
    IniTextWriter file;
    file.Set(L"General", L"NumCat", 2)
        .Set(L"General", L"Cat_1", L"7001|1")
        .Set(L"General", L"SubCat_1", L"7001")
        .Set(L"General", L"Cat_2", L"7020");
    file.WriteTo(root, L"\\Prog\\poi.cat");
    std::vector<PoiCategoryGroup> all;
    ASSERT_TRUE(search.getPOICategories(all, -1));
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(engine->areaQueries, 0);
    std::vector<PoiCategoryGroup> area;
    ASSERT_TRUE(search.getPOICategories(area, 3));
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].category.typeCodes, (std::set<std::int32_t>{7001}));
    EXPECT_EQ(area[0].subCategories.size(), 1u);
    std::vector<PoiCategoryGroup> again;
    ASSERT_TRUE(search.getPOICategories(again, 3));
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(engine->areaQueries, 1);
}

// The popups' search thread runs find, then next until false, while the user interface
// thread reads records of its own searches: the manager serialises both.
TEST_F(AdressSearchImplTest, ASearchThreadBesideTheUserInterfaceThread) {
    search.setCountry(49);
    const AddressRecord bramwick = City(L"Bramwick");
    std::atomic<int> searched{0};
    std::thread popup([&] {
        for (int round = 0; round < 20; ++round) {
            if (search.findCitiesByPostalCode(L"200")) {
                AddressRecord r;
                while (search.nextCity(r)) {
                    ++searched;
                }
            }
        }
    });
    int read = 0;
    for (int round = 0; round < 20; ++round) {
        if (search.findStreetsInCity(L"Postal Way", bramwick.m_cityId)) {
            AddressRecord r;
            while (search.nextStreet(r)) {
                ++read;
            }
        }
    }
    popup.join();
    EXPECT_GT(searched.load(), 0);
    EXPECT_GT(read + searched.load(), 0);
}

} // namespace
