#include "routing/PolylineMeasures.h"

#include "framework/geo/GeoMath.h"
#include "navlib/records/JunctionLink.h"
#include "navlib/records/TaggedGeoPointF.h"
#include "routing/RouteElement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An L: east along 52.5 N, then north.
const std::vector<GeoPointF> kShape = {{13.40f, 52.50f}, {13.41f, 52.50f}, {13.41f, 52.51f}};

double Metres(const GeoPointF& a, const GeoPointF& b) {
    return SphericalDistance(a.x, a.y, b.x, b.y);
}

} // namespace

TEST(PolylineMeasuresTest, MeasuresAlongTheShape) {
    const double first = Metres(kShape[0], kShape[1]);
    const double second = Metres(kShape[1], kShape[2]);
    const double whole = first + second;
    struct Case {
        const char* what;
        GeoPointF q;
        std::size_t segment;
        double along;
    };
    const GeoPointF middleOfFirst{13.405f, 52.4995f};
    const Case cases[] = {
        {"before the start", {13.39f, 52.50f}, 1, 0.0},
        {"beside the first segment", middleOfFirst, 1,
         Metres(kShape[0], GeoPointF{13.405f, 52.50f})},
        {"beyond the last segment's end", {13.41f, 52.52f}, 2, whole},
        {"at the corner: the later segment wins", kShape[1], 2, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NearestSegment(kShape, c.q), c.segment);
        // Float coordinates near 13 degrees resolve about 0.1 m.
        EXPECT_NEAR(DistanceAlong(kShape, c.q), c.along, 0.5);
        EXPECT_NEAR(RemainingLength(kShape, c.q), whole - c.along, 0.5);
    }
    EXPECT_NEAR(DistanceToPolyline(kShape, middleOfFirst),
                Metres(middleOfFirst, GeoPointF{13.405f, 52.50f}), 0.5);
    EXPECT_NEAR(DistanceToPolyline(kShape, GeoPointF{13.42f, 52.505f}),
                Metres(GeoPointF{13.42f, 52.505f}, GeoPointF{13.41f, 52.505f}), 0.5);
}

TEST(PolylineMeasuresTest, CutsAtAPoint) {
    const GeoPointF q{13.4102f, 52.505f}; // beside the second segment
    std::vector<GeoPointF> start = kShape;
    CutStart(start, q);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].x, q.x);
    EXPECT_EQ(start[1].y, kShape[2].y);
    std::vector<GeoPointF> end = kShape;
    CutEnd(end, q);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[2].x, q.x);
    EXPECT_EQ(end[1].x, kShape[1].x);
    // Shapes without a segment are left alone.
    std::vector<GeoPointF> one = {kShape[0]};
    CutStart(one, q);
    CutEnd(one, q);
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(NearestSegment(one, q), 0u);
    EXPECT_EQ(RemainingLength(one, q), 0.0);
}

TEST(PolylineMeasuresTest, RecordsAndTheirEquality) {
    const RouteElement empty;
    EXPECT_EQ(empty.linkId, 0u);
    EXPECT_EQ(empty.crossing.page, 0xFFFF);
    EXPECT_EQ(empty.crossing.offset, 0xFFFF);
    EXPECT_EQ(empty.crossing.section, 0xFFFF);
    EXPECT_EQ(empty.crossing.aux, 0xFFFFFFFFu);
    EXPECT_TRUE(empty.shape.empty());
    const TaggedGeoPointF a{0.0f, 1.0f, 7};
    EXPECT_TRUE(a == (TaggedGeoPointF{-0.0f, 1.0f, 7}));
    EXPECT_FALSE(a == (TaggedGeoPointF{0.0f, 1.0f, 8}));
    EXPECT_FALSE(a == (TaggedGeoPointF{0.0f, 1.5f, 7}));
    const JunctionLink link;
    EXPECT_EQ(link.point.tag, 0u);
    EXPECT_EQ(link.attributes, 0u);
}
