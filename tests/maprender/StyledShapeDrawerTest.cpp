/*
 * Draws symbols, filled areas and markers through the fixture's style `set` into a 64 x 48
 * recording context, then checks both what was recorded (labels and primitives) and what reached
 * the pixels. Each context gets the set and a scale, and the scale decides whether symbols are
 * labelled and how large dots become. Drawing sits between BeginFrame and EndFrame, and the
 * context's records and pixels are read after EndFrame. Positions are in 1/100 pixel, while
 * vertices and line widths of primitives are 16.16 fixed-point numbers.
 */
#include "maprender/StyledShapeDrawer.h"

#include "maprender/StyledLineDrawer.h"
#include "tests/maprender/DrawingTestStyle.h"
#include "tests/support/maprender/RecordingDrawContext.h"
#include "tests/support/maprender/TestMapObject.h"

#include <gtest/gtest.h>

namespace {

using namespace drawing_test;
using Call = RecordingDrawContext::PrimitiveCall;
using Kind = RecordingDrawContext::LabelKind;

// Takes red from the lowest byte and blue from the third, and drops the low bits of each channel
// to fit 5, 6 and 5 bits. 0x0000FF is therefore red: 255 >> 3 = 31, shifted by 11 gives 0xF800.
// Pixels and primitive colours can only be compared with style colours after this conversion.
std::uint16_t Rgb565(std::uint32_t colour) {
    const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

class StyledShapeDrawerTest : public StyledDrawingTest {};

TEST_F(StyledShapeDrawerTest, SymbolCullingByItsBoxTopEdgeAndCorner) {
    struct Case {
        const char* what;
        std::uint16_t code;
        GeoPoint at;
        SIZE targetDpi;
        bool drawn;
        ScreenPoint labelAt; // the box's top-left corner in 1/100 pixel
    };
    // The box reaches 4 pixels up and left of the centre. The top must be greater than 0: centre y
    // 4 gives 0 and is dropped, 5 gives 1 and is drawn. The left edge may be 0: centre x 4 passes,
    // 3 gives -1 and fails. Centre y 52 puts the top at 48, just past the last row. At 192 dpi the
    // reach is 8, so centre (20, 9) gives the corner (12, 1), or {1200, 100}.
    const Case cases[] = {
        // An 8 x 8 symbol whose box top lies on the view's top edge is left out.
        {"top edge on the view's edge", Poi, Px(10, 4), {96, 96}, false, {}},
        {"one pixel inside", Poi, Px(10, 5), {96, 96}, true, {600, 100}},
        {"corner left of the view", Poi, Px(3, 20), {96, 96}, false, {}},
        {"corner inside", Poi, Px(4, 20), {96, 96}, true, {0, 1600}},
        {"corner below the view", Poi, Px(20, 52), {96, 96}, false, {}},
        // At twice the target resolution the box is 16 x 16 for culling and labels.
        {"twice the resolution, top edge outside", Poi, Px(20, 5), {192, 192}, false, {}},
        {"twice the resolution", Poi, Px(20, 9), {192, 192}, true, {1200, 100}},
    };
    for (const Case& c : cases) {
        RecordingDrawContext context(64, 48, set.get(), 4.0f);
        context.targetDpi = c.targetDpi;
        context.BeginFrame(Background);
        set->DrawSymbolObject(context, TestMapObject(c.code, 't', {c.at}, 0, 42));
        context.EndFrame();
        // Stops the test on a wrong count, because labels[0] is read further down for the drawn
        // cases.
        ASSERT_EQ(context.labels.size(), c.drawn ? 1u : 0u) << c.what;
        const int cx = c.at.x / 100, cy = c.at.y / 100;
        if (!c.drawn) {
            // A culled symbol may have its centre outside the view, as at y 52, where there is no
            // pixel to read.
            if (cx >= 0 && cx < 64 && cy >= 0 && cy < 48) {
                EXPECT_EQ(context.Pixel(cx, cy), Rgb565(Background)) << c.what;
            }
            continue;
        }
        const RecordingDrawContext::LabelCall& label = context.labels[0];
        EXPECT_EQ(label.kind, Kind::Point);
        EXPECT_EQ(label.nameRef, 42u);
        EXPECT_EQ(label.points, (std::vector<ScreenPoint>{c.labelAt})) << c.what;
        ASSERT_NE(label.font, nullptr);
        EXPECT_EQ(label.textColour, 0x112233u);
        EXPECT_EQ(label.secondColour, 0x445566u);
        // The picture keeps its own 8 x 8 size around the centre.
        EXPECT_NE(context.Pixel(cx, cy), Rgb565(Background)) << c.what;
        // An even size has no middle pixel: the picture covers centre - 4 to centre + 3. Offsets
        // -4 and +3 must therefore be painted, and +4 and -5 must still show the background. This
        // holds at 192 dpi too, where only the culling and label box doubles.
        EXPECT_NE(context.Pixel(cx - 4, cy - 4), Rgb565(Background)) << c.what;
        EXPECT_NE(context.Pixel(cx + 3, cy + 3), Rgb565(Background)) << c.what;
        if (cx + 4 < 64) {
            EXPECT_EQ(context.Pixel(cx + 4, cy), Rgb565(Background)) << c.what;
        }
        EXPECT_EQ(context.Pixel(cx, cy - 5), Rgb565(Background)) << c.what;
    }
}

// Three symbols are drawn with different name references, so the single label left shows which one
// got through. BarePoi has a style but no picture and is still labelled; code 7003 and the symbol
// without any point leave no label.
TEST_F(StyledShapeDrawerTest, SymbolWithoutPictureOnlyLabelsAndUnstyledCodeNothing) {
    RecordingDrawContext context(64, 48, set.get(), 4.0f);
    context.BeginFrame(Background);
    set->DrawSymbolObject(context, TestMapObject(BarePoi, 't', {Px(30, 30)}, 0, 5));
    set->DrawSymbolObject(context, TestMapObject(7003, 't', {Px(30, 30)}, 0, 6)); // in range
    set->DrawSymbolObject(context, TestMapObject(Poi, 't', {}, 0, 7));
    context.EndFrame();
    ASSERT_EQ(context.labels.size(), 1u);
    EXPECT_EQ(context.labels[0].nameRef, 5u);
    // No font for the code: text colour 0, second colour white.
    EXPECT_EQ(context.labels[0].font, nullptr);
    EXPECT_EQ(context.labels[0].textColour, 0u);
    EXPECT_EQ(context.labels[0].secondColour, 0xFFFFFFu);
    // The corner is half a pixel up and left of the centre: 3000 - 50 = 2950 on both axes.
    EXPECT_EQ(context.labels[0].points, (std::vector<ScreenPoint>{{2950, 2950}}));
    for (int x = 25; x < 35; ++x)
        EXPECT_EQ(context.Pixel(x, 30), Rgb565(Background));
}

// The limit is exclusive: a scale equal to the detail scale already suppresses the label, while
// the picture does not depend on it.
TEST_F(StyledShapeDrawerTest, SymbolLabelOnlyWithinTheDetailScale) {
    RecordingDrawContext context(64, 48, set.get(), 10.0f); // detail scale 10: not above
    context.BeginFrame(Background);
    set->DrawSymbolObject(context, TestMapObject(Poi, 't', {Px(30, 30)}));
    context.EndFrame();
    EXPECT_TRUE(context.labels.empty());
    EXPECT_NE(context.Pixel(30, 30), Rgb565(Background)) << "the symbol itself is drawn";
}

TEST_F(StyledShapeDrawerTest, AreaIsFilledWithItsColour) {
    RecordingDrawContext context(64, 48, set.get(), 4.0f);
    context.BeginFrame(Background);
    // The outline is passed closed, with its first point repeated at the end.
    set->DrawAreaObject(
        context,
        TestMapObject(Park, 'y', {Px(10, 10), Px(40, 10), Px(40, 30), Px(10, 30), Px(10, 10)}));
    context.EndFrame();
    ASSERT_EQ(context.primitives.size(), 1u);
    const Call& call = context.primitives[0];
    EXPECT_EQ(call.flags, StyledShapeDrawer::AreaFlags);
    EXPECT_EQ(call.colour, Rgb565(ParkColour));
    // The projected ring without its closing edge: the last point repeats the first.
    ASSERT_EQ(call.vertices.size(), 5u);
    // Vertices carry whole pixels in the upper 16 bits, so pixel 10 is 10 << 16 = 655360.
    EXPECT_EQ(call.vertices[0].x, 10 << 16);
    EXPECT_EQ(call.vertices[1].x, 40 << 16);
    EXPECT_EQ(context.Pixel(25, 20), Rgb565(ParkColour));
    EXPECT_EQ(context.Pixel(5, 20), Rgb565(Background));
    EXPECT_EQ(context.Pixel(45, 20), Rgb565(Background));
}

// A polygon needs three points after reduction, not just on input. The second ring has four points
// that collapse into one, and the third loses all of its points to the range limit although it has
// an extent of its own.
TEST_F(StyledShapeDrawerTest, AreasThatKeepFewerThanThreePointsDrawNothing) {
    const std::vector<std::vector<GeoPoint>> rings = {
        {Px(10, 10), Px(40, 10)},
        {Px(10, 10), Px(10, 10), Px(10, 10), Px(10, 10)},
        // Wholly outside the drawing range.
        {Px(3000, 10), Px(3100, 10), Px(3100, 50), Px(3000, 10)},
    };
    for (const auto& ring : rings) {
        RecordingDrawContext context(64, 48, set.get(), 4.0f);
        context.BeginFrame(Background);
        set->DrawAreaObject(context, TestMapObject(Park, 'y', ring));
        context.EndFrame();
        EXPECT_TRUE(context.primitives.empty()) << ring.size();
    }
}

// Coordinates are limited to -1024..1023 pixels, far wider than the view. The corners at x 5000
// must be pulled in to that range without opening a gap in the visible part, which the pixel at x
// 60 near the right edge confirms.
TEST_F(StyledShapeDrawerTest, AreaReachingFarOutIsClippedToTheDrawingRange) {
    RecordingDrawContext context(64, 48, set.get(), 4.0f);
    context.BeginFrame(Background);
    set->DrawAreaObject(
        context,
        TestMapObject(Park, 'y', {Px(10, 10), Px(5000, 10), Px(5000, 30), Px(10, 30), Px(10, 10)}));
    context.EndFrame();
    ASSERT_EQ(context.primitives.size(), 1u);
    for (const eGML_Vector2& v : context.primitives[0].vertices) {
        EXPECT_LE(v.x, 1023 << 16);
        EXPECT_GE(v.x, -1024 << 16);
    }
    EXPECT_EQ(context.Pixel(60, 20), Rgb565(ParkColour));
}

TEST_F(StyledShapeDrawerTest, DotRadiusWidensOnlyBelowTheWideningScale) {
    struct Case {
        float scale;
        std::int32_t radius;
    };
    // A radius of 3 stays 3 at scales 4 and 8 but doubles to 6 at scale 2, so the threshold lies
    // above 2 and no higher than 4.
    const Case cases[] = {{4.0f, 3}, {2.0f, 6}, {8.0f, 3}};
    for (const Case& c : cases) {
        RecordingDrawContext context(64, 48, set.get(), c.scale);
        context.BeginFrame(Background);
        // A marker with a single point is drawn as a dot; two points make a line, as in the
        // polyline test.
        EXPECT_TRUE(set->DrawMarker(context, {Px(30, 20)}, 3, 0x0000FF));
        context.EndFrame();
        ASSERT_EQ(context.primitives.size(), 1u);
        const Call& dot = context.primitives[0];
        EXPECT_EQ(dot.flags, StyledLineDrawer::FilledFlags);
        EXPECT_EQ(dot.colour, Rgb565(0x0000FF));
        ASSERT_EQ(dot.vertices.size(), StyledShapeDrawer::CircleVertices);
        // The first vertex is the top of the circle.
        EXPECT_EQ(dot.vertices[0].x, 30 << 16) << c.scale;
        // The top vertex reveals the radius actually used: 20 - 3 = 17 unwidened, 20 - 6 = 14
        // widened.
        EXPECT_EQ(dot.vertices[0].y, (20 - c.radius) << 16) << c.scale;
        EXPECT_EQ(context.Pixel(30, 20), Rgb565(0x0000FF));
    }
}

// Both points miss by one pixel: x 64 is the first column past the right edge and -1 the last
// before the left. The caller learns of it from the false result.
TEST_F(StyledShapeDrawerTest, DotOutsideTheViewIsRefused) {
    RecordingDrawContext context(64, 48, set.get(), 4.0f);
    context.BeginFrame(Background);
    EXPECT_FALSE(set->DrawMarker(context, {Px(64, 20)}, 3, 0x0000FF));
    EXPECT_FALSE(set->DrawMarker(context, {Px(-1, 20)}, 3, 0x0000FF));
    context.EndFrame();
    EXPECT_TRUE(context.primitives.empty());
}

TEST_F(StyledShapeDrawerTest, MarkerPolylinesRestyleTheMarkerCode) {
    RecordingDrawContext context(64, 48, set.get(), 6.0f);
    context.BeginFrame(Background);
    EXPECT_EQ(set->FindLineEntry(StyledShapeDrawer::MarkerCode), nullptr);
    EXPECT_TRUE(set->DrawMarker(context, {Px(5, 10), Px(60, 10)}, 4, 0x0000FF));
    // The first polyline adds the entry for the marker code to the set; before that call the
    // lookup returned null.
    const LineStyleEntry* marker = set->FindLineEntry(StyledShapeDrawer::MarkerCode);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Width1, 1);
    EXPECT_EQ(marker->Width2, 4);
    EXPECT_TRUE(set->DrawMarker(context, {Px(5, 30), Px(60, 30)}, 6, 0xFF0000));
    // The same address shows that the second polyline restyled the existing entry in place, so
    // `marker` now reads the new width and colour.
    EXPECT_EQ(set->FindLineEntry(StyledShapeDrawer::MarkerCode), marker);
    EXPECT_EQ(marker->Width2, 6);
    EXPECT_EQ(marker->Colour2, 0xFF0000u);
    context.EndFrame();
    ASSERT_EQ(context.primitives.size(), 2u);
    // Each primitive keeps the style it was drawn with, although both lines share one entry and
    // the second call has overwritten it.
    EXPECT_EQ(context.primitives[0].lineWidth, 4 << 16);
    EXPECT_EQ(context.primitives[0].colour, Rgb565(0x0000FF));
    EXPECT_EQ(context.primitives[1].lineWidth, 6 << 16);
    EXPECT_EQ(context.primitives[1].colour, Rgb565(0xFF0000));
    EXPECT_EQ(set->lastLineCode, 0);
    EXPECT_EQ(context.Pixel(30, 10), Rgb565(0x0000FF));
    EXPECT_EQ(context.Pixel(30, 30), Rgb565(0xFF0000));
}

} // namespace
