#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

constexpr eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(v * 65536.0);
}

// A target that records the low-level calls the pipeline makes.
class RecordingBitmap : public eGML_Bitmap {
public:
    struct Call {
        char kind; // 'd' dot, 'l' line, 'p' polygon
        std::vector<eGML_Vector2> points;
        std::uint32_t colour;
        std::uint32_t flags;
        eGML_Fixed size0, size1;
    };

    RecordingBitmap(eGML_Screen* owner, std::uint32_t w, std::uint32_t h)
        : eGML_Bitmap(owner, w, h, false) {}

    void* Lock() override { return nullptr; }
    void Unlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void DrawLine(const eGML_Vector2& p0, const eGML_Vector2& p1, std::uint32_t colour,
                  std::uint32_t flags, eGML_Fixed w0, eGML_Fixed w1) override {
        calls.push_back({'l', {p0, p1}, colour, flags, w0, w1});
    }
    void DrawPolygon(const eGML_Vector2*, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void DrawDot(eGML_Fixed x, eGML_Fixed y, eGML_Fixed size, std::uint32_t colour,
                 std::uint32_t flags) override {
        calls.push_back({'d', {{x, y}}, colour, flags, size, 0});
    }
    void Clear(std::uint32_t) override {}
    void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                  std::uint32_t) override {}
    void DrawPolygonEx(const void* points, std::uint32_t count, std::uint32_t stride,
                       std::uint32_t flags, std::uint32_t colour) override {
        Call c{'p', {}, colour, flags, 0, 0};
        for (std::uint32_t i = 0; i < count; ++i) {
            eGML_Vector2 p;
            std::memcpy(&p, static_cast<const std::uint8_t*>(points) + i * stride, 8);
            c.points.push_back(p);
        }
        calls.push_back(c);
    }

    std::vector<Call> calls;
};

struct PrimitiveDeleter {
    void operator()(eGML_Primitive* p) const { p->Release(); }
};
using PrimitivePtr = std::unique_ptr<eGML_Primitive, PrimitiveDeleter>;

struct Fixture {
    Screen565 screen{240, 320};
    RecordingBitmap target{screen.screen, 240, 320};
    eGML_RenderStates& states = screen.screen->renderStates;

    PrimitivePtr Make2D(const std::vector<eGML_Vector2>& points) {
        PrimitivePtr p(
            screen.screen->CreatePrimitive(1, static_cast<std::uint32_t>(points.size())));
        std::memcpy(p->Lock(eGML_Primitive::Coordinates, 0), points.data(), points.size() * 8);
        p->Unlock(eGML_Primitive::Coordinates);
        return p;
    }
    PrimitivePtr Make3D(const std::vector<eGML_Vector3>& points) {
        PrimitivePtr p(
            screen.screen->CreatePrimitive(3, static_cast<std::uint32_t>(points.size())));
        std::memcpy(p->Lock(eGML_Primitive::Coordinates, 0), points.data(), points.size() * 12);
        p->Unlock(eGML_Primitive::Coordinates);
        return p;
    }
};

// Vertex numbers of the recorded segments, found by their x coordinates (vertex i at x = i).
std::vector<std::pair<int, int>> Segments(const RecordingBitmap& t) {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : t.calls)
        if (c.kind == 'l')
            out.push_back({c.points[0].x >> 16, c.points[1].x >> 16});
    return out;
}

TEST(EgmlPipelineTest, PolylinesOpenAndClosed) {
    Fixture f;
    f.states.SetState(eGML_RenderStates::LineWidth, F(2));
    f.states.SetState(eGML_RenderStates::Colour, 0x1234);
    struct Case {
        int vertices;
        std::uint32_t flags;
        std::vector<std::pair<int, int>> segments;
    };
    const Case cases[] = {
        {1, 2, {}},
        {2, 2, {{0, 1}}},
        {3, 2, {{0, 1}, {1, 2}}},
        {3, 2 + 8, {{2, 0}, {0, 1}, {1, 2}}},
        {3, 2 + 1, {{0, 1}, {1, 2}}}, // lines come before points
    };
    for (const Case& c : cases) {
        std::vector<eGML_Vector2> points;
        for (int i = 0; i < c.vertices; ++i)
            points.push_back({F(i), F(10)});
        PrimitivePtr p = f.Make2D(points);
        f.target.calls.clear();
        f.target.DrawPrimitive2D(p.get(), nullptr, nullptr, c.flags);
        EXPECT_EQ(Segments(f.target), c.segments) << c.vertices << " " << c.flags;
        for (const auto& call : f.target.calls) {
            EXPECT_EQ(call.kind, 'l');
            EXPECT_EQ(call.colour, 0x1234u);
            EXPECT_EQ(call.size0, F(2));
        }
    }
    // Flag 16 gives the line flags 3; state 22 gives 0x8000000.
    PrimitivePtr p = f.Make2D({{0, 0}, {F(1), 0}});
    f.states.SetState(eGML_RenderStates::LineFlag, 1);
    f.target.calls.clear();
    f.target.DrawPrimitive2D(p.get(), nullptr, nullptr, 2 + 16 + 0x10000);
    ASSERT_EQ(f.target.calls.size(), 1u);
    EXPECT_EQ(f.target.calls[0].flags, 3u | 0x8000000u | 0x10000u);
}

TEST(EgmlPipelineTest, TransformsMoveVerticesBeforeDrawing) {
    Fixture f;
    PrimitivePtr p = f.Make2D({{F(1), F(2)}, {F(3), F(4)}});
    const eGML_Matrix2 swap = {{{0, 65536}, {65536, 0}}};
    const eGML_Vector2 shift = {F(10), F(20)};
    f.target.DrawPrimitive2D(p.get(), &swap, &shift, 2);
    ASSERT_EQ(f.target.calls.size(), 1u);
    EXPECT_EQ(f.target.calls[0].points[0].x, F(12));
    EXPECT_EQ(f.target.calls[0].points[0].y, F(21));
    EXPECT_EQ(f.target.calls[0].points[1].x, F(14));
    // The primitive's own coordinates stay as they were.
    eGML_Vector2 first;
    std::memcpy(&first, p->arrays[eGML_Primitive::Coordinates], 8);
    EXPECT_EQ(first.x, F(1));

    // 3D primitives refuse the 2D pipeline; packed ones every pipeline.
    ReportCapture capture;
    PrimitivePtr threeD = f.Make3D({{0, 0, F(10)}, {F(1), 0, F(10)}});
    f.target.calls.clear();
    f.target.DrawPrimitive2D(threeD.get(), nullptr, nullptr, 2);
    EXPECT_TRUE(f.target.calls.empty());
    EXPECT_TRUE(capture.Contains("eGML: 3D-Coords and 2D-rotation/rranslation is not supported"));
    PrimitivePtr packed(f.screen.screen->CreatePrimitive(1 + 64, 2));
    f.target.DrawPrimitiveScreen(packed.get(), 2);
    EXPECT_TRUE(f.target.calls.empty());
    EXPECT_TRUE(capture.Contains("eGML: packed16 coords not supported"));
}

TEST(EgmlPipelineTest, PerspectivePointsAtTheNearAndFarPlanes) {
    Fixture f;
    f.states.SetState(eGML_RenderStates::PointSize, F(4));
    eGML_Bitmap& b = f.target;
    const eGML_Fixed nearZ = b.nearZ, farZ = b.farZ;
    struct Case {
        eGML_Fixed z;
        bool drawn;
    };
    const Case cases[] = {{nearZ - 1, false}, {nearZ, true}, {farZ, true}, {farZ + 1, false}};
    for (const Case& c : cases) {
        PrimitivePtr p = f.Make3D({{F(1), F(-1), c.z}});
        f.target.calls.clear();
        f.target.DrawPrimitive(p.get(), nullptr, nullptr, 1);
        ASSERT_EQ(f.target.calls.size(), c.drawn ? 1u : 0u) << c.z;
        if (!c.drawn)
            continue;
        eGML_Vector2 expected;
        eGML_Fixed scale;
        ASSERT_TRUE(eGML_Bitmap::ProjectPoint(&b, {F(1), F(-1), c.z}, &expected, &scale));
        EXPECT_EQ(f.target.calls[0].points[0].x, expected.x);
        EXPECT_EQ(f.target.calls[0].points[0].y, expected.y);
        EXPECT_EQ(f.target.calls[0].size0, F(4));
    }
    // With flag 0x800000 sizes shrink with depth: twice as far, half the size. The scale
    // comes from state 6, which a screen's projection writes.
    f.states.SetState(eGML_RenderStates::ProjectionScaleX,
                      static_cast<std::uint32_t>(f.target.projection.m[0][0]));
    PrimitivePtr p = f.Make3D({{0, 0, nearZ}, {0, 0, 2 * nearZ}});
    f.target.calls.clear();
    f.target.DrawPrimitive(p.get(), nullptr, nullptr, 1 + 0x800000);
    ASSERT_EQ(f.target.calls.size(), 2u);
    EXPECT_NEAR(f.target.calls[0].size0, 2 * f.target.calls[1].size0, 2);
    EXPECT_GT(f.target.calls[1].size0, 0);
}

TEST(EgmlPipelineTest, SegmentsNearerThanTheDepthRangeAreDropped) {
    Fixture f;
    const eGML_Fixed nearZ = f.target.nearZ;
    PrimitivePtr p = f.Make3D({{0, 0, nearZ + 2}, {F(1), 0, nearZ + 5}, {F(2), 0, F(10)}});
    f.target.DrawPrimitive(p.get(), nullptr, nullptr, 2);
    // The first segment lies before near + 6 (+ 6 of the clipper's margin); the second is
    // cut at the depth range.
    ASSERT_EQ(f.target.calls.size(), 1u);
}

TEST(EgmlPipelineTest, TriangleStripCullsByWinding) {
    Fixture f;
    f.states.SetState(eGML_RenderStates::Colour, 0x00FF);
    // A strip of two triangles over four points in front of the viewer; on screen (y down)
    // the first triangle (0, 1, 2) has a negative signed area, the second (1, 2, 3) a
    // positive one, which the strip's flip turns negative: both go the same way.
    const std::vector<eGML_Vector3> points = {
        {F(-1), F(-1), F(10)}, {F(-1), F(1), F(10)}, {F(1), F(-1), F(10)}, {F(1), F(1), F(10)}};
    PrimitivePtr p = f.Make3D(points);
    ASSERT_TRUE(p->AllocateArray(eGML_Primitive::Indices, 2, eGML_Primitive::IndexStrip));
    const std::uint16_t strip[4] = {0, 1, 2, 3};
    std::memcpy(p->Lock(eGML_Primitive::Indices, 0), strip, sizeof(strip));
    p->Unlock(eGML_Primitive::Indices);

    struct Case {
        std::uint32_t culling;
        std::size_t drawn;
    };
    const Case cases[] = {{0, 2}, {1, 0}, {2, 2}};
    for (const Case& c : cases) {
        f.states.SetState(eGML_RenderStates::Culling, c.culling);
        f.target.calls.clear();
        f.target.DrawPrimitive(p.get(), nullptr, nullptr, 4 + 2); // 4 has priority over 2
        EXPECT_EQ(f.target.calls.size(), c.drawn) << "culling " << c.culling;
        for (const auto& call : f.target.calls) {
            EXPECT_EQ(call.kind, 'p');
            EXPECT_EQ(call.points.size(), 3u);
            EXPECT_EQ(call.colour, 0x00FFu);
            EXPECT_TRUE(call.flags & 1);
        }
    }
    // The mirror image (x negated) swaps the outcome.
    const std::vector<eGML_Vector3> mirrored = {
        {F(1), F(-1), F(10)}, {F(1), F(1), F(10)}, {F(-1), F(-1), F(10)}, {F(-1), F(1), F(10)}};
    PrimitivePtr m = f.Make3D(mirrored);
    ASSERT_TRUE(m->AllocateArray(eGML_Primitive::Indices, 2, eGML_Primitive::IndexStrip));
    std::memcpy(m->Lock(eGML_Primitive::Indices, 0), strip, sizeof(strip));
    m->Unlock(eGML_Primitive::Indices);
    f.states.SetState(eGML_RenderStates::Culling, 2);
    f.target.calls.clear();
    f.target.DrawPrimitive(m.get(), nullptr, nullptr, 4);
    EXPECT_EQ(f.target.calls.size(), 0u);
    f.states.SetState(eGML_RenderStates::Culling, 1);
    f.target.DrawPrimitive(m.get(), nullptr, nullptr, 4);
    EXPECT_EQ(f.target.calls.size(), 2u);
}

TEST(EgmlPipelineTest, ElementColoursAndTrianglesNearTheViewer) {
    Fixture f;
    const eGML_Fixed nearZ = f.target.nearZ;
    // One corner nearer than the depth range: the triangle is cut into four points.
    PrimitivePtr p = f.Make3D({{0, 0, nearZ}, {F(1), 0, F(20)}, {0, F(1), F(20)}});
    ASSERT_TRUE(p->AllocateArray(eGML_Primitive::Indices, 1, eGML_Primitive::IndexTriangles));
    const std::uint16_t triangle[3] = {0, 1, 2};
    std::memcpy(p->Lock(eGML_Primitive::Indices, 0), triangle, sizeof(triangle));
    p->Unlock(eGML_Primitive::Indices);
    ASSERT_TRUE(p->AllocateArray(eGML_Primitive::ElementColours, 1));
    const std::uint32_t red = 0xF800;
    std::memcpy(p->Lock(eGML_Primitive::ElementColours, 0), &red, 4);
    p->Unlock(eGML_Primitive::ElementColours);
    f.target.DrawPrimitive(p.get(), nullptr, nullptr, 4);
    ASSERT_EQ(f.target.calls.size(), 1u);
    EXPECT_EQ(f.target.calls[0].points.size(), 4u);
    EXPECT_EQ(f.target.calls[0].colour, red);

    // Triangle outlines of the same list draw three segments in the element's colour.
    f.target.calls.clear();
    f.target.DrawPrimitiveScreen(p.get(), 2);
    // The two edges from the corner at the near plane are cut at the depth range.
    EXPECT_EQ(f.target.calls.size(), 3u);
    for (const auto& call : f.target.calls)
        EXPECT_EQ(call.colour, red);
}

TEST(EgmlPipelineTest, PolygonsDrawOnRealBitmapsWithoutMovingThePrimitive) {
    Screen565 s(10, 10);
    PrimitivePtr p(s.screen->CreatePrimitive(1, 4));
    const eGML_Vector2 square[4] = {{F(2), F(2)}, {F(6), F(2)}, {F(6), F(6)}, {F(2), F(6)}};
    std::memcpy(p->Lock(eGML_Primitive::Coordinates, 0), square, sizeof(square));
    p->Unlock(eGML_Primitive::Coordinates);
    s.screen->renderStates.SetState(eGML_RenderStates::Colour, 0xFFFF);
    for (int redraw = 0; redraw < 3; ++redraw) {
        std::fill(s.pixels.begin(), s.pixels.end(), 0);
        s.screen->DrawPrimitive2D(p.get(), nullptr, nullptr, 4 | eGML_PolyGrow);
        int drawn = 0;
        for (std::uint16_t px : s.pixels)
            drawn += px == 0xFFFF;
        EXPECT_EQ(drawn, 36) << redraw; // 4 x 4 grown by one pixel all round
    }
}

} // namespace
