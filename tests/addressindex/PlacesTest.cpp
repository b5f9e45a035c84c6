#include "addressindex/StreetIndexModule.h"

#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Places of Bramwick as point objects: a square of type 5 with a name in language 2, and
// one of type 31, which is no place type. A road of type 5 is no point object.
const char* const kPlaces = R"(
poi "Market Cross" type 5 alias 2 "Marktkreuz" : 13.4300 52.5200
poi "Far Hamlet" type 31 : 13.4310 52.5210
road "Place Road" type 5 : 13.4320 52.5200, 13.4330 52.5200
)";

std::vector<std::wstring> Names(CityCursorPtr cursor) {
    std::vector<std::wstring> names;
    for (int guard = 0; cursor && cursor->HasCurrent() && guard < 100; ++guard) {
        PlaceRecordPtr place;
        cursor->GetCurrent(place);
        names.push_back(place ? place->GetName() : L"(none)");
        cursor->Next();
    }
    return names;
}

class PlacesTest : public ::testing::Test {
protected:
    PlacesTest() : map_({}, 0, kPlaces) {
        EXPECT_TRUE(map_.Module().Open(map_.LevelPath().c_str()));
    }
    StreetIndexMap map_;
};

TEST_F(PlacesTest, PlacesOfPointObjectsByLanguage) {
    const std::uint32_t cross = map_.Map().IdOf("Market Cross");
    struct Case {
        std::uint32_t language;
        const wchar_t* name;
        std::uint16_t languageAfter;
    };
    const Case cases[] = {{2, L"Marktkreuz", 2}, {7, L"Market Cross", 0}, {0, L"Market Cross", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PlaceRecordPtr place;
        map_.Module().GetPlace(place, cross, c.language);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->GetName(), c.name);
        EXPECT_EQ(place->GetFirstName(), L"Market Cross");
        EXPECT_EQ(place->GetLanguage(), c.languageAfter);
        EXPECT_EQ(place->GetObjectId(), cross);
        EXPECT_EQ(place->GetPostalCode(), L"12346");
        GeoRectF rect{};
        place->GetRectangle(rect);
        EXPECT_FLOAT_EQ(rect.x0, 13.43f);
        EXPECT_FLOAT_EQ(rect.y0, 52.52f);
    }
    PlaceRecordPtr road;
    map_.Module().GetPlace(road, map_.Map().IdOf("Place Road"), 0);
    EXPECT_FALSE(road) << "only point objects are places";
}

TEST_F(PlacesTest, CitiesOfFederalStatesCountriesAndOtherAreas) {
    struct Case {
        const char* area;
        std::vector<std::wstring> names;
    };
    const std::vector<Case> cases = {
        {"Northshire", {L"Bramwick", L"Eastfield", L"Old Town"}},
        {"Riverside", {L"Ashby"}},
        {"Testland", {L"Ashby", L"Bramwick", L"Eastfield", L"Old Town"}},
        {"Nordmark", {}},
        // A town: its objects of types 1 to 30 (the hamlet's 31 is none); the road of
        // type 5 is visited but, being no point object, gives no place.
        {"Bramwick", {L"Market Cross", L"(none)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        CityCursorPtr cursor;
        map_.Module().ListCitiesOfArea(cursor, map_.Map().AreaRefOf(c.area));
        ASSERT_TRUE(cursor);
        EXPECT_EQ(Names(cursor), c.names);
    }
}

TEST_F(PlacesTest, PlacesOfAreaReferences) {
    PlaceRecordPtr place;
    for (std::uint32_t none : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
        map_.Module().GetPlaceByAreaReference(place, none);
        EXPECT_FALSE(place);
    }
    // The fixture's areas have no map object of their own: no place.
    map_.Module().GetPlaceByAreaReference(place, map_.Map().AreaRefOf("Old Town"));
    EXPECT_FALSE(place);
}

} // namespace
