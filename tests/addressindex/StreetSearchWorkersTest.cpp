#include "addressindex/StreetSearchWorkers.h"

#include "addressindex/SearchResultList.h"
#include "tests/support/addressindex/ShapeListRoute.h"
#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Long Street lies north of a route that goes west with a bend up to it in its middle;
// Short Street lies in Old Town; Postweg and Am Anger in the area of postal code 12360,
// Postweg in its part in Ashby.
const char* const kStreets = R"(
road "Long Street" type 1010 attr 0x4000 : 13.3890 52.5310, 13.3930 52.5310
road "Lindenweg" type 1010 attr 0x4000 : 13.3600 52.5000, 13.3650 52.5000
road "Short Street" type 1010 attr 0x4000 : 13.3960 52.5090, 13.4000 52.5090
road "Mill Row/~Short Street" type 1010 attr 0x4000 : 13.3970 52.5090, 13.3970 52.5110
road "Postweg" type 1010 attr 0x4000 in "Ashby" : 13.3050 52.4100, 13.3100 52.4100
road "Am Anger" type 1010 attr 0x4000 postal "12360" : 13.3200 52.4200, 13.3250 52.4200
)";

std::vector<std::wstring> Names(const ResultSourcePtr& source) {
    std::vector<std::wstring> names;
    if (source.get() == nullptr) {
        return names;
    }
    for (int guard = 0; source->HasCurrent() && guard < 100; ++guard) {
        SearchResultPtr street;
        source->GetCurrent(street);
        names.push_back(street->GetName());
        source->Next();
    }
    return names;
}

bool Has(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class StreetSearchWorkersTest : public ::testing::Test {
protected:
    StreetSearchWorkersTest() : map_({}, 0, kStreets), workers_(map_.Module()) {}

    void NearestFirst(bool on) {
        SearchScope scope = map_.Module().GetSearchScope();
        scope.flags[SearchScope::kFlagNearestFirst] = on ? 1 : 0;
        map_.Module().SetSearchScope(scope);
    }

    std::uint32_t MillRow() const {
        const auto& objects = map_.Map().Town().objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].name == "Mill Row/~Short Street") {
                return map_.Map().IdOf(i, 0);
            }
        }
        ADD_FAILURE() << "no Mill Row";
        return 0;
    }

    StreetIndexMap map_;
    StreetSearchWorkers workers_;
};

TEST_F(StreetSearchWorkersTest, NearAPointInBothSources) {
    for (bool nearest : {false, true}) {
        NearestFirst(nearest);
        ResultSourcePtr source;
        workers_.SearchNearPoint(source, GeoPointF{13.3910f, 52.5305f}, 300, L"lo");
        const std::vector<std::wstring> names = Names(source);
        EXPECT_TRUE(Has(names, L"Long Street")) << nearest;
        EXPECT_FALSE(Has(names, L"Lindenweg")) << "far away and not matching";

        workers_.SearchNearPoint(source, GeoPointF{13.3625f, 52.5f}, 300, L"");
        EXPECT_TRUE(Has(Names(source), L"Lindenweg"));
        EXPECT_FALSE(Has(Names(source), L"Long Street"));
    }
}

TEST_F(StreetSearchWorkersTest, RadiusOrWidthBelowOneGivesNothingAndKeepsTheResultMode) {
    map_.Module().SetResultMode(StreetIndexModule::kResultModePostalCode);
    ResultSourcePtr source;
    workers_.SearchNearPoint(source, GeoPointF{13.3910f, 52.5305f}, 0, L"");
    EXPECT_EQ(source.get(), nullptr);
    ShapeListRoute route({{{13.40f, 52.53f}, {13.38f, 52.53f}}});
    workers_.SearchAlongRoute(source, &route, 0, L"");
    EXPECT_EQ(source.get(), nullptr);
    workers_.SearchAlongRoute(source, nullptr, 100, L"");
    EXPECT_EQ(source.get(), nullptr);
    EXPECT_EQ(map_.Module().GetResultMode(), StreetIndexModule::kResultModePostalCode);
    ShapeListRoute empty({});
    workers_.SearchAlongRoute(source, &empty, 100, L"");
    EXPECT_EQ(source.get(), nullptr) << "a route without points";
}

TEST_F(StreetSearchWorkersTest, AlongAWindingRouteGoingWest) {
    // From the east along latitude 52.520, up to Long Street, back down and on west.
    ShapeListRoute route({{{13.4400f, 52.5200f}, {13.4100f, 52.5200f}},
                          {{13.4100f, 52.5200f}, {13.3910f, 52.5300f}, {13.3800f, 52.5200f}},
                          {{13.3800f, 52.5200f}, {13.3400f, 52.5200f}}});
    for (bool nearest : {false, true}) {
        NearestFirst(nearest);
        ResultSourcePtr source;
        workers_.SearchAlongRoute(source, &route, 200, L"");
        const std::vector<std::wstring> names = Names(source);
        EXPECT_TRUE(Has(names, L"Long Street")) << "beside the bend in the middle: " << nearest;
        EXPECT_FALSE(Has(names, L"Lindenweg")) << "2 km off the route";
    }
}

TEST_F(StreetSearchWorkersTest, InARectangleAndInACity) {
    ResultSourcePtr source;
    workers_.SearchInRect(source, GeoRectF{13.35f, 52.49f, 13.40f, 52.54f}, L"l");
    std::vector<std::wstring> names = Names(source);
    EXPECT_TRUE(Has(names, L"Long Street"));
    EXPECT_TRUE(Has(names, L"Lindenweg"));
    EXPECT_FALSE(Has(names, L"Short Street"));

    const std::uint32_t oldTown = map_.Map().AreaRefOf("Old Town");
    workers_.SearchStreetsInCity(source, oldTown, L"sho");
    names = Names(source);
    EXPECT_TRUE(Has(names, L"Short Street"));
    EXPECT_EQ(map_.Module().GetResultMode(), StreetIndexModule::kResultModeCity);

    workers_.SearchStreetsInCity(source, 0x00ABCDEFu, L"");
    EXPECT_EQ(source.get(), nullptr) << "a city without a rectangle";
}

TEST_F(StreetSearchWorkersTest, ByPostalCodeWithAndWithoutItsCity) {
    ASSERT_TRUE(map_.Module().Open(map_.LevelPath().c_str()));
    const std::uint32_t ashby = map_.Address().CityKey("Ashby");
    struct Case {
        std::uint32_t city;
        bool anger;
        std::uint32_t mode;
    };
    const Case cases[] = {
        {StreetSearchWorkers::kNoCity, true, StreetIndexModule::kResultModePostalCode},
        {StreetSearchWorkers::kAnyCity, true, StreetIndexModule::kResultModePostalCode},
        {ashby, false, StreetIndexModule::kResultModePostalCodeInCity},
    };
    for (const Case& c : cases) {
        ResultSourcePtr source;
        workers_.SearchByPostalCode(source, 49, L"12360", c.city, L"");
        const std::vector<std::wstring> names = Names(source);
        EXPECT_TRUE(Has(names, L"Postweg")) << c.city;
        EXPECT_EQ(Has(names, L"Am Anger"), c.anger) << c.city;
        EXPECT_FALSE(Has(names, L"Short Street")) << c.city;
        EXPECT_EQ(map_.Module().GetResultMode(), c.mode) << c.city;
    }
    ResultSourcePtr source;
    workers_.SearchByPostalCode(source, 49, L"99999", StreetSearchWorkers::kNoCity, L"");
    EXPECT_EQ(source.get(), nullptr) << "no such postal code";
    map_.Module().Close();
}

TEST_F(StreetSearchWorkersTest, StreetNamesOfACity) {
    const std::uint32_t oldTown = map_.Map().AreaRefOf("Old Town");
    StreetNameSourcePtr source;
    workers_.FindStreetNamesInCity(source, oldTown, L"short");
    ASSERT_NE(source.get(), nullptr);
    ASSERT_TRUE(source->HasCurrent());
    NameResultPtr result;
    source->GetCurrent(result);
    EXPECT_EQ(result->GetName(), L"Short Street");
    EXPECT_EQ(result->GetAreaId(), oldTown);
    EXPECT_EQ(result->GetStartIds(), (std::vector<std::uint32_t>{MillRow()}))
        << "Mill Row's part after the tilde";
    EXPECT_FALSE(source->Next());

    workers_.FindStreetNamesInCity(source, 0x00ABCDEFu, L"short");
    EXPECT_EQ(source.get(), nullptr);
}

} // namespace
