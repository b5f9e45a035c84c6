#include "maprender/StyleBatcher.h"

#include "maprender/VectorPointIterator.h"
#include "tests/maprender/DrawingTestStyle.h"
#include "tests/support/maprender/RecordingDrawContext.h"

#include <gtest/gtest.h>

namespace {

using namespace drawing_test;

std::vector<ScreenPoint> Points(const StyleBatcher& batcher) {
    std::vector<ScreenPoint> out;
    for (const eGML_Vector2& p : batcher.points)
        out.push_back({p.x, p.y});
    return out;
}

class StyleBatcherTest : public StyledDrawingTest {
protected:
    StyleBatcherTest() : context(64, 48, set.get(), 6.0f) {}
    RecordingDrawContext context;
};

TEST_F(StyleBatcherTest, SegmentsJoinWhileTheyContinueTheBatch) {
    struct Case {
        const char* what;
        std::uint8_t arrows;
        std::uint32_t style;
        ScreenPoint a, b;
        std::vector<ScreenPoint> batch; // after adding (100,100)-(200,100) first
        std::size_t drawn;              // batches handed to the style set
    };
    const Case cases[] = {
        {"continues", 0, 0, {200, 100}, {300, 100}, {{100, 100}, {200, 100}, {300, 100}}, 0},
        // Without direction bits a segment may join backwards at its second point.
        {"joins backwards", 0, 1, {300, 100}, {200, 100}, {{100, 100}, {200, 100}, {300, 100}}, 0},
        // With arrows the direction counts: a backward segment starts a new batch.
        {"direction kept", 1, 1, {300, 100}, {200, 100}, {{300, 100}, {200, 100}}, 1},
        {"apart", 0, 0, {400, 400}, {500, 400}, {{400, 400}, {500, 400}}, 1},
        {"another pass", 0, 4, {200, 100}, {300, 100}, {{200, 100}, {300, 100}}, 1},
    };
    for (const Case& c : cases) {
        set->SetArrows(c.arrows);
        RecordingDrawContext local(64, 48, set.get(), 6.0f);
        local.BeginFrame(Background);
        StyleBatcher& batcher = local.GetBatcher();
        batcher.AddSegment(local, c.style & 3, {100, 100}, {200, 100}, Path);
        batcher.AddSegment(local, c.style, c.a, c.b, Path);
        EXPECT_EQ(Points(batcher), c.batch) << c.what;
        EXPECT_EQ(local.primitives.size(), c.drawn) << c.what;
        local.EndFrame();
    }
    set->SetArrows(0);
}

TEST_F(StyleBatcherTest, AnotherCodeStartsANewBatch) {
    context.BeginFrame(Background);
    StyleBatcher& batcher = context.GetBatcher();
    batcher.AddSegment(context, 0, {100, 100}, {200, 100}, Path);
    batcher.AddSegment(context, 0, {200, 100}, {300, 100}, Road);
    EXPECT_EQ(Points(batcher), (std::vector<ScreenPoint>{{200, 100}, {300, 100}}));
    EXPECT_EQ(batcher.penId, Road);
    ASSERT_EQ(context.primitives.size(), 1u);
    EXPECT_EQ(context.primitives[0].vertices.size(), 2u);
    context.EndFrame();
}

TEST_F(StyleBatcherTest, FullBatchFlushesEvenWhenTheSegmentContinuesIt) {
    context.BeginFrame(Background);
    StyleBatcher& batcher = context.GetBatcher();
    for (std::int32_t i = 0; i < 1021; ++i)
        batcher.AddSegment(context, 0, {i * 10, 500}, {i * 10 + 10, 500}, Path);
    ASSERT_EQ(batcher.points.size(), 1022u);
    EXPECT_TRUE(context.primitives.empty());
    batcher.AddSegment(context, 0, {10210, 500}, {10220, 500}, Path);
    EXPECT_EQ(Points(batcher), (std::vector<ScreenPoint>{{10210, 500}, {10220, 500}}));
    ASSERT_EQ(context.primitives.size(), 1u);
    context.EndFrame();
}

TEST_F(StyleBatcherTest, PolylineSkipsInvisibleAndRepeatedPoints) {
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;
        bool added;
        std::vector<ScreenPoint> batch;
    };
    const Case cases[] = {
        {"empty", {}, false, {}},
        {"one point", {Px(1, 1)}, false, {}},
        {"all the same", {Px(1, 1), Px(1, 1), Px(1, 1)}, false, {}},
        {"all hidden", {Px(50, 1), Px(60, 1)}, false, {}},
        {"gap bridged",
         {Px(1, 1), Px(2, 1), Px(50, 1), Px(55, 1), Px(3, 1)},
         true,
         {{100, 100}, {200, 100}, {5000, 100}, {300, 100}}},
        {"hidden start",
         {Px(50, 1), Px(60, 1), Px(4, 4), Px(4, 4), Px(8, 4)},
         true,
         {{6000, 100}, {400, 400}, {800, 400}}},
    };
    for (const Case& c : cases) {
        RecordingDrawContext local(64, 48, set.get(), 6.0f);
        local.projection.hiddenFromX = 4000;
        VectorPointIterator points(c.points);
        const StyleBatcher::Run run = local.GetBatcher().AddPolyline(local, 0, points, Path);
        EXPECT_EQ(run.added, c.added) << c.what;
        EXPECT_EQ(Points(local.GetBatcher()), c.batch) << c.what;
        if (c.added) {
            EXPECT_EQ(run.first, 0u) << c.what;
            EXPECT_EQ(run.count, c.batch.size()) << c.what;
        }
    }
}

TEST_F(StyleBatcherTest, PolylineContinuingTheBatchSharesItsLastPoint) {
    context.BeginFrame(Background);
    StyleBatcher& batcher = context.GetBatcher();
    const std::vector<GeoPoint> first{Px(1, 1), Px(5, 1)}, second{Px(5, 1), Px(5, 9), Px(9, 9)};
    VectorPointIterator a(first), b(second);
    ASSERT_TRUE(batcher.AddPolyline(context, 0, a, Path).added);
    const StyleBatcher::Run run = batcher.AddPolyline(context, 0, b, Path);
    EXPECT_TRUE(run.added);
    EXPECT_EQ(run.first, 1u);
    EXPECT_EQ(run.count, 3u);
    EXPECT_EQ(batcher.points.size(), 4u);
    EXPECT_TRUE(context.primitives.empty());
    context.EndFrame();
}

} // namespace
