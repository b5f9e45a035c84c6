#include "addressindex/StreetIndexModule.h"

#include "addressindex/AddressTables.h"
#include "addressindex/StreetIndexErrors.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Leaves a record of another module, so that a test sees which call reported.
void ForgetErrors() {
    ReportModuleError(0, 0, 0, L"", L"", 0);
}

std::uint32_t LastError() {
    IErrorInfo* record = GetThreadErrorInfo();
    return record != nullptr && record->GetModuleId() == ModuleIds::StreetIndex
               ? record->GetErrorCode()
               : 0;
}

std::uint32_t LastSeverity() {
    IErrorInfo* record = GetThreadErrorInfo();
    return record != nullptr ? record->GetSeverity() : 0xFFFFFFFFu;
}

std::vector<std::wstring> CityNames(CityCursorPtr cursor) {
    std::vector<std::wstring> names;
    for (int guard = 0; cursor && cursor->HasCurrent() && guard < 100; ++guard) {
        PlaceRecordPtr place;
        cursor->GetCurrent(place);
        if (place) {
            names.push_back(place->GetName());
        }
        cursor->Next();
    }
    return names;
}

TEST(StreetIndexModuleTest, OpensTheFixtureMapAndReportsItsTables) {
    StreetIndexMap map;
    StreetIndexModule& module = map.Module();
    std::uint32_t flags = 0xFFu;
    module.GetTableFlags(flags);
    EXPECT_EQ(flags, 0u) << "nothing is open yet";
    EXPECT_FALSE(module.IsOpen());

    ASSERT_TRUE(module.Open(map.LevelPath().c_str()));
    EXPECT_TRUE(module.IsOpen());
    EXPECT_TRUE(module.IsOpenLocked());
    module.GetTableFlags(flags);
    // Every table; geo streets stay off on a map of kind 0 although "Info.rte" asks.
    EXPECT_EQ(flags, StreetTableFlags::kCitiesByCountry | StreetTableFlags::kCitiesByState |
                         StreetTableFlags::kGlobalPois | StreetTableFlags::kPostalCodes);
    EXPECT_FALSE(module.HasGeoStreets());
    EXPECT_EQ(module.GetExStreetIndex().KeyCount(), 2u) << "Bramwick and Eastfield";
    EXPECT_TRUE(module.GetExStreetIndex().HasExStreetKey(map.Address().CityKey("Bramwick")));

    module.Close();
    EXPECT_FALSE(module.IsOpen());
    EXPECT_STREQ(module.GetVersion(), L"5.1.9");
}

TEST(StreetIndexModuleTest, OpensAMapPackedInAContainer) {
    StreetIndexMap map({}, 1, std::string(), true);
    StreetIndexModule& module = map.Module();
    ASSERT_TRUE(module.Open(map.LevelPath().c_str()));
    EXPECT_TRUE(module.MapInContainer());
    std::uint32_t flags = 0;
    module.GetTableFlags(flags);
    EXPECT_EQ(flags, StreetTableFlags::kCitiesByCountry | StreetTableFlags::kCitiesByState |
                         StreetTableFlags::kGlobalPois | StreetTableFlags::kPostalCodes |
                         StreetTableFlags::kGeoStreets);
    EXPECT_EQ(module.GetExStreetIndex().KeyCount(), 2u);
    StreetSet set;
    ASSERT_TRUE(module.GetExStreetIndex().LoadExStreetRecordFromContainer(
        map.Address().CityKey("Eastfield"), set));
    ASSERT_EQ(set.streets.size(), 1u);
    EXPECT_EQ(set.streets[0].name, L"Harbour Road");
    EXPECT_TRUE(module.GetLStreetReader().IsOpen());
    CityCursorPtr cursor;
    module.SearchCities(cursor, L"East", 0, 0);
    EXPECT_EQ(CityNames(cursor), (std::vector<std::wstring>{L"Eastfield"}));
}

TEST(StreetIndexModuleTest, GeoStreetsNeedInfoAndTheMapKind) {
    StreetIndexMap geo({}, 1);
    ASSERT_TRUE(geo.Module().Open(geo.LevelPath().c_str()));
    EXPECT_TRUE(geo.Module().HasGeoStreets());
    std::uint32_t flags = 0;
    geo.Module().GetTableFlags(flags);
    EXPECT_NE(flags & StreetTableFlags::kGeoStreets, 0u);

    // The LStreet reader got the flag: the streets of Bramwick by name.
    LStreetReader& streets = geo.Module().GetLStreetReader();
    streets.LoadKey(geo.Address().CityKey("Bramwick"));
    ASSERT_TRUE(streets.FindName(L"Main Street", false));
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> full;
    ASSERT_TRUE(streets.ReadNameIds(L"MAIN STREET", first, full));
    EXPECT_EQ(full, (std::vector<std::uint32_t>{geo.Map().IdOf("Main Street")}));

    StreetIndexMap off(
        [](FixtureMapWriter::Files& files) {
            StreetIndexMap::Drop(files, AddressTableFiles::kInfo);
            files.emplace_back(AddressTableFiles::kInfo,
                               std::vector<std::uint8_t>{'[', 'M',  'A', 'P', 'I', 'N', 'F', 'O',
                                                         ']', '\n', 'G', 'E', 'O', 'S', 'T', 'R',
                                                         'E', 'E',  'T', 'S', '=', '0', '\n'});
        },
        1);
    ASSERT_TRUE(off.Module().Open(off.LevelPath().c_str()));
    EXPECT_FALSE(off.Module().HasGeoStreets());
}

TEST(StreetIndexModuleTest, OpenFailures) {
    struct Case {
        const char* what;
        bool openDataset;
        const wchar_t* drop;
        std::uint32_t error;
    };
    const Case cases[] = {
        {"no map loaded", false, nullptr, 2},
        {"no city table", true, AddressTableFiles::kCitiesByName, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreetIndexMap map([&c](FixtureMapWriter::Files& files) {
            if (c.drop != nullptr) {
                StreetIndexMap::Drop(files, c.drop);
            }
        });
        if (!c.openDataset) {
            map.Dataset()->Close();
        }
        EXPECT_FALSE(map.Module().Open(map.LevelPath().c_str()));
        EXPECT_EQ(LastError(), c.error);
        EXPECT_EQ(LastSeverity(), 2u);
        EXPECT_FALSE(map.Module().IsOpen());
    }

    // Without the optional tables and street files the open succeeds with their bits clear.
    StreetIndexMap bare([](FixtureMapWriter::Files& files) {
        for (const wchar_t* name :
             {AddressTableFiles::kCitiesByCountry, AddressTableFiles::kCitiesByState,
              AddressTableFiles::kGlobalPois, AddressTableFiles::kPostalCodes, L"ExStreet.stre",
              L"LStreet.stre"}) {
            StreetIndexMap::Drop(files, name);
        }
    });
    ASSERT_TRUE(bare.Module().Open(bare.LevelPath().c_str()));
    std::uint32_t flags = 0xFF;
    bare.Module().GetTableFlags(flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(bare.Module().GetExStreetIndex().KeyCount(), 0u);
    EXPECT_FALSE(bare.Module().GetLStreetReader().IsOpen());
    PostalCodeCursorPtr codes;
    bare.Module().FindPostalCodes(codes, L"12", 49);
    EXPECT_FALSE(codes);
    EXPECT_EQ(LastError(), 5u);
    EXPECT_EQ(LastSeverity(), 2u);
    GeoRectF rect{1, 1, 1, 1};
    bare.Module().GetPostalCodeArea(rect, 49, L"12345", 0xFFFFFFFFu);
    EXPECT_TRUE(rect.IsEmpty());
    EXPECT_EQ(LastError(), 5u);
    EXPECT_EQ(LastSeverity(), 1u);
    CityCursorPtr cities;
    bare.Module().SearchCities(cities, L"Bram", 49, 0);
    EXPECT_FALSE(cities);
    EXPECT_EQ(LastError(), 8u);
    bare.Module().SearchCities(cities, L"Bram", 49, 12546);
    EXPECT_FALSE(cities);
    EXPECT_EQ(LastError(), 9u);
}

TEST(StreetIndexModuleTest, PostalTablesOfAnotherLayoutCountAsAbsent) {
    StreetIndexMap map([](FixtureMapWriter::Files& files) {
        AddressTablesWriter tables;
        tables.AddPostalCode({49, "12345", 1, {1, 2, 3, 4}});
        tables.SetPostalLayout(4);
        tables.SetGeoStreets(-1);
        for (auto& [name, bytes] : tables.TableFiles()) {
            if (name == AddressTableFiles::kPostalCodes) {
                StreetIndexMap::Drop(files, name);
                files.emplace_back(name, bytes);
            }
        }
    });
    ASSERT_TRUE(map.Module().Open(map.LevelPath().c_str()));
    std::uint32_t flags = 0;
    map.Module().GetTableFlags(flags);
    EXPECT_EQ(flags & StreetTableFlags::kPostalCodes, 0u);
    PostalCodeCursorPtr codes;
    map.Module().FindPostalCodes(codes, L"1", 49);
    EXPECT_FALSE(codes);
    EXPECT_EQ(LastError(), 5u);
}

TEST(StreetIndexModuleTest, ListsCountriesAndFederalStatesByLanguage) {
    StreetIndexMap map;
    StreetIndexModule& module = map.Module();
    ASSERT_TRUE(module.Open(map.LevelPath().c_str()));

    std::vector<AreaNamePtr> countries;
    module.ListCountries(countries, 1);
    ASSERT_EQ(countries.size(), 2u) << "codes 7 and 49 among 0 to 65";
    // Code order. Nordmark has a name in language 1 beside its native one; Testland only
    // its native name, given twice with the native language.
    EXPECT_EQ(countries[0]->GetCode(), 7);
    EXPECT_EQ(countries[0]->GetName(), L"Northmark");
    EXPECT_EQ(countries[0]->GetNativeName(), L"Nordmark");
    EXPECT_EQ(countries[0]->GetLanguage(), 1);
    EXPECT_EQ(countries[1]->GetCode(), 49);
    EXPECT_EQ(countries[1]->GetName(), L"Testland");
    EXPECT_EQ(countries[1]->GetNativeName(), L"Testland");
    EXPECT_EQ(countries[1]->GetLanguage(), 0);
    GeoRectF rect{};
    countries[1]->GetRectangle(rect);
    EXPECT_FLOAT_EQ(rect.x0, 13.3f);
    EXPECT_FLOAT_EQ(rect.y1, 52.6f);

    AreaNamePtr country;
    module.GetCountry(country, 50, 1);
    EXPECT_FALSE(country) << "no record for the code";
    module.GetCountry(country, 0x10007, 1);
    ASSERT_TRUE(country) << "only the low 16 bits of the code count";
    EXPECT_EQ(country->GetCode(), 7);

    // Federal states of country 49: codes 12545 to 12598; the state coded 3 is not one.
    std::vector<AreaNamePtr> states;
    module.ListFederalStates(states, 49, 1);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->GetCode(), 12546);
    EXPECT_EQ(states[0]->GetName(), L"Riverside County");
    EXPECT_EQ(states[0]->GetNativeName(), L"Riverside");
    module.ListFederalStates(states, 7, 1);
    EXPECT_TRUE(states.empty());
}

TEST(StreetIndexModuleTest, SearchesCitiesByNameCountryAndFederalState) {
    StreetIndexMap map;
    StreetIndexModule& module = map.Module();
    ASSERT_TRUE(module.Open(map.LevelPath().c_str()));

    struct Case {
        const wchar_t* name;
        std::uint32_t country;
        std::uint32_t state;
        std::vector<std::wstring> expected;
    };
    const std::vector<Case> cases = {
        {L"Bram", 0, 0, {L"Bramwick"}},
        {L"eas", 0, 0, {L"Eastfield"}},
        {L"", 49, 0, {L"Ashby", L"Bramwick", L"Eastfield", L"Old Town"}},
        {L"Old", 49, 0, {L"Old Town"}},
        {L"", 49, 12546, {L"Ashby"}},
        {L"", 49, 3, {L"Bramwick", L"Eastfield", L"Old Town"}},
        {L"Zed", 0, 0, {}},
        {L"Bram", 7, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "country " << c.country << " state " << c.state << " name "
                     << testing::PrintToString(std::wstring(c.name)));
        CityCursorPtr cursor;
        module.SearchCities(cursor, c.name, c.country, c.state);
        ASSERT_TRUE(cursor);
        EXPECT_EQ(CityNames(cursor), c.expected);
    }

    // A found place carries its area and its rectangle.
    CityCursorPtr cursor;
    module.SearchCities(cursor, L"Bramwick", 0, 0);
    ASSERT_TRUE(cursor && cursor->HasCurrent());
    PlaceRecordPtr place;
    cursor->GetCurrent(place);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->GetAreaReference(), map.Map().AreaRefOf("Bramwick"));
    GeoRectF rect{};
    place->GetRectangle(rect);
    EXPECT_FLOAT_EQ(rect.x0, 13.38f);
    EXPECT_FLOAT_EQ(rect.x1, 13.46f);
}

TEST(StreetIndexModuleTest, PostalCodesAndTheirAreas) {
    StreetIndexMap map;
    StreetIndexModule& module = map.Module();
    ASSERT_TRUE(module.Open(map.LevelPath().c_str()));

    PostalCodeCursorPtr cursor;
    module.FindPostalCodes(cursor, L"1234", 49);
    ASSERT_TRUE(cursor);
    std::vector<std::wstring> codes;
    for (; cursor->HasCurrent(); cursor->Next()) {
        PostalCodeRecordPtr code;
        cursor->GetCurrent(code);
        ASSERT_TRUE(code);
        codes.push_back(code->GetPostalCode());
        EXPECT_EQ(code->GetCityId(), map.Address().CityKey("Bramwick"));
    }
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"12345", L"12346"}));
    module.FindPostalCodes(cursor, L"1234", 7);
    ASSERT_TRUE(cursor);
    EXPECT_FALSE(cursor->HasCurrent()) << "another country";

    struct Case {
        const char* what;
        const wchar_t* code;
        std::uint32_t city;
        GeoRectF expected;
    };
    const std::uint32_t ashby = map.Address().CityKey("Ashby");
    const Case cases[] = {
        {"the union of both parts", L"12360", 0xFFFFFFFFu, {13.300f, 52.400f, 13.330f, 52.430f}},
        {"any city, the other marker", L"12360", 0xFFFFFFFEu, {13.300f, 52.400f, 13.330f, 52.430f}},
        {"the first part of the city", L"12360", ashby, {13.300f, 52.400f, 13.315f, 52.430f}},
        {"a code of another city", L"12345", ashby, {0, 0, 0, 0}},
        {"no such code", L"99999", 0xFFFFFFFFu, {0, 0, 0, 0}},
        {"a prefix is no code", L"1236", 0xFFFFFFFFu, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoRectF rect{9, 9, 9, 9};
        module.GetPostalCodeArea(rect, 49, c.code, c.city);
        EXPECT_FLOAT_EQ(rect.x0, c.expected.x0);
        EXPECT_FLOAT_EQ(rect.y0, c.expected.y0);
        EXPECT_FLOAT_EQ(rect.x1, c.expected.x1);
        EXPECT_FLOAT_EQ(rect.y1, c.expected.y1);
    }
}

TEST(StreetIndexModuleTest, GlobalPoiCategories) {
    StreetIndexMap map;
    ASSERT_TRUE(map.Module().Open(map.LevelPath().c_str()));
    std::set<std::uint32_t> categories;
    EXPECT_TRUE(map.Module().GetGlobalPoiCategories(categories, 0));
    EXPECT_EQ(categories, (std::set<std::uint32_t>{7001, 7010, 7020}));
    EXPECT_TRUE(map.Module().GetGlobalPoiCategories(categories, 49));
    EXPECT_EQ(categories.size(), 3u);
    EXPECT_FALSE(map.Module().GetGlobalPoiCategories(categories, 7));
    EXPECT_TRUE(categories.empty());
}

TEST(StreetIndexModuleTest, SearchScopeIsCopiedInAndOut) {
    StreetIndexMap map;
    SearchScope scope = map.Module().GetSearchScope();
    const std::uint8_t defaults[] = {0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(scope.flags, defaults, sizeof defaults));
    EXPECT_EQ(scope.rangeStart, 0xFFFFFFFFu);
    scope.typeSet = {7001, 7010};
    scope.matchMode = SearchScope::kInnerMatches;
    scope.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    map.Module().SetSearchScope(scope);
    scope.typeSet.clear(); // the module keeps its own copy
    const SearchScope stored = map.Module().GetSearchScope();
    EXPECT_EQ(stored.typeSet, (std::set<std::uint32_t>{7001, 7010}));
    EXPECT_EQ(stored.matchMode, SearchScope::kInnerMatches);
    EXPECT_TRUE(stored.SkipsSmallPlaces());
}

TEST(StreetIndexModuleTest, ExtensionOperationsReportNotSupported) {
    StreetIndexMap map;
    StreetIndexModule& module = map.Module();
    ForgetErrors();
    module.RefreshExtension();
    EXPECT_EQ(LastError(), 11u);
    ForgetErrors();
    const StreetIndexExtensionRecord* record = module.GetExtensionRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(LastError(), 11u);
    EXPECT_EQ(std::wstring(record->text), L"@");
    EXPECT_EQ(record->words[0], 0xFFFFFFFFu);
    void (StreetIndexModule::*getters[])(StreetIndexObjectPtr&) = {
        &StreetIndexModule::GetExtensionObject1, &StreetIndexModule::GetExtensionObject2,
        &StreetIndexModule::GetExtensionObject3, &StreetIndexModule::GetExtensionObject4,
        &StreetIndexModule::GetExtensionObject5};
    for (auto getter : getters) {
        ForgetErrors();
        StreetIndexObjectPtr out;
        (module.*getter)(out);
        EXPECT_FALSE(out);
        EXPECT_EQ(LastError(), 11u);
        EXPECT_EQ(LastSeverity(), 1u);
    }
}

TEST(StreetIndexModuleTest, ReopeningForgetsTheStreetKeysOfTheFirstMap) {
    StreetIndexMap first;
    ASSERT_TRUE(first.Module().Open(first.LevelPath().c_str()));
    ASSERT_EQ(first.Module().GetExStreetIndex().KeyCount(), 2u);
    // The same map again, now without its street file: the old keys would name offsets
    // of a file that is no longer the map's.
    TempDeviceRoot& root = const_cast<TempDeviceRoot&>(first.Root());
    std::remove(root.HostPath(std::wstring(StreetIndexMap::Folder()) + L"\\ExStreet.stre").c_str());
    ASSERT_TRUE(first.Module().Open(first.LevelPath().c_str()));
    EXPECT_EQ(first.Module().GetExStreetIndex().KeyCount(), 0u);
    EXPECT_TRUE(first.Module().IsOpen());
}

} // namespace
