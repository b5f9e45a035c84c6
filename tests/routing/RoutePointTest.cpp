/*
 * Checks the geometry that places a point on a shape, and the rules by which a route point answers
 * for its candidates. Snapping finds the place on the line, and PlaceOnShape adds the distance
 * from the first shape point. Orientation therefore has to come before placing, since turning the
 * shape changes which point is first.
 */
#include "navlib/records/RoutePoint.h"
#include "routing/RoutePointPlacement.h"

#include "framework/geo/GeoMath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Shape = std::vector<GeoPointF>;

const Shape kTwoPoints = {{13.00f, 52.00f}, {13.02f, 52.00f}};
// East, then north, with the corner at the second point; this gives an inner point and two
// segments of different direction.
const Shape kThreePoints = {{13.00f, 52.00f}, {13.01f, 52.00f}, {13.01f, 52.01f}};

void ExpectPoint(const GeoPointF& got, const GeoPointF& want) {
    // One float step near 52 is about 0.0000038, so the tolerance covers two steps, or roughly a
    // metre of latitude.
    EXPECT_NEAR(got.x, want.x, 1e-5f); // a few float steps at 52 degrees
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}

} // namespace

TEST(RoutePointPlacementTest, PointsOnTheShapeEndsMoveToTheMiddleOfTheEndSegment) {
    struct Case {
        const char* name;
        const Shape* shape;
        GeoPointF point;
        GeoPointF placed;
    };
    // Only the two outer ends are moved. On kTwoPoints the single segment is both first and last,
    // so either end leads to 13.01; on kThreePoints the ends lead to 13.005 and 52.005, while the
    // corner stays where it is.
    const Case cases[] = {
        {"two points, before the start", &kTwoPoints, {12.99f, 52.001f}, {13.01f, 52.00f}},
        {"two points, on the start", &kTwoPoints, {13.00f, 52.00f}, {13.01f, 52.00f}},
        {"two points, beyond the end", &kTwoPoints, {13.05f, 51.99f}, {13.01f, 52.00f}},
        {"three points, before the start", &kThreePoints, {12.99f, 52.00f}, {13.005f, 52.00f}},
        {"three points, beyond the end", &kThreePoints, {13.01f, 52.02f}, {13.01f, 52.005f}},
        {"three points, on the inner point", &kThreePoints, {13.01f, 52.00f}, {13.01f, 52.00f}},
        {"three points, inside a segment", &kThreePoints, {13.004f, 52.001f}, {13.004f, 52.00f}},
        {"three points, off the second segment",
         &kThreePoints,
         {13.012f, 52.007f},
         {13.01f, 52.007f}},
    };
    for (const Case& c : cases) {
        // Failures are reported from inside ExpectPoint, so the trace is what names the case.
        SCOPED_TRACE(c.name);
        ExpectPoint(SnapToShape(c.point, *c.shape), c.placed);
    }
}

TEST(RoutePointPlacementTest, DegenerateShapesKeepTheirPoint) {
    // An empty shape returns the asked point; a single point replaces it.
    ExpectPoint(SnapToShape({13.5f, 52.5f}, {}), {13.5f, 52.5f});
    ExpectPoint(SnapToShape({13.5f, 52.5f}, {{13.0f, 52.0f}}), {13.0f, 52.0f});
}

TEST(RoutePointPlacementTest, CandidateMeasuresFromTheFirstShapePoint) {
    const RoutePointCandidate c = PlaceOnShape({12.9f, 52.0f}, kTwoPoints, 4711);
    EXPECT_EQ(c.objectId, 4711u);
    ExpectPoint(c.referencePoint, kTwoPoints[0]);
    ExpectPoint(c.placedPoint, {13.01f, 52.0f});
    const double half = SphericalDistance(13.00, 52.0, 13.02, 52.0) / 2;
    // The distance belongs to the placed point, not the asked one: the start was moved to the
    // middle, so it is half the length instead of 0.
    EXPECT_NEAR(c.distanceAlong, half, 1.0);
    EXPECT_EQ(c.viaRadius, 0u);

    const RoutePointCandidate inner = PlaceOnShape({13.012f, 52.007f}, kThreePoints, 1);
    const double along =
        SphericalDistance(13.00, 52.0, 13.01, 52.0) + SphericalDistance(13.01, 52.0, 13.01, 52.007);
    // Whole segments before the placed point are added up: about 685 m east to the corner plus
    // about 778 m north.
    EXPECT_NEAR(inner.distanceAlong, along, 1.0);
}

TEST(RoutePointPlacementTest, WholeObjectsStartFromTheirMiddleShapePoint) {
    // Count / 2, rounded down, as a zero-based index; for two points that is the last one.
    EXPECT_EQ(MiddleShapePoint(5), 2u);
    EXPECT_EQ(MiddleShapePoint(4), 2u);
    EXPECT_EQ(MiddleShapePoint(2), 1u);
    EXPECT_EQ(MiddleShapePoint(1), 0u);
}

TEST(RoutePointPlacementTest, MatchedSegmentsAreTurnedIntoTravelDirection) {
    // The segment runs from the third point to the second: the shape lists its end first.
    Shape shape = {{13.00f, 52.00f}, {13.01f, 52.00f}, {13.02f, 52.00f}};
    // True means the shape was reversed in place.
    EXPECT_TRUE(OrientAlongSegment(shape, {13.02f, 52.00f}, {13.01f, 52.00f}));
    ExpectPoint(shape.front(), {13.02f, 52.00f});
    const RoutePointCandidate c = PlaceOnShape({13.015f, 52.0f}, shape, 9);
    ExpectPoint(c.referencePoint, {13.02f, 52.00f});
    // About 342 m from the new front; unturned, it would be about 1027 m from 13.00.
    EXPECT_NEAR(c.distanceAlong, SphericalDistance(13.02, 52.0, 13.015, 52.0), 1.0);

    // Start before end, or neither on the shape: unchanged.
    Shape along = {{13.00f, 52.00f}, {13.01f, 52.00f}, {13.02f, 52.00f}};
    EXPECT_FALSE(OrientAlongSegment(along, {13.01f, 52.00f}, {13.02f, 52.00f}));
    EXPECT_FALSE(OrientAlongSegment(along, {14.0f, 53.0f}, {14.1f, 53.0f}));
    ExpectPoint(along.front(), {13.00f, 52.00f});
}

TEST(RoutePointTest, SingleCandidateValuesNeedExactlyOneCandidate) {
    RoutePointCandidate a;
    a.objectId = 7;
    a.placedPoint = {13.1f, 52.1f};
    a.viaRadius = 50;
    // The two differ only in object id, so the empty answers for two candidates below come from
    // the count, not from differing positions.
    RoutePointCandidate b = a;
    b.objectId = 8;

    const RoutePoint none;
    EXPECT_EQ(none.GetKind(), RoutePoint::kNothingPlaced);
    EXPECT_EQ(none.GetObjectId(), 0xFFFFFFFFu);
    EXPECT_EQ(none.GetCandidateCount(), 0u);
    // An empty range, so a loop over the candidates does nothing.
    EXPECT_EQ(none.CandidatesBegin(), none.CandidatesEnd());

    RoutePoint one(RoutePoint::kOnObject, {a});
    EXPECT_EQ(one.GetObjectId(), 7u);
    ExpectPoint(one.GetPosition(), {13.1f, 52.1f});
    EXPECT_EQ(one.GetViaRadius(), 50u);
    // Writes through the iterator change the stored candidate, and the getter sees them.
    one.CandidatesBegin()->viaRadius = 80;
    EXPECT_EQ(one.GetViaRadius(), 80u);

    const RoutePoint two(RoutePoint::kNearestRoad, {a, b});
    EXPECT_EQ(two.GetCandidateCount(), 2u);
    EXPECT_EQ(two.GetObjectId(), 0xFFFFFFFFu);
    // With two candidates the position is (0, 0) and the radius 0, which look like ordinary
    // values; the candidate count tells them apart.
    ExpectPoint(two.GetPosition(), {0, 0});
    EXPECT_EQ(two.GetViaRadius(), 0u);
    EXPECT_EQ(two.CandidatesEnd() - two.CandidatesBegin(), 2);
    EXPECT_EQ((two.CandidatesBegin() + 1)->objectId, 8u);
}
