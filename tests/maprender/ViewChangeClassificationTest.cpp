#include "maprender/ViewChangeClassification.h"

#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const GeoPoint kCenter{11000000, 48000000};
const RECT kClient{0, 0, 240, 320};

// A view of 240 x 320 pixels at scale 10 around kCenter; tilted by the given degrees.
std::unique_ptr<MapProjection> View(std::int32_t tilt = 0) {
    auto flat = std::make_unique<LinearProjection>(GeoRect{0, 0, 20000000, 60000000});
    flat->SetScale(10.0);
    flat->SetCenter(kCenter);
    flat->SetViewport(240, 320);
    if (tilt == 0)
        return flat;
    auto tilted = std::make_unique<PerspectiveProjection>(std::move(flat));
    EXPECT_TRUE(tilted->SetTilt(tilt));
    return tilted;
}

// The centre moved by whole pixels on the screen.
void MoveByPixels(MapProjection& view, int dx, int dy) {
    const ScreenPoint middle{120 * 100 + dx * 100, 160 * 100 + dy * 100};
    view.SetCenter(view.ScreenToGeo(middle));
}

TEST(ViewChangeClassificationTest, FirstPaintAndResizeComeBeforeAnyViewComparison) {
    MapRenderRecord record;
    auto view = View();
    EXPECT_EQ(ClassifyViewChange(record, kClient, *view), ViewChange::kFirstPaint);
    TakeViewSnapshot(record, kClient, *view);
    EXPECT_EQ(record.snapshotScale, 10.0f);
    EXPECT_EQ(record.snapshotRect.bottom, 320);
    EXPECT_EQ(record.fullRect.right, 240);
    ASSERT_NE(record.projectionClone, nullptr);
    EXPECT_NE(record.projectionClone.get(), view.get());
    EXPECT_EQ(record.snapshotCorners[0].x, view->ScreenToGeo(ScreenPoint{0, 0}).x);
    EXPECT_EQ(record.snapshotCorners[2].y, view->ScreenToGeo(ScreenPoint{24000, 32000}).y);
    EXPECT_EQ(ClassifyViewChange(record, kClient, *view), ViewChange::kUnchanged);
    EXPECT_EQ(ClassifyViewChange(record, RECT{0, 0, 240, 300}, *view), ViewChange::kResized);
}

TEST(ViewChangeClassificationTest, ChangesOfAFlatViewGiveTheirCodes) {
    struct Case {
        const char* name;
        std::uint8_t panNotify;
        std::function<void(MapProjection&)> change;
        std::int32_t code;
    };
    const Case cases[] = {
        {"nothing", 1, [](MapProjection&) {}, ViewChange::kUnchanged},
        {"zoom in", 1, [](MapProjection& v) { v.SetScale(5.0); }, ViewChange::kZoomIn},
        {"zoom out", 1, [](MapProjection& v) { v.SetScale(20.0); }, ViewChange::kZoomOut},
        {"change below float precision", 1, [](MapProjection& v) { v.SetScale(10.0 + 1e-9); },
         ViewChange::kUnchanged},
        {"rotation", 1, [](MapProjection& v) { v.SetHeading(30.0); }, ViewChange::kRotation},
        {"rotation and zoom", 1,
         [](MapProjection& v) {
             v.SetHeading(30.0);
             v.SetScale(5.0);
         },
         ViewChange::kOther},
        {"pan without notification", 0, [](MapProjection& v) { MoveByPixels(v, 40, 30); },
         ViewChange::kPan},
        {"pan and zoom", 0,
         [](MapProjection& v) {
             MoveByPixels(v, 40, 30);
             v.SetScale(5.0);
         },
         ViewChange::kPanAndZoom},
        {"diagonal pan with notification", 1, [](MapProjection& v) { MoveByPixels(v, 40, 30); },
         ViewChange::kPan},
        {"straight pan with notification", 1, [](MapProjection& v) { MoveByPixels(v, 40, 0); },
         ViewChange::kPanAligned},
        {"pan with a sideways drift under 3 pixels", 1,
         [](MapProjection& v) { MoveByPixels(v, 0, 2); }, ViewChange::kPanAligned},
        {"pan while rotated", 1,
         [](MapProjection& v) {
             v.SetHeading(30.0);
             MoveByPixels(v, 40, 0);
         },
         ViewChange::kOther},
    };
    for (const Case& c : cases) {
        MapRenderRecord record;
        record.panNotify = c.panNotify;
        auto view = View();
        TakeViewSnapshot(record, kClient, *view);
        c.change(*view);
        EXPECT_EQ(ClassifyViewChange(record, kClient, *view), c.code) << c.name;
    }
}

TEST(ViewChangeClassificationTest, PanOffsetIsWrittenOnlyWithPanNotification) {
    MapRenderRecord record;
    auto view = View();
    TakeViewSnapshot(record, kClient, *view);
    MoveByPixels(*view, 40, 0);
    record.panNotify = 0;
    record.panOffset = POINT{7, 7};
    ClassifyViewChange(record, kClient, *view);
    EXPECT_EQ(record.panOffset.x, 7);
    record.panNotify = 1;
    ClassifyViewChange(record, kClient, *view);
    // The old centre now shows 40 pixels left of the middle: the offset is middle minus it.
    EXPECT_NEAR(record.panOffset.x, 4000, 1);
    EXPECT_EQ(record.panOffset.y, 0);
}

TEST(ViewChangeClassificationTest, TiltedViewsTreatRotationsAndMovesAsOther) {
    struct Case {
        const char* name;
        std::function<void(MapProjection&)> change;
        std::int32_t code;
    };
    const Case cases[] = {
        {"rotation", [](MapProjection& v) { v.SetHeading(30.0); }, ViewChange::kOther},
        {"move", [](MapProjection& v) { MoveByPixels(v, 40, 0); }, ViewChange::kOther},
        {"tilt change", [](MapProjection& v) { v.SetTilt(40); }, ViewChange::kOther},
        {"zoom in", [](MapProjection& v) { v.SetScale(5.0); }, ViewChange::kZoomIn},
    };
    for (const Case& c : cases) {
        MapRenderRecord record;
        auto view = View(30);
        TakeViewSnapshot(record, kClient, *view);
        EXPECT_EQ(record.snapshotTilt, 30) << c.name;
        c.change(*view);
        EXPECT_EQ(ClassifyViewChange(record, kClient, *view), c.code) << c.name;
    }
}

} // namespace
