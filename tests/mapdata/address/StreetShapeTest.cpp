#include "mapdata/address/StreetShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Degrees of latitude per metre at the conversion's own scale.
constexpr double kDegreesPerMetre = 1.0 / 111132.86273636513;

// A straight street running north from (10, 0), with vertices at the given distances in
// metres from its start (near the equator float degrees resolve millimetres).
std::vector<GeoPointF> NorthStreet(const std::vector<double>& vertices) {
    std::vector<GeoPointF> points;
    for (double m : vertices) {
        points.push_back(GeoPointF{10.0f, static_cast<float>(m * kDegreesPerMetre)});
    }
    return points;
}

// Distances from the first shape point of the placed points (the shape runs north).
std::vector<double> PlacedDistances(const StreetShape& shape) {
    std::vector<double> d;
    for (const GeoPointF& p : shape.PlacedPoints()) {
        d.push_back(static_cast<double>(p.y - shape.ShapePoints().front().y));
    }
    return d;
}

TEST(StreetShapeTest, AnchorsAtTheMiddlePointAndMeasuresInMetres) {
    StreetShape odd(NorthStreet({0, 40, 100}));
    EXPECT_FLOAT_EQ(odd.Anchor().y, NorthStreet({40})[0].y);
    EXPECT_NEAR(odd.ShapePoints()[1].y, 0.0, 1e-6);
    EXPECT_NEAR(odd.GetLength(), 100.0, 0.01);

    // The later of the two middle points for an even count.
    StreetShape even(NorthStreet({0, 10, 30, 100}));
    EXPECT_FLOAT_EQ(even.Anchor().y, NorthStreet({30})[0].y);
    EXPECT_NEAR(even.ShapePoints()[0].y, -30.0, 0.01);

    EXPECT_EQ(StreetShape(NorthStreet({0})).GetLength(), 0.0);
}

TEST(StreetShapeTest, EastWestMetresShrinkWithTheLatitude) {
    // 0.001 degrees of longitude at latitude 60 are half as long as at the equator.
    StreetShape equator({GeoPointF{0.0f, 0.0f}, GeoPointF{0.001f, 0.0f}});
    StreetShape north({GeoPointF{0.0f, 60.0f}, GeoPointF{0.001f, 60.0f}});
    EXPECT_NEAR(equator.GetLength(), 111.13, 0.05);
    EXPECT_NEAR(north.GetLength(), equator.GetLength() / 2.0, 0.05);
}

TEST(StreetShapeTest, PlacesPointsAlongTheShapeInEachMode) {
    struct Case {
        std::vector<double> vertices;
        std::uint32_t count;
        std::uint32_t mode;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // Centres of equal parts: the house-number mode.
        {{0, 100}, 4, StreetShape::kCentres, {12.5, 37.5, 62.5, 87.5}},
        {{0, 100}, 1, StreetShape::kCentres, {50}},
        {{0, 100}, 3, StreetShape::kDividers, {25, 50, 75}},
        {{0, 100}, 3, StreetShape::kFirstToLast, {0, 50, 100}},
        {{0, 100}, 1, StreetShape::kFirstToLast, {0, 50}},
        {{0, 100}, 5, StreetShape::kFirstToLast, {0, 25, 50, 75, 100}},
        // Points on several segments; one falling on the vertex at 50 is placed there.
        {{0, 30, 50, 100}, 4, StreetShape::kCentres, {12.5, 37.5, 62.5, 87.5}},
        {{0, 30, 50, 100}, 1, StreetShape::kDividers, {50}},
    };
    for (const Case& c : cases) {
        StreetShape shape(NorthStreet(c.vertices));
        shape.PlaceAlong(c.count, c.mode);
        const std::vector<double> got = PlacedDistances(shape);
        ASSERT_EQ(got.size(), c.expected.size()) << "count " << c.count << " mode " << c.mode;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 0.01) << "point " << i << " mode " << c.mode;
        }
    }
}

TEST(StreetShapeTest, FirstToLastWithTwoPointsPlacesBothEnds) {
    StreetShape shape(NorthStreet({0, 100}));
    shape.PlaceAlong(2, StreetShape::kFirstToLast);
    const std::vector<double> got = PlacedDistances(shape);
    ASSERT_GE(got.size(), 2u);
    EXPECT_NEAR(got.front(), 0.0, 0.01);
    EXPECT_NEAR(got.back(), 100.0, 0.01);
}

TEST(StreetShapeTest, PlacesNothingWithoutALengthOrACount) {
    StreetShape line(NorthStreet({0, 100}));
    line.PlaceAlong(0, StreetShape::kCentres);
    EXPECT_TRUE(line.PlacedPoints().empty());

    StreetShape still(NorthStreet({20, 20}));
    still.PlaceAlong(3, StreetShape::kCentres);
    EXPECT_TRUE(still.PlacedPoints().empty());

    std::vector<GeoPointF> out{GeoPointF{1, 1}};
    StreetShape single(NorthStreet({0}));
    single.PlacePoints(1, out, StreetShape::kCentres);
    EXPECT_TRUE(out.empty());

    StreetShape none({});
    none.PlacePoints(1, out, StreetShape::kCentres);
    EXPECT_TRUE(out.empty());
}

TEST(StreetShapeTest, PlacedPointsComeBackInDegrees) {
    StreetShape shape(NorthStreet({0, 100}));
    std::vector<GeoPointF> out;
    shape.PlacePoints(4, out, StreetShape::kCentres);
    ASSERT_EQ(out.size(), 4u);
    const double expected[] = {12.5, 37.5, 62.5, 87.5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, 10.0, 1e-5);
        EXPECT_NEAR(out[i].y / kDegreesPerMetre, expected[i], 0.01);
    }
}

TEST(StreetShapeTest, LocalPlaneRoundTripsAndRefusesPolarAnchors) {
    const GeoPointF anchor{7.5f, 48.0f};
    const std::vector<GeoPointF> degrees{{7.5f, 48.0f}, {7.51f, 48.002f}, {7.49f, 47.99f}};
    std::vector<GeoPointF> metres;
    ToLocalMetres(anchor, degrees, metres);
    ASSERT_EQ(metres.size(), 3u);
    EXPECT_EQ(metres[0].x, 0.0f);
    EXPECT_NEAR(metres[1].y, static_cast<double>(48.002f - 48.0f) * 111132.86, 0.01);
    std::vector<GeoPointF> back;
    FromLocalMetres(anchor, metres, back);
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(back[i].x, degrees[i].x, 2e-5);
        EXPECT_NEAR(back[i].y, degrees[i].y, 2e-5);
    }

    for (float lat : {90.0f, -90.0f, 91.0f}) {
        std::vector<GeoPointF> untouched{GeoPointF{3, 4}};
        ToLocalMetres(GeoPointF{0, lat}, degrees, untouched);
        FromLocalMetres(GeoPointF{0, lat}, degrees, untouched);
        ASSERT_EQ(untouched.size(), 1u);
        EXPECT_EQ(untouched[0].x, 3.0f);
    }
}

} // namespace
