#include "maprender/StyledLineDrawer.h"

#include "maprender/MplErrors.h"
#include "maprender/ObjectPointIterator.h"
#include "tests/maprender/DrawingTestStyle.h"
#include "tests/support/maprender/RecordingDrawContext.h"
#include "tests/support/maprender/TestMapObject.h"

#include <gtest/gtest.h>

namespace {

using namespace drawing_test;
using Call = RecordingDrawContext::PrimitiveCall;
using Kind = RecordingDrawContext::LabelKind;

std::uint32_t Rgb565(std::uint32_t colour) {
    const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

class StyledLineDrawerTest : public StyledDrawingTest {
protected:
    // Draws the objects as the map drawing does: lines by their letter, in two passes.
    void DrawTwoPasses(RecordingDrawContext& context, const std::vector<TestMapObject>& objects) {
        context.BeginFrame(Background);
        context.TwoPasses(objects.size(), [&](std::size_t i, std::uint32_t pass) {
            const TestMapObject& o = objects[i];
            const auto direction = static_cast<std::uint16_t>(o.GetId() & 3);
            if (o.GetEntryRef()->typeLetter == 'p') {
                ObjectPointIterator points(o);
                return set->DrawPolylineObject(context, o, points, pass, direction);
            }
            return set->DrawLineObject(context, o, pass, direction);
        });
        context.EndFrame();
    }
};

TEST_F(StyledLineDrawerTest, WidthsFollowTheZoomAndTheDetailScale) {
    struct Case {
        const char* what;
        std::uint16_t code;
        float scale;
        std::uint8_t widening;
        std::vector<std::pair<std::int32_t, std::uint32_t>> lines; // width, colour
    };
    const Case cases[] = {
        // W / s = 2.6, so f = 3: the casing stays 2 pixels wider than the widened fill.
        {"f = 3", Road, 4.0f / 2.6f, 1, {{17, RoadCasing}, {15, RoadFill}}},
        {"at W, f = 1", Road, 4.0f, 1, {{7, RoadCasing}, {5, RoadFill}}},
        {"beyond W", Road, 6.0f, 1, {{7, RoadCasing}, {5, RoadFill}}},
        {"widening off", Road, 1.0f, 0, {{7, RoadCasing}, {5, RoadFill}}},
        // Beyond its detail scale a road is one thin line without a second pass.
        {"beyond detail", Road, 10.0f, 1, {{1, RoadCasing}}},
        // W / s = 1.33: f = 1 again.
        {"below W, f = 1", Road, 3.0f, 1, {{7, RoadCasing}, {5, RoadFill}}},
        {"one line, f = 4", Path, 1.0f, 1, {{12, PathColour}}},
        {"one line beyond detail", Path, 3.0f, 1, {{1, PathColour}}},
    };
    for (const Case& c : cases) {
        RecordingDrawContext context(64, 48, set.get(), c.scale);
        context.view.widening = c.widening;
        DrawTwoPasses(context, {TestMapObject(c.code, 'l', {Px(5, 20), Px(60, 20)})});
        ASSERT_EQ(context.primitives.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const Call& call = context.primitives[i];
            EXPECT_EQ(call.lineWidth, c.lines[i].first << 16) << c.what << " line " << i;
            EXPECT_EQ(call.colour, Rgb565(c.lines[i].second)) << c.what << " line " << i;
            EXPECT_EQ(call.flags, StyledLineDrawer::LineFlags) << c.what;
            ASSERT_EQ(call.vertices.size(), 2u) << c.what;
            EXPECT_EQ(call.vertices[0].x, 5 << 16);
            EXPECT_EQ(call.vertices[1].x, 60 << 16);
        }
    }
}

TEST_F(StyledLineDrawerTest, BatchesOfOneCodeReuseTheWidthAndEachPassResetsIt) {
    RecordingDrawContext context(64, 48, set.get(), 4.0f / 2.6f);
    const TestMapObject a(Road, 'l', {Px(5, 10), Px(30, 10)});
    const TestMapObject joined(Road, 'l', {Px(30, 10), Px(60, 10)});
    const TestMapObject apart(Road, 'l', {Px(5, 30), Px(60, 30)});
    context.BeginFrame(Background);
    EXPECT_FALSE(set->DrawLineObject(context, a, 0, 0));
    EXPECT_FALSE(set->DrawLineObject(context, joined, 0, 0));
    EXPECT_FALSE(set->DrawLineObject(context, apart, 0, 0)); // draws the first batch
    // A changed scale does not change the width of a batch of the same code.
    context.scale = 6.0f;
    context.FlushPass(0);
    EXPECT_EQ(set->lastLineCode, 0) << "the caller resets after each pass";
    set->DrawLineObject(context, a, 1, 0);
    context.FlushPass(1);
    context.EndFrame();
    ASSERT_EQ(context.primitives.size(), 3u);
    EXPECT_EQ(context.primitives[0].vertices.size(), 3u) << "the joined roads are one batch";
    EXPECT_EQ(context.primitives[0].lineWidth, 17 << 16);
    EXPECT_EQ(context.primitives[1].lineWidth, 17 << 16);
    // Pass 1 starts without pass 0's width: the fill at scale 6 is 5 pixels.
    EXPECT_EQ(context.primitives[2].lineWidth, 5 << 16);
}

TEST_F(StyledLineDrawerTest, LabelsTable) {
    struct Case {
        const char* what;
        std::uint16_t code;
        float scale;
        float labelFactor;
        std::int32_t tilt;
        std::vector<Kind> labels;
    };
    const Case cases[] = {
        // Road codes between the road label scales get road labels, not line labels.
        {"road label wins", Road, 3.0f, 1.0f, 0, {Kind::Road}},
        {"road beyond its detail", Road, 9.0f, 1.0f, 0, {}},
        {"road below the road label scales", Road, 1.5f, 1.0f, 0, {Kind::Line}},
        {"path within its detail", Path, 1.0f, 1.0f, 0, {Kind::Line}},
        {"path beyond", Path, 3.0f, 1.0f, 0, {}},
        // The label scale is the scale divided by the label factor.
        {"path with label factor 2", Path, 3.0f, 2.0f, 0, {Kind::Line}},
        {"tilted 14", Path, 1.0f, 1.0f, 14, {Kind::Line}},
        {"tilted 15", Path, 1.0f, 1.0f, 15, {}},
    };
    for (const Case& c : cases)
        for (char letter : {'l', 'p'}) {
            RecordingDrawContext context(64, 48, set.get(), c.scale);
            context.view.labelFactor = c.labelFactor;
            context.projection.tilt = c.tilt;
            DrawTwoPasses(context, {TestMapObject(c.code, letter, {Px(5, 20), Px(60, 20)}, 2, 77)});
            ASSERT_EQ(context.labels.size(), c.labels.size()) << c.what << " " << letter;
            for (std::size_t i = 0; i < c.labels.size(); ++i) {
                const RecordingDrawContext::LabelCall& label = context.labels[i];
                EXPECT_EQ(label.kind, c.labels[i]) << c.what;
                EXPECT_EQ(label.nameRef, 77u);
                EXPECT_EQ(label.code, c.code);
                EXPECT_EQ(label.points, (std::vector<ScreenPoint>{{500, 2000}, {6000, 2000}}));
                if (label.kind == Kind::Road) {
                    EXPECT_EQ(label.direction, 2);
                }
            }
            if (c.tilt != 0) {
                for (const Call& call : context.primitives)
                    EXPECT_EQ(call.flags, StyledLineDrawer::PerspectiveLineFlags);
            }
        }
}

TEST_F(StyledLineDrawerTest, PolylineLabelFollowsTheVisiblePart) {
    RecordingDrawContext context(64, 48, set.get(), 1.0f);
    context.projection.hiddenFromX = 4000; // the part right of 40 pixels is not visible
    DrawTwoPasses(context, {TestMapObject(Path, 'p',
                                          {Px(5, 5), Px(5, 5), Px(20, 5), Px(20, 30), Px(45, 30),
                                           Px(60, 30)})});
    ASSERT_EQ(context.labels.size(), 1u);
    // The repeated first point and the hidden last piece are left out.
    EXPECT_EQ(context.labels[0].points,
              (std::vector<ScreenPoint>{{500, 500}, {2000, 500}, {2000, 3000}, {4500, 3000}}));
    ASSERT_EQ(context.primitives.size(), 1u);
    EXPECT_EQ(context.primitives[0].vertices.size(), 4u);
}

TEST_F(StyledLineDrawerTest, ArrowsEveryTimeTheSquaredLengthsReachTheSpacing) {
    struct Case {
        const char* what;
        std::uint8_t arrowsFlag;
        std::uint32_t id;  // direction in the low bits
        std::int32_t step; // pixels between the polyline's points
        std::size_t arrows;
    };
    const Case cases[] = {
        // 20 pixels: 4,000,000 per segment, so every second segment ends an arrow.
        {"forward", 1, 1, 20, 2},
        {"backward", 1, 2, 20, 2},
        {"both ways", 1, 3, 20, 0},
        {"arrows off", 0, 1, 20, 0},
        // 12 pixels: 1,440,000 each; four segments stay below 6,000,000.
        {"too short", 1, 1, 12, 0},
    };
    for (const Case& c : cases) {
        set->SetArrows(c.arrowsFlag);
        RecordingDrawContext context(128, 48, set.get(), 4.0f);
        std::vector<GeoPoint> points;
        for (int i = 0; i <= 4; ++i)
            points.push_back(Px(5 + i * c.step, 20));
        DrawTwoPasses(context, {TestMapObject(Road, 'p', points, c.id)});
        std::vector<const Call*> fills, outlines;
        for (const Call& call : context.primitives) {
            if (call.flags == StyledLineDrawer::FilledFlags)
                fills.push_back(&call);
            if (call.flags == StyledLineDrawer::OutlineFlags)
                outlines.push_back(&call);
        }
        ASSERT_EQ(fills.size(), c.arrows) << c.what;
        ASSERT_EQ(outlines.size(), c.arrows) << c.what;
        for (std::size_t k = 0; k < fills.size(); ++k) {
            const Call& fill = *fills[k];
            ASSERT_EQ(fill.vertices.size(), 7u);
            EXPECT_EQ(fill.colour, Rgb565(0xFFFFFF));
            EXPECT_EQ(outlines[k]->colour, Rgb565(0));
            EXPECT_EQ(outlines[k]->lineWidth, 1 << 16);
            // The tip is the mid point of the segment that ended the spacing.
            const std::int32_t from = 5 + static_cast<std::int32_t>(k * 2 + 1) * c.step;
            EXPECT_EQ(fill.vertices[3].x, (from * 2 + c.step) << 15) << c.what;
            EXPECT_EQ(fill.vertices[3].y, 20 << 16);
            // The tail lies behind the tip in the drawing direction.
            if (c.id == 1) {
                EXPECT_LT(fill.vertices[0].x, fill.vertices[3].x) << c.what;
            } else {
                EXPECT_GT(fill.vertices[0].x, fill.vertices[3].x) << c.what;
            }
        }
    }
    set->SetArrows(0);
}

TEST_F(StyledLineDrawerTest, BatchIsClippedToTheDrawingRange) {
    RecordingDrawContext context(64, 48, set.get(), 6.0f);
    DrawTwoPasses(context, {TestMapObject(Path, 'p', {Px(10, 10), Px(3000, 10), Px(3000, 40)}),
                            TestMapObject(Road, 'l', {Px(2000, 10), Px(3000, 40)})});
    // The path keeps its visible start and the point where it leaves the range; the road
    // lies wholly outside and draws nothing.
    ASSERT_EQ(context.primitives.size(), 1u);
    const Call& path = context.primitives[0];
    ASSERT_EQ(path.vertices.size(), 2u);
    EXPECT_EQ(path.vertices[0].x, 10 << 16);
    EXPECT_LE(path.vertices[1].x, 1024 << 16);
    EXPECT_GT(path.vertices[1].x, 1000 << 16);
}

TEST_F(StyledLineDrawerTest, NoBatchPrimitiveReportsAndDrawsNothing) {
    RecordingDrawContext context(64, 48, set.get(), 6.0f);
    context.DropSurface();
    style_test::ClearError();
    DrawTwoPasses(context, {TestMapObject(Road, 'l', {Px(5, 20), Px(60, 20)})});
    EXPECT_TRUE(context.primitives.empty());
    EXPECT_EQ(style_test::LastErrorCode(), MplError::NoPrimitive);
    EXPECT_EQ(style_test::LastErrorSeverity(), SeverityValue(ErrorSeverity::Error));
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), ModuleIds::MapSet);
}

TEST_F(StyledLineDrawerTest, StyledPolylineOfTheContextInTwoPasses) {
    RecordingDrawContext context(64, 48, set.get(), 6.0f);
    const std::vector<GeoPoint> points{Px(5, 5), Px(50, 5), Px(50, 40)};
    const std::vector<GeoPoint> single{Px(5, 5)};
    context.BeginFrame(Background);
    EXPECT_TRUE(set->DrawStyledPolyline(context, single, Road, 0));
    EXPECT_FALSE(set->DrawStyledPolyline(context, points, Road, 0)); // wants the fill line
    context.FlushPass(0);
    EXPECT_TRUE(set->DrawStyledPolyline(context, points, Road, 1));
    context.FlushPass(1);
    context.EndFrame();
    ASSERT_EQ(context.primitives.size(), 2u);
    EXPECT_EQ(context.primitives[0].colour, Rgb565(RoadCasing));
    EXPECT_EQ(context.primitives[1].colour, Rgb565(RoadFill));
    EXPECT_EQ(context.primitives[1].vertices.size(), 3u);
    EXPECT_TRUE(context.labels.empty());
}

TEST_F(StyledLineDrawerTest, LineObjectWithoutTwoPointsDrawsNothing) {
    RecordingDrawContext context(64, 48, set.get(), 6.0f);
    DrawTwoPasses(context, {TestMapObject(Road, 'l', {Px(5, 20)}),
                            TestMapObject(Road, 'l', {Px(5, 20), Px(5, 20)})});
    EXPECT_TRUE(context.primitives.empty());
    EXPECT_TRUE(context.labels.empty());
}

} // namespace
