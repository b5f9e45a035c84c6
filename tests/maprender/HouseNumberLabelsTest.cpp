#include "maprender/HouseNumberLabels.h"

#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/maprender/TestMapObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Map coordinates of the test projection: 100 per pixel.
std::vector<GeoPoint> Pixels(std::initializer_list<PixelPoint> points) {
    std::vector<GeoPoint> out;
    for (PixelPoint p : points)
        out.push_back({p.x * 100, p.y * 100});
    return out;
}

HouseNumberInfo Numbers(HouseNumberArray first, HouseNumberArray second) {
    HouseNumberInfo info;
    info.firstNumbers = std::move(first);
    info.secondNumbers = std::move(second);
    return info;
}

TEST(HouseNumberLabelsTest, TextIsTheNumberAndItsSuffix) {
    EXPECT_EQ(HouseNumberText({12, 0}), L"12");
    EXPECT_EQ(HouseNumberText({12, L'A'}), L"12A");
}

TEST(HouseNumberLabelsTest, PlacesNumbersBesideTheRoadEnds) {
    const FlatTestProjection flat(100, 100);
    const HouseNumberInfo info = Numbers({{1, 0}, {9, 0}}, {{2, 0}, {10, L'B'}});
    struct Case {
        const char* name;
        std::vector<GeoPoint> points;
        std::vector<HouseNumberLabel> labels;
    };
    const Case cases[] = {
        // Drawn upwards: the second side 10 pixels to the right, at 30 % and 70 %.
        {"vertical two-point road",
         Pixels({{20, 50}, {20, 10}}),
         {{{30, 38}, L"2"}, {{10, 38}, L"1"}, {{30, 22}, L"10B"}, {{10, 22}, L"9"}}},
        // Horizontal: below and above.
        {"horizontal two-point road",
         Pixels({{10, 20}, {60, 20}}),
         {{{25, 30}, L"2"}, {{25, 10}, L"1"}, {{45, 30}, L"10B"}, {{45, 10}, L"9"}}},
        // Three points: both ends at 30 % of their own segment.
        {"three-point road",
         Pixels({{10, 20}, {60, 20}, {60, 70}}),
         {{{25, 30}, L"2"}, {{25, 10}, L"1"}, {{50, 35}, L"10B"}, {{70, 35}, L"9"}}},
        // A segment of at most two pixels is not scaled.
        {"short road",
         Pixels({{10, 20}, {12, 20}}),
         {{{12, 30}, L"2"}, {{12, 10}, L"1"}, {{12, 30}, L"10B"}, {{12, 10}, L"9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestMapObject road(1010, 'l', c.points);
        EXPECT_EQ(PlaceRoadHouseNumbers(flat, road, info), c.labels);
    }
}

TEST(HouseNumberLabelsTest, EndNumberEqualToTheStartIsNotRepeated) {
    const FlatTestProjection flat(100, 100);
    const TestMapObject road(1010, 'l', Pixels({{10, 20}, {60, 20}}));
    const auto labels =
        PlaceRoadHouseNumbers(flat, road, Numbers({{5, 0}, {5, 0}}, {{4, 0}, {8, 0}}));
    EXPECT_EQ(labels, (std::vector<HouseNumberLabel>{
                          {{25, 30}, L"4"}, {{25, 10}, L"5"}, {{45, 30}, L"8"}}));
}

TEST(HouseNumberLabelsTest, RoadsOfFewerThanTwoPointsGetNone) {
    const FlatTestProjection flat(100, 100);
    const HouseNumberInfo info = Numbers({{1, 0}, {9, 0}}, {{2, 0}, {10, 0}});
    for (const auto& points : {Pixels({}), Pixels({{10, 10}})}) {
        const TestMapObject road(1010, 'l', points);
        EXPECT_TRUE(PlaceRoadHouseNumbers(flat, road, info).empty());
    }
}

TEST(HouseNumberLabelsTest, TiltedViewLeavesOutEndsBehindTheViewer) {
    // Segments that lie wholly right of x = 4000 count as behind the viewer.
    FlatTestProjection tilted(100, 100);
    tilted.tilt = 30;
    tilted.hiddenFromX = 4000;
    const TestMapObject road(1010, 'l', Pixels({{10, 20}, {30, 20}, {60, 20}, {70, 20}}));
    const auto labels =
        PlaceRoadHouseNumbers(tilted, road, Numbers({{1, 0}, {9, 0}}, {{2, 0}, {10, 0}}));
    EXPECT_EQ(labels, (std::vector<HouseNumberLabel>{{{16, 30}, L"2"}, {{16, 10}, L"1"}}));
}

} // namespace
