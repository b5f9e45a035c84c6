/*
 * Tests where house numbers are placed beside a road, and whether they are drawn at all. The
 * placement tests project roads through a flat projection of 100 map units per pixel, so label
 * positions can be worked out by hand in pixels. The drawing tests run the whole path from road
 * query through number lookup to text output on a memory bitmap, and look only for black pixels.
 */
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
    // Each array holds the number at the start of the road and the one at its end, for one side of
    // the road.
    HouseNumberInfo info;
    info.firstNumbers = std::move(first);
    info.secondNumbers = std::move(second);
    return info;
}

TEST(HouseNumberLabelsTest, TextIsTheNumberAndItsSuffix) {
    // A suffix of 0 means there is none, and no character may be appended for it.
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
    // Labels come start first, and at each end the second side before the first. The second side
    // lies to the right of the drawing direction: below a road running right, left of one running
    // down. For the horizontal road of 50 pixels, 30 % is 15 and 70 % is 35, giving x = 25 and 45,
    // with y 10 pixels either side of 20. In the three-point road the last segment is measured
    // from its own start: 20 + 15 = 35.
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
    // The first side is 5 at both ends, so it appears once, at the start; the second side keeps
    // both its numbers.
    const auto labels =
        PlaceRoadHouseNumbers(flat, road, Numbers({{5, 0}, {5, 0}}, {{4, 0}, {8, 0}}));
    EXPECT_EQ(labels, (std::vector<HouseNumberLabel>{
                          {{25, 30}, L"4"}, {{25, 10}, L"5"}, {{45, 30}, L"8"}}));
}

TEST(HouseNumberLabelsTest, RoadsOfFewerThanTwoPointsGetNone) {
    const FlatTestProjection flat(100, 100);
    const HouseNumberInfo info = Numbers({{1, 0}, {9, 0}}, {{2, 0}, {10, 0}});
    // Both an empty road and a single point lack a segment to place numbers along.
    for (const auto& points : {Pixels({}), Pixels({{10, 10}})}) {
        const TestMapObject road(1010, 'l', points);
        EXPECT_TRUE(PlaceRoadHouseNumbers(flat, road, info).empty());
    }
}

TEST(HouseNumberLabelsTest, TiltedViewLeavesOutEndsBehindTheViewer) {
    // Segments that lie wholly right of x = 4000 count as behind the viewer.
    FlatTestProjection tilted(100, 100);
    tilted.tilt = 30;
    // This is x = 40 in pixels. The first segment, from 10 to 30, stays visible; the last, from 60
    // to 70, is hidden, so the end numbers drop out. The start numbers sit at 30 % of 20 pixels, x
    // = 16.
    tilted.hiddenFromX = 4000;
    const TestMapObject road(1010, 'l', Pixels({{10, 20}, {30, 20}, {60, 20}, {70, 20}}));
    const auto labels =
        PlaceRoadHouseNumbers(tilted, road, Numbers({{1, 0}, {9, 0}}, {{2, 0}, {10, 0}}));
    EXPECT_EQ(labels, (std::vector<HouseNumberLabel>{{{16, 30}, L"2"}, {{16, 10}, L"1"}}));
}

} // namespace

namespace {

// One road in a 60 x 60 white bitmap; the test asks whether any text was written.
class DrawHouseNumbersTest : public testing::Test, public IRoadQuery {
protected:
    void SetUp() override {
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 60, -60, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, dib_);
        const RECT all{0, 0, 60, 60};
        // A new bitmap section starts out as zeros, which is black and would count as text, so it
        // is painted white first.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(dib_);
    }
    // The fixture is its own road source and reports its one road whatever rectangle is asked for.
    void ForEachRoad(const GeoRect&, const std::function<void(const IMapObject&)>& visit) override {
        visit(road_);
    }
    bool Inked() {
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (GetPixel(dc_, x, y) == 0)
                    return true;
        return false;
    }
    void Draw(float scale, bool show, bool known) {
        DrawHouseNumbers(
            *this,
            [known](const IMapObject&, HouseNumberInfo& out) {
                // The numbers are filled in even when the lookup then returns false, so the
                // drawing has to obey the result and not the content.
                out = Numbers({{1, 0}, {9, 0}}, {{2, 0}, {10, 0}});
                return known;
            },
            dc_, flat_, scale, show, GeoRect{0, 0, 6000, 6000});
    }

    HBITMAP dib_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    FlatTestProjection flat_{60, 60};
    // The road runs through the middle of the bitmap; its labels are centred near y = 20 and y =
    // 40, well inside the 60 rows.
    TestMapObject road_{1010, 'l', Pixels({{10, 30}, {50, 30}})};
};

TEST_F(DrawHouseNumbersTest, WritesBlackNumbersBelowScaleOne) {
    Draw(0.5f, true, true);
    EXPECT_TRUE(Inked());
}

TEST_F(DrawHouseNumbersTest, WritesNothingAtScaleOneHiddenOrWithoutNumbers) {
    // Each call differs from the successful draw in one condition only: the scale, the show flag
    // or the lookup result. Ink from any of them would stay in the bitmap, so one check at the end
    // covers all three.
    Draw(1.0f, true, true);
    Draw(0.5f, false, true);
    Draw(0.5f, true, false);
    EXPECT_FALSE(Inked());
}

} // namespace
