#include "navlib/ZoomTables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ZoomTablesTest, SpeedTableSearchTakesTheLastEntryStrictlyBelowTheSpeed) {
    ZoomTables tables;
    tables.setZoomTables(L"0-0.2,20-0.4,65-1,90-2,120-4", L"");
    struct Case {
        std::uint32_t speed;
        double expectedWidth;
    };
    // 70 km/h selects "65-1"; 20 is not below 20; 0 selects nothing, so "0-0.2" chosen before
    // stays; an unknown speed (-1 widened) selects the last entry.
    const Case cases[] = {
        {70, 1.0}, {20, 0.2}, {95, 2.0}, {0, 2.0}, {ZoomTables::kUnknownSpeed, 4.0}, {21, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_DOUBLE_EQ(tables.selectSpeedEntry(c.speed).viewWidth, c.expectedWidth);
    }
}

TEST(ZoomTablesTest, SeventyKilometresPerHourInA240PixelWindow) {
    ZoomTables tables;
    tables.setZoomTables(L"0-0.2,20-0.4,65-1,90-2,120-4", L"");
    EXPECT_DOUBLE_EQ(ZoomTables::AutoZoomScale(tables.selectSpeedEntry(70), 240), 1.0 / 240 * 1000);
    EXPECT_NEAR(ZoomTables::AutoZoomScale(tables.selectSpeedEntry(70), 240), 4.1666667, 1e-6);
}

TEST(ZoomTablesTest, StartsWithTheBuiltInTablesAndUsableCurrentEntries) {
    ZoomTables tables;
    EXPECT_EQ(tables.SpeedTable().size(), 5u);
    ASSERT_EQ(tables.Table3D().size(), 5u);
    // Speed 0 right after start: the first entries.
    EXPECT_DOUBLE_EQ(tables.selectSpeedEntry(0).viewWidth, 0.2);
    EXPECT_DOUBLE_EQ(tables.select3DEntry(0).scale, 0.7);
    EXPECT_DOUBLE_EQ(tables.select3DEntry(ZoomTables::kUnknownSpeed).tiltBase, 54.0);
}

TEST(ZoomTablesTest, ThreeDEntryTextOrderIsFactorTiltDistanceScale) {
    ZoomTables tables;
    tables.setZoomTables(L"", L"0-50-54-190-3");
    EXPECT_TRUE(tables.SpeedTable().empty());
    ASSERT_EQ(tables.Table3D().size(), 1u);
    const Zoom3DEntry& entry = tables.Table3D()[0];
    EXPECT_DOUBLE_EQ(entry.speed, 0.0);
    EXPECT_DOUBLE_EQ(entry.perspectiveFactor, 50.0);
    EXPECT_DOUBLE_EQ(entry.tiltBase, 54.0);
    EXPECT_DOUBLE_EQ(entry.eyeDistance, 190.0);
    EXPECT_DOUBLE_EQ(entry.scale, 3.0);
}

TEST(ZoomTablesTest, ShortAndMalformedEntriesAreSkippedATrailingBlankIsTaken) {
    ZoomTables tables;
    tables.setZoomTables(L"5-1,x-2, 7-3,8", L"10-50-47-160 , 20-50-47-160-1 ,junk,-");
    ASSERT_EQ(tables.SpeedTable().size(), 2u);
    EXPECT_DOUBLE_EQ(tables.SpeedTable()[1].speed, 7.0);
    ASSERT_EQ(tables.Table3D().size(), 1u);
    EXPECT_DOUBLE_EQ(tables.Table3D()[0].speed, 20.0);
    EXPECT_DOUBLE_EQ(tables.Table3D()[0].scale, 1.0);
}

TEST(ZoomTablesTest, AnEmptyTableLeavesTheCurrentEntryInForce) {
    ZoomTables tables;
    EXPECT_DOUBLE_EQ(tables.selectSpeedEntry(100).viewWidth, 2.0);
    tables.setZoomTables(L"nothing", L"");
    EXPECT_TRUE(tables.SpeedTable().empty());
    EXPECT_DOUBLE_EQ(tables.selectSpeedEntry(ZoomTables::kUnknownSpeed).viewWidth, 2.0);
    EXPECT_DOUBLE_EQ(tables.select3DEntry(ZoomTables::kUnknownSpeed).scale, 0.7);
}

TEST(ZoomTablesTest, A291PixelWindowKeepsTiltBaseAndPerspectiveFactor) {
    const Zoom3DEntry entry{0.0, 190.0, 3.0, 54.0, 50.0};
    const Zoom3DCamera update = ZoomTables::CameraFor(entry, 291, 1.0f, false);
    EXPECT_EQ(update.tilt, 54);
    EXPECT_FLOAT_EQ(update.perspectiveFactor, 50.0f);
    EXPECT_TRUE(update.setPerspectiveFactor);
    EXPECT_EQ(update.eyeDistance, 190);
    EXPECT_DOUBLE_EQ(update.scale, 3.0);
    const Zoom3DCamera switching = ZoomTables::CameraFor(entry, 291, 2.0f, true);
    EXPECT_EQ(switching.tilt, 54);
    EXPECT_FLOAT_EQ(switching.perspectiveFactor, 50.0f);
    EXPECT_DOUBLE_EQ(switching.scale, 1.5);
}

TEST(ZoomTablesTest, CameraOfOtherHeightsAndOutOfRangeValues) {
    // 1164 pixels: root 2, tilt 27; switching scales the factor by the height (x4).
    const Zoom3DEntry entry{0.0, -1.0, 2.0, 54.0, 0.5};
    const Zoom3DCamera update = ZoomTables::CameraFor(entry, 1164, 1.0f, false);
    EXPECT_EQ(update.tilt, 27);
    EXPECT_FALSE(update.setPerspectiveFactor);
    EXPECT_FALSE(update.setEyeDistance);
    const Zoom3DCamera switching = ZoomTables::CameraFor(entry, 1164, 1.0f, true);
    EXPECT_NEAR(switching.perspectiveFactor, 2.0f, 1e-5);
    EXPECT_TRUE(switching.setPerspectiveFactor);
}

} // namespace
