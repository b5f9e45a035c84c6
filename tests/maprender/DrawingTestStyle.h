#pragma once
// The style of the drawing tests, written as a style file into a temporary device root
// and loaded into a set: a cased road (1010: 7 and 5 pixels, detail scale 8), a one-line
// path (1500: 3 pixels, detail scale 2), an 8 x 8 symbol with a label font (7001), a
// symbol without picture (7005) and an area colour (3001).

#include "framework/geo/GeoPoint.h"
#include "maprender/DrawStyleSet.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tests/support/platform/BmpWriter.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <gtest/gtest.h>

namespace drawing_test {

constexpr std::uint16_t Road = 1010;
constexpr std::uint16_t Path = 1500;
constexpr std::uint16_t Poi = 7001;
constexpr std::uint16_t BarePoi = 7005;
constexpr std::uint16_t Park = 3001;
constexpr std::uint32_t RoadCasing = 0x202020;
constexpr std::uint32_t RoadFill = 0x00C0F0;
constexpr std::uint32_t PathColour = 0x0000FF;
constexpr std::uint32_t ParkColour = 0x40A040;
constexpr std::uint32_t PoiBlue = 0xC04010; // 0x00RRGGBB in the picture
constexpr std::uint32_t Background = 0xF0F0F0;

// A map point of the flat test projection, given in pixels.
inline GeoPoint Px(std::int32_t x, std::int32_t y) {
    return {x * 100, y * 100};
}

inline mpl_writer::File StyleFile() {
    mpl_writer::File f;
    mpl_writer::Line road;
    road.common.code = Road;
    road.common.maxScale = 100.0f;
    road.common.detailScale = 8.0f;
    road.width1 = 7;
    road.colour1 = RoadCasing;
    road.width2 = 5;
    road.colour2 = RoadFill;
    mpl_writer::Line path;
    path.common.code = Path;
    path.common.maxScale = 100.0f;
    path.common.detailScale = 2.0f;
    path.width1 = 3;
    path.colour1 = PathColour;
    f.lines = {road, path};
    test_support::BmpImage picture;
    picture.width = 8;
    picture.height = 8;
    picture.pixels.assign(64, PoiBlue);
    mpl_writer::Symbol poi;
    poi.common.code = Poi;
    poi.common.maxScale = 50.0f;
    poi.common.detailScale = 10.0f;
    poi.image = test_support::WriteBmp(picture);
    mpl_writer::Symbol bare;
    bare.common.code = BarePoi;
    bare.common.maxScale = 50.0f;
    bare.common.detailScale = 10.0f;
    f.symbols = {poi, bare};
    mpl_writer::Font font;
    font.common.code = Poi;
    font.colour1 = 0x112233;
    font.colour2 = 0x445566;
    f.fonts = {font};
    mpl_writer::Area park;
    park.common.code = Park;
    park.common.maxScale = 200.0f;
    park.common.detailScale = 20.0f;
    park.colour = ParkColour;
    f.areas = {park};
    f.background = Background;
    return f;
}

class StyledDrawingTest : public ::testing::Test {
protected:
    StyledDrawingTest() : set(CreateDrawStyleSet()) {
        style_test::WriteStyleFile(root, L"\\draw.mpl", mpl_writer::WriteFile(StyleFile()));
        loaded = !set.IsEmpty() && set->Load(L"\\draw.mpl");
    }
    void SetUp() override { ASSERT_TRUE(loaded); }

    TempDeviceRoot root;
    DrawStyleSetPtr set;
    bool loaded = false;
};

} // namespace drawing_test
