#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using egml_test::InstanceUse;

constexpr eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(v * 65536.0);
}

// The clip rectangle (0, 0)-(100, 50) with margin 6, as the polygon fill sets it.
void SetRectangle() {
    eGML_Clip::SetClipRect(0, 0, F(100), F(50), 6);
}

TEST(EgmlClipperTest, OutCodes) {
    SetRectangle();
    struct Case {
        eGML_Fixed x, y;
        std::uint32_t code, corner;
    };
    // xmax' = 100 - 6 raw + 1.0.
    const eGML_Fixed xmax = F(101) - 6;
    const Case cases[] = {
        {F(50), F(25), 0, 0}, {-1, F(25), 4, 4},           {xmax + 1, F(25), 1, 1},
        {xmax, F(25), 0, 0},  {F(50), -1, 2, 2},           {F(50), F(52), 8, 8},
        {-1, -1, 6, 0x106},   {xmax + 1, F(60), 9, 0x109},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eGML_Clip::OutCode({c.x, c.y}), c.code) << c.x << "," << c.y;
        EXPECT_EQ(eGML_Clip::OutCodeCorner({c.x, c.y}), c.corner) << c.x << "," << c.y;
    }
}

TEST(EgmlClipperTest, SegmentsTable) {
    SetRectangle();
    const eGML_Fixed xmax = F(101) - 6;
    struct Case {
        const char* name;
        eGML_Vector2 p0, p1;
        int result;
        eGML_Vector2 e0, e1;
        eGML_Fixed t0, t1;
    };
    const Case cases[] = {
        {"both left", {F(-10), F(5)}, {F(-1), F(40)}, 0, {F(-10), F(5)}, {F(-1), F(40)}, -1, -1},
        {"inside", {F(1), F(2)}, {F(99), F(49)}, 1, {F(1), F(2)}, {F(99), F(49)}, 0, F(1)},
        // The outer end lands exactly on the edge.
        {"inside to far right",
         {F(50), F(10)},
         {F(1000), F(10)},
         3,
         {F(50), F(10)},
         {xmax, F(10)},
         0,
         static_cast<eGML_Fixed>((std::int64_t{xmax - F(50)} << 16) / F(950))},
        {"left to inside",
         {F(-50), F(20)},
         {F(50), F(20)},
         3,
         {0, F(20)},
         {F(50), F(20)},
         F(0.5),
         F(1)},
        {"above to below",
         {F(10), F(-10)},
         {F(10), F(60)},
         3,
         {F(10), 0},
         {F(10), F(51) - 6},
         -1,
         -1},
    };
    for (const Case& c : cases) {
        eGML_Vector2 p0 = c.p0, p1 = c.p1;
        eGML_Fixed t0 = -1, t1 = -1;
        EXPECT_EQ(eGML_Clip::ClipLineParams(p0, p1, &t0, &t1), c.result) << c.name;
        EXPECT_EQ(p0.x, c.e0.x) << c.name;
        EXPECT_EQ(p0.y, c.e0.y) << c.name;
        EXPECT_EQ(p1.x, c.e1.x) << c.name;
        EXPECT_EQ(p1.y, c.e1.y) << c.name;
        if (c.t0 >= 0) {
            EXPECT_EQ(t0, c.t0) << c.name;
            EXPECT_EQ(t1, c.t1) << c.name;
        }
    }
}

TEST(EgmlClipperTest, FarEndsAreLimitedBeforeClipping) {
    SetRectangle();
    // An end at x = 0x40000000 is first limited to 0x2FFFFFFF: the crossing parameter is
    // taken on the limited segment.
    eGML_Vector2 p0{0, F(10)}, p1{0x40000000, F(10)};
    eGML_Fixed t0, t1;
    EXPECT_EQ(eGML_Clip::ClipLineParams(p0, p1, &t0, &t1), 3);
    EXPECT_EQ(t1, static_cast<eGML_Fixed>((std::int64_t{F(101) - 6} << 16) / 0x2FFFFFFF));
    EXPECT_EQ(p1.x, F(101) - 6);
}

std::vector<eGML_Vector2> Clip(const std::vector<eGML_Vector2>& in) {
    std::uint32_t n = 0;
    const eGML_Vector2* out =
        eGML_Clip::ClipPolygon(in.data(), static_cast<std::uint32_t>(in.size()), 8, &n);
    if (out == nullptr)
        return {};
    return std::vector<eGML_Vector2>(out, out + n);
}

TEST(EgmlClipperTest, PolygonsTable) {
    InstanceUse use; // the clipper's point lists belong to the library
    eGML_Clip::SetClipRect(0, 0, F(10), F(10), 6);
    // Inside: unchanged.
    auto inside = Clip({{F(1), F(1)}, {F(5), F(1)}, {F(3), F(4)}});
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(inside[0].x, F(1));
    EXPECT_EQ(inside[2].y, F(4));
    // Outside, and too few points: nothing.
    EXPECT_TRUE(Clip({{F(20), F(1)}, {F(25), F(1)}, {F(23), F(4)}}).empty());
    EXPECT_TRUE(Clip({{F(1), F(1)}, {F(5), F(1)}}).empty());
    // A triangle larger than the rectangle with each corner cut off by two sides: seven
    // vertices, each on the rectangle's border.
    auto seven = Clip({{F(5), F(-6)}, {F(14), F(8)}, {F(-7), F(14)}});
    ASSERT_EQ(seven.size(), 7u);
    for (const eGML_Vector2& p : seven) {
        const bool onBorder = p.x == 0 || p.x == F(10) || p.y == 0 || p.y == F(10);
        EXPECT_TRUE(onBorder) << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= 0 && p.x <= F(10) && p.y >= 0 && p.y <= F(10));
    }
    // Many triangles cut the same way, one after another, reuse the lists without
    // writing past them (checked by the address sanitizer).
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Clip({{F(5), F(-6 - 0.02 * i)}, {F(14 + 0.02 * i), F(8)}, {F(-7), F(14)}}).size(),
                  7u);
}

TEST(EgmlClipperTest, ZigzagPolygonsGetRoomForEveryCrossing) {
    InstanceUse use;
    eGML_Clip::SetClipRect(0, 0, F(10), F(10), 6);
    // A comb whose teeth cross the top edge again and again.
    std::vector<eGML_Vector2> comb;
    for (int i = 0; i < 40; ++i) {
        comb.push_back({F(i * 0.25), F(i % 2 == 0 ? -5 : 5)});
    }
    comb.push_back({F(10), F(20)});
    comb.push_back({F(0), F(20)});
    auto out = Clip(comb);
    EXPECT_GT(out.size(), comb.size());
    for (const eGML_Vector2& p : out)
        EXPECT_TRUE(p.x >= 0 && p.x <= F(10) && p.y >= 0 && p.y <= F(10));
}

TEST(EgmlClipperTest, DepthClipping) {
    EXPECT_EQ(eGML_Clip::SetDepthRange(F(2), F(100), 6), F(100) - 6);
    const eGML_Fixed zmin = F(2) + 6;
    eGML_Vector3 a{0, 0, F(1)}, b{0, 0, F(1.5)};
    EXPECT_EQ(eGML_Clip::ClipLineDepth(a, b), 0);
    a = {0, 0, F(200)};
    b = {0, 0, F(300)};
    EXPECT_EQ(eGML_Clip::ClipLineDepth(a, b), 0);
    a = {F(10), 0, 0};
    b = {F(10) + F(90), 0, F(90)};
    EXPECT_EQ(eGML_Clip::ClipLineDepth(a, b), 1);
    EXPECT_EQ(a.z, zmin);
    EXPECT_GT(a.x, F(10));
    EXPECT_EQ(b.z, F(90));
    a = {0, 0, F(50)};
    b = {0, 0, F(500)};
    EXPECT_EQ(eGML_Clip::ClipLineDepth(a, b), 1);
    EXPECT_EQ(b.z, F(100) - 6);

    // A closed triangle with one vertex nearer than zmin: two crossings replace it.
    const eGML_Vector3 triangle[3] = {{0, 0, F(1)}, {F(10), 0, F(20)}, {0, F(10), F(20)}};
    eGML_Vector3 out[6];
    std::uint16_t count = 3;
    EXPECT_EQ(eGML_Clip::ClipPolygonDepth(triangle, out, &count, true), 3);
    EXPECT_EQ(count, 4);
    int onPlane = 0;
    for (int i = 0; i < count; ++i)
        onPlane += out[i].z == zmin;
    EXPECT_EQ(onPlane, 2);
    // Wholly inside: unchanged; wholly outside: empty.
    const eGML_Vector3 near[3] = {{0, 0, F(10)}, {F(1), 0, F(10)}, {0, F(1), F(10)}};
    count = 3;
    EXPECT_EQ(eGML_Clip::ClipPolygonDepth(near, out, &count, true), 1);
    EXPECT_EQ(count, 3);
    const eGML_Vector3 behind[3] = {{0, 0, F(1)}, {F(1), 0, F(1)}, {0, F(1), 0}};
    count = 3;
    EXPECT_EQ(eGML_Clip::ClipPolygonDepth(behind, out, &count, true), 0);
    EXPECT_EQ(count, 0);
    // An open polyline keeps its first point and crosses once.
    const eGML_Vector3 open[2] = {{0, 0, F(10)}, {0, 0, F(1)}};
    count = 2;
    EXPECT_EQ(eGML_Clip::ClipPolygonDepth(open, out, &count, false), 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[1].z, zmin);
}

TEST(EgmlClipperTest, VectorFunctions) {
    struct Case {
        eGML_Fixed dx, dy, length;
    };
    const Case cases[] = {{F(3), F(4), F(5)},
                          {0, 0, 0},
                          {F(1), 0, F(1)},
                          {F(1), F(1), 92672},
                          {-F(300), F(400), F(500)}};
    for (const Case& c : cases) {
        EXPECT_EQ(eGML_VectorLength(c.dx, c.dy), c.length) << c.dx << "," << c.dy;
        EXPECT_EQ(eGML_VectorLength(c.dx, c.dy) & 0xFF, 0);
    }
    eGML_Vector2 unit = eGML_Normalise({F(3), F(4)}, 0);
    EXPECT_EQ(unit.x, (F(3) * ((std::int64_t{1} << 32) / F(5))) >> 16);
    EXPECT_EQ(unit.y, (F(4) * ((std::int64_t{1} << 32) / F(5))) >> 16);
    eGML_Vector2 zero = eGML_Normalise({0, 0}, 0);
    EXPECT_EQ(zero.x, F(1));
    EXPECT_EQ(zero.y, 0);

    const eGML_Vector2 clockwise[4] = {{0, 0}, {F(4), 0}, {F(4), F(4)}, {0, F(4)}};
    const eGML_Vector2 anticlockwise[4] = {{0, 0}, {0, F(4)}, {F(4), F(4)}, {F(4), 0}};
    EXPECT_EQ(eGML_Orientation(clockwise, 4, 8), 0);
    EXPECT_EQ(eGML_Orientation(anticlockwise, 4, 8), 1);
    EXPECT_EQ(eGML_Orientation(clockwise, 2, 8), 0);
    // Stride 12: the third word is skipped.
    const eGML_Fixed withZ[12] = {0, 0, 99, 0, F(4), 99, F(4), F(4), 99, F(4), 0, 99};
    EXPECT_EQ(eGML_Orientation(withZ, 4, 12), 1);
}

} // namespace
