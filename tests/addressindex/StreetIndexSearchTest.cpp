// The street searches as the module's search faces hand them out: under the reader gate,
// with the source chosen by the map's format version and the scope, the street names by
// postal code and the global points of interest.

#include "addressindex/CityStreetSource.h"
#include "addressindex/IStreetNameSearch.h"
#include "addressindex/IStreetSearch.h"
#include "addressindex/MapObjectStreetSource.h"
#include "addressindex/PoiCursor.h"
#include "addressindex/PoiNameSource.h"
#include "addressindex/RectStreetSource.h"
#include "addressindex/StreetIndexModule.h"
#include "addressindex/StreetSearchWorkers.h"
#include "tests/support/addressindex/ShapeListRoute.h"
#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Long Street lies beside a route that goes west; Postweg and Am Anger lie in the area of
// postal code 12360, Postweg in its part in Ashby, each with a side road whose name names
// it after a tilde, for the street-name searches. Elm Lane carries its name twice, then a
// second one; Birch Way is two touching segments of one street.
const char* const kStreets = R"(
road "Long Street" type 1010 attr 0x4000 : 13.3890 52.5310, 13.3930 52.5310
road "Postweg" type 1010 attr 0x4000 in "Ashby" : 13.3050 52.4100, 13.3100 52.4100
road "Am Anger" type 1010 attr 0x4000 postal "12360" : 13.3200 52.4200, 13.3250 52.4200
road "Kiosk/~Postweg" type 1010 attr 0x4000 in "Ashby" : 13.3100 52.4100, 13.3100 52.4120
road "Gate/~Am Anger" type 1010 attr 0x4000 postal "12360" : 13.3250 52.4200, 13.3250 52.4220
road "Elm Lane" type 1010 attr 0x4000 alias 1 "Elm Lane" alias 2 "Ulmenweg" : 13.3600 52.5600, 13.3650 52.5600
road "Birch Way" type 1010 attr 0x4000 : 13.3700 52.5600, 13.3750 52.5600
road "Birch Way" type 1010 attr 0x4000 : 13.3750 52.5600, 13.3800 52.5600
)";

const GeoRectF kNorthWest{13.35f, 52.55f, 13.39f, 52.57f};

struct Found {
    std::wstring name;
    std::uint32_t key;
};

std::vector<Found> Drain(const ResultSourcePtr& source) {
    std::vector<Found> found;
    for (int guard = 0; source && source->HasCurrent() && guard < 200; ++guard) {
        SearchResultPtr street;
        source->GetCurrent(street);
        EXPECT_TRUE(street);
        if (street) {
            found.push_back({street->GetName(), street->GetKey()});
        }
        source->Next();
    }
    return found;
}

std::vector<std::wstring> Names(const ResultSourcePtr& source) {
    std::vector<std::wstring> names;
    for (const Found& f : Drain(source)) {
        names.push_back(f.name);
    }
    return names;
}

bool Has(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class StreetIndexSearchTest : public ::testing::Test {
protected:
    explicit StreetIndexSearchTest(const std::string& extra = std::string())
        : map_({}, 0, std::string(kStreets) + extra) {
        EXPECT_TRUE(map_.Module().Open(map_.LevelPath().c_str()));
    }
    ~StreetIndexSearchTest() override { map_.Module().Close(); }

    void SetScope(std::uint32_t mode, bool nearestFirst, std::set<std::uint32_t> types = {}) {
        SearchScope scope = search().GetSearchScope();
        scope.matchMode = mode;
        scope.flags[SearchScope::kFlagNearestFirst] = nearestFirst ? 1 : 0;
        scope.typeSet = std::move(types);
        search().SetSearchScope(scope);
    }

    IStreetSearch& search() { return map_.Module(); }
    IStreetNameSearch& names() { return map_.Module(); }

    StreetIndexMap map_;
};

class OldFormatSearchTest : public StreetIndexSearchTest {
protected:
    OldFormatSearchTest() : StreetIndexSearchTest("formatversion 14\n") {}
};

TEST_F(StreetIndexSearchTest, EveryStreetSearchOfTheSearchFaceFindsItsStreets) {
    const IRoutePtr west(new ShapeListRoute({{{13.4400f, 52.5290f}, {13.3400f, 52.5290f}}}));
    const std::uint32_t ashby = map_.Address().CityKey("Ashby");
    struct Case {
        const char* what;
        std::function<void(ResultSourcePtr&)> run;
        const wchar_t* street;
    };
    const Case cases[] = {
        {"rectangle", [&](ResultSourcePtr& s) { search().SearchInRect(s, kNorthWest, L"bir"); },
         L"Birch Way"},
        {"point",
         [&](ResultSourcePtr& s) {
             search().SearchNearPoint(s, GeoPointF{13.3910f, 52.5305f}, 300, L"long");
         },
         L"Long Street"},
        {"route", [&](ResultSourcePtr& s) { search().SearchAlongRoute(s, west, 300, L""); },
         L"Long Street"},
        {"city", [&](ResultSourcePtr& s) { search().SearchStreetsInCity(s, ashby, L"po"); },
         L"Postweg"},
        {"postal code",
         [&](ResultSourcePtr& s) {
             search().SearchByPostalCode(s, 49, L"12360", StreetSearchWorkers::kNoCity, L"am");
         },
         L"Am Anger"},
    };
    for (const Case& c : cases) {
        ResultSourcePtr source;
        c.run(source);
        const std::vector<std::wstring> found = Names(source);
        EXPECT_TRUE(Has(found, c.street)) << c.what;
        EXPECT_FALSE(Has(found, L"Ulmenweg")) << c.what;
    }
    ResultSourcePtr none;
    search().SearchAlongRoute(none, IRoutePtr(), 300, L"");
    EXPECT_FALSE(none) << "no route";
}

TEST_F(StreetIndexSearchTest, NewFormatMapsUseTheGatheredCandidates) {
    for (bool nearest : {false, true}) {
        SetScope(SearchScope::kPrefixMatches, nearest);
        ResultSourcePtr source;
        search().SearchInRect(source, kNorthWest, L"");
        ASSERT_TRUE(source);
        EXPECT_EQ(dynamic_cast<RectStreetSource*>(source.get()) != nullptr, nearest);
        EXPECT_EQ(dynamic_cast<CityStreetSource*>(source.get()) != nullptr, !nearest);
    }
}

TEST_F(StreetIndexSearchTest, StreetNamesByPostalCodeWithAndWithoutTheCity) {
    const std::uint32_t ashby = map_.Address().CityKey("Ashby");
    struct Case {
        std::uint32_t city;
        bool anger;
        std::uint32_t mode;
    };
    const Case cases[] = {
        {StreetSearchWorkers::kNoCity, true, StreetIndexModule::kResultModePostalCode},
        {ashby, false, StreetIndexModule::kResultModePostalCodeInCity},
    };
    for (const Case& c : cases) {
        StreetNameSourcePtr source;
        names().FindStreetNamesByPostalCode(source, 49, L"12360", L"", c.city);
        ASSERT_TRUE(source) << c.city;
        std::vector<std::wstring> found;
        for (int guard = 0; source->HasCurrent() && guard < 50; ++guard) {
            NameResultPtr result;
            source->GetCurrent(result);
            found.push_back(result->GetName());
            EXPECT_EQ(result->GetPostalCodeFilter(), L"12360");
            EXPECT_EQ(result->GetAreaId(), c.city);
            source->Next();
        }
        EXPECT_TRUE(Has(found, L"Postweg")) << c.city;
        EXPECT_EQ(Has(found, L"Am Anger"), c.anger) << c.city;
        EXPECT_FALSE(Has(found, L"Long Street")) << c.city;
        EXPECT_EQ(map_.Module().GetResultMode(), c.mode);
    }
    StreetNameSourcePtr source;
    names().FindStreetNamesByPostalCode(source, 49, L"99999", L"", StreetSearchWorkers::kNoCity);
    EXPECT_FALSE(source) << "no such postal code";
}

TEST_F(OldFormatSearchTest, EveryStreetSearchReadsTheObjectsAndNoStreetNamesAreSearched) {
    const std::uint32_t ashby = map_.Address().CityKey("Ashby");
    for (bool nearest : {false, true}) {
        SetScope(SearchScope::kPrefixMatches, nearest);
        ResultSourcePtr source;
        search().SearchInRect(source, kNorthWest, L"");
        EXPECT_NE(dynamic_cast<MapObjectStreetSource*>(source.get()), nullptr) << nearest;
        search().SearchStreetsInCity(source, ashby, L"");
        EXPECT_NE(dynamic_cast<MapObjectStreetSource*>(source.get()), nullptr) << nearest;
        search().SearchByPostalCode(source, 49, L"12360", StreetSearchWorkers::kNoCity, L"");
        EXPECT_NE(dynamic_cast<MapObjectStreetSource*>(source.get()), nullptr) << nearest;
    }
    StreetNameSourcePtr streetNames;
    names().FindStreetNamesInCity(streetNames, ashby, L"");
    EXPECT_FALSE(streetNames);
    names().FindStreetNamesByPostalCode(streetNames, 49, L"12360", L"", ashby);
    EXPECT_FALSE(streetNames);
}

TEST_F(OldFormatSearchTest, EachNameOfAnObjectOnceWithItsPositionInTheNameList) {
    SetScope(SearchScope::kPrefixMatches, false, {1010});
    ResultSourcePtr source;
    search().SearchInRect(source, kNorthWest, L"");
    const std::vector<Found> found = Drain(source);
    const std::uint32_t elm = map_.Map().IdOf("Elm Lane");
    std::vector<std::pair<std::wstring, std::uint32_t>> elmNames;
    int birch = 0;
    for (const Found& f : found) {
        if ((f.key & StreetKey::kIdMask) == elm) {
            elmNames.emplace_back(f.name, f.key >> StreetKey::kNameShift);
        }
        birch += f.name == L"Birch Way" ? 1 : 0;
    }
    const std::vector<std::pair<std::wstring, std::uint32_t>> expected = {{L"Elm Lane", 0},
                                                                          {L"Ulmenweg", 2}};
    EXPECT_EQ(elmNames, expected) << "the repeated name is passed over but counted";
    EXPECT_EQ(birch, 1) << "the second segment was collected with the first";
}

TEST_F(StreetIndexSearchTest, GlobalPointsOfInterestDirectlyByKeyOrByTheirNames) {
    // The direct path: prefix matches of one category of one country.
    SetScope(SearchScope::kPrefixMatches, false, {7001});
    ResultSourcePtr source;
    search().SearchGlobalPois(source, L"town", 49);
    EXPECT_NE(dynamic_cast<PoiCursor*>(source.get()), nullptr);
    EXPECT_EQ(Names(source), std::vector<std::wstring>{L"Town Hall"});
    search().SearchGlobalPois(source, L"town", 7);
    EXPECT_FALSE(source) << "Nordmark has no points of interest";
    SetScope(SearchScope::kPrefixMatches, false, {12});
    search().SearchGlobalPois(source, L"", 49);
    EXPECT_FALSE(source) << "no category 12 in Testland";

    // Every record's name tested: any category, or spelling variants asked.
    for (std::uint32_t mode : {SearchScope::kPrefixMatches, SearchScope::kInnerMatches}) {
        SetScope(mode, false);
        search().SearchGlobalPois(source, L"sta", 49);
        EXPECT_NE(dynamic_cast<PoiNameSource*>(source.get()), nullptr);
        const std::vector<std::wstring> found = Names(source);
        EXPECT_EQ(Has(found, L"Bramwick Station"), mode == SearchScope::kInnerMatches) << mode;
        EXPECT_FALSE(Has(found, L"Town Hall")) << mode;
    }
    search().SearchGlobalPois(source, L"town h", 49);
    EXPECT_EQ(Names(source), std::vector<std::wstring>{L"Town Hall"});
}

} // namespace
