#include "maprender/ScreenRectToGeoBounds.h"

#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Answers each screen point as a geographic point with the same numbers, and records it.
class RecordingProjection : public LinearProjection {
public:
    RecordingProjection() : LinearProjection(GeoRect{0, 0, 0, 0}) {}
    GeoPoint ScreenToGeo(const ScreenPoint& point) const override {
        samples.push_back(point);
        return GeoPoint{point.x, point.y};
    }
    mutable std::vector<ScreenPoint> samples;
};

std::vector<ScreenPoint> Units(std::initializer_list<PixelPoint> pixels) {
    std::vector<ScreenPoint> out;
    for (const PixelPoint& p : pixels) {
        out.push_back(ScreenPoint{p.x * 100, p.y * 100});
    }
    return out;
}

} // namespace

TEST(ScreenRectToGeoBoundsTest, SamplesCornersEdgeMiddlesAndCentre) {
    struct Case {
        RECT rect;
        std::vector<ScreenPoint> samples; // after the first, top-left one
        GeoRect bounds;
    };
    const Case cases[] = {
        // Even size: nine samples.
        {{10, 20, 14, 26},
         Units({{10, 20},
                {10, 23},
                {10, 26},
                {12, 20},
                {12, 23},
                {12, 26},
                {14, 20},
                {14, 23},
                {14, 26}}),
         {1000, 2000, 1400, 2600}},
        // 1 x 1: steps of 1.
        {{0, 0, 1, 1}, Units({{0, 0}, {0, 1}, {1, 0}, {1, 1}}), {0, 0, 100, 100}},
        // Left beyond right: only the first sample.
        {{5, 0, 4, 10}, {}, {500, 0, 500, 0}},
        {{0, 9, 3, 2}, {}, {0, 900, 0, 900}},
    };
    for (const Case& c : cases) {
        RecordingProjection p;
        const GeoRect b = ScreenRectToGeoBounds(p, c.rect);
        ASSERT_FALSE(p.samples.empty());
        EXPECT_TRUE(p.samples[0] == (ScreenPoint{c.rect.left * 100, c.rect.top * 100}));
        const std::vector<ScreenPoint> rest(p.samples.begin() + 1, p.samples.end());
        EXPECT_EQ(c.samples, rest) << c.rect.left;
        EXPECT_TRUE(b == c.bounds) << c.rect.left;
    }
}

// Every corner, edge middle and the centre of a rotated view lies within the bounds.
TEST(ScreenRectToGeoBoundsTest, BoundsCoverARotatedView) {
    LinearProjection p(GeoRect{0, 0, 10000000, 10000000});
    p.SetScale(10.0);
    p.SetCenter(GeoPoint{5000000, 0});
    p.SetViewport(200, 200);
    p.SetHeading(45.0);
    const GeoRect b = ScreenRectToGeoBounds(p, RECT{0, 0, 200, 200});
    const ScreenPoint probes[] = {{0, 0},     {20000, 0}, {0, 20000},    {20000, 20000},
                                  {10000, 0}, {0, 10000}, {10000, 10000}};
    for (const ScreenPoint& s : probes) {
        const GeoPoint g = p.ScreenToGeo(s);
        EXPECT_GE(g.x, b.x0);
        EXPECT_LE(g.x, b.x1);
        EXPECT_GE(g.y, b.y0);
        EXPECT_LE(g.y, b.y1);
    }
    EXPECT_LT(b.x0, b.x1);
    EXPECT_LT(b.y0, b.y1);
}
