#include "maprender/AttributeHighlights.h"

#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/maprender/TestMapObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// Roads given in pixels of the test projection (100 map units each).
class TestRoads : public IRoadQuery {
public:
    TestMapObject& Add(std::initializer_list<PixelPoint> pixels, std::uint32_t attributes) {
        std::vector<GeoPoint> points;
        for (PixelPoint p : pixels)
            points.push_back({p.x * 100, p.y * 100});
        roads_.push_back(std::make_unique<TestMapObject>(1010, 'l', points));
        roads_.back()->SetAttributeWord(attributes);
        return *roads_.back();
    }
    void ForEachRoad(const GeoRect& rect,
                     const std::function<void(const IMapObject&)>& visit) override {
        for (const auto& road : roads_) {
            const GeoRect& b = *road->GetBoundsRef();
            if (rect.x0 <= b.x1 && rect.x1 >= b.x0 && rect.y0 <= b.y1 && rect.y1 >= b.y0)
                visit(*road);
        }
    }

private:
    std::vector<std::unique_ptr<TestMapObject>> roads_;
};

class AttributeHighlightsTest : public testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 60, -60, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, dib_);
        Clear();
    }
    void TearDown() override {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(dib_);
    }
    void Clear() {
        const RECT all{0, 0, 60, 60};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void Draw(TestRoads& roads, const HighlightColours& colours, float scale = 10.0f) {
        DrawAttributeHighlights(roads, dc_, *projection_, scale, colours, view_);
    }
    COLORREF Pixel(int x, int y) { return GetPixel(dc_, x, y); }

    HBITMAP dib_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    FlatTestProjection flat_{60, 60};
    const MapProjection* projection_ = &flat_;
    const GeoRect view_{0, 0, 6000, 6000};
};

TEST_F(AttributeHighlightsTest, WholeRoadsOfTheBitAreDrawnInTheirColour) {
    struct Case {
        std::size_t colour;
        std::uint32_t bit;
    };
    const Case cases[] = {{2, 0x40000000}, {3, 0x00080000}, {4, 0x00100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Clear();
        TestRoads roads;
        roads.Add({{5, 30}, {55, 30}}, c.bit | 0x1);
        roads.Add({{5, 10}, {55, 10}}, 0);
        // The bit of another whole-road highlight.
        roads.Add({{5, 50}, {55, 50}}, c.bit == 0x40000000 ? 0x00080000 : 0x40000000);
        HighlightColours colours{};
        colours[c.colour] = kRed;
        Draw(roads, colours);
        EXPECT_EQ(Pixel(30, 30), kRed);
        EXPECT_EQ(Pixel(30, 31), kRed); // four pixels wide
        EXPECT_EQ(Pixel(30, 10), kWhite);
        EXPECT_EQ(Pixel(30, 50), kWhite);
    }
}

TEST_F(AttributeHighlightsTest, NothingAtScale16OrWithoutColours) {
    TestRoads roads;
    roads.Add({{5, 30}, {55, 30}}, 0x40000000);
    HighlightColours colours{};
    Draw(roads, colours);
    EXPECT_EQ(Pixel(30, 30), kWhite);
    colours[2] = kRed;
    Draw(roads, colours, 16.0f);
    EXPECT_EQ(Pixel(30, 30), kWhite);
    Draw(roads, colours, 15.9f);
    EXPECT_EQ(Pixel(30, 30), kRed);
}

TEST_F(AttributeHighlightsTest, RoadsMeetingTheMarkedEndGetSegmentsWithDots) {
    struct Case {
        std::size_t colour;
        std::uint32_t start, end, start2;
    };
    const Case cases[] = {{0, 0x00008000, 0x00010000, 0x00020000},
                          {0, 0x04000000, 0x08000000, 0x10000000},
                          {1, 0x00200000, 0x00400000, 0x00800000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Clear();
        TestRoads roads;
        roads.Add({{30, 30}, {55, 30}}, c.start);  // marks its start (30, 30)
        roads.Add({{30, 30}, {30, 5}}, c.start);   // segment from (30, 5), dot at (30, 30)
        roads.Add({{5, 50}, {30, 30}}, c.end);     // segment to its last point
        roads.Add({{30, 30}, {50, 50}}, c.start2); // segment to (50, 50), dot there
        roads.Add({{5, 5}, {20, 5}}, c.start);     // does not meet (30, 30): its own end
        HighlightColours colours{};
        colours[c.colour] = kRed;
        Draw(roads, colours);
        EXPECT_EQ(Pixel(30, 15), kRed);
        EXPECT_EQ(Pixel(33, 27), kRed); // the dot only
        EXPECT_EQ(Pixel(15, 42), kRed);
        EXPECT_EQ(Pixel(53, 47), kRed); // the dot at the far end
        // The road away from (30, 30) marks its own start, where only it meets.
        EXPECT_EQ(Pixel(12, 5), kRed);
        EXPECT_EQ(Pixel(45, 10), kWhite);
    }
}

TEST_F(AttributeHighlightsTest, MarkedEndOnAZeroCoordinateIsNotFollowed) {
    TestRoads roads;
    roads.Add({{0, 30}, {30, 30}}, 0x00008000);
    HighlightColours colours{};
    colours[0] = kRed;
    Draw(roads, colours);
    EXPECT_EQ(Pixel(15, 30), kWhite);
}

TEST_F(AttributeHighlightsTest, TiltedViewLeavesOutSegmentsBehindTheViewer) {
    TestRoads roads;
    roads.Add({{5, 30}, {25, 30}, {40, 30}, {55, 30}}, 0x40000000);
    HighlightColours colours{};
    colours[2] = kRed;
    Draw(roads, colours);
    EXPECT_EQ(Pixel(50, 30), kRed);
    Clear();
    FlatTestProjection tilted(60, 60);
    tilted.tilt = 30;
    tilted.hiddenFromX = 4000; // segments wholly right of 40 pixels are behind the viewer
    projection_ = &tilted;
    Draw(roads, colours);
    EXPECT_EQ(Pixel(15, 30), kRed);
    EXPECT_EQ(Pixel(35, 30), kRed);
    EXPECT_EQ(Pixel(50, 30), kWhite);
}

} // namespace
