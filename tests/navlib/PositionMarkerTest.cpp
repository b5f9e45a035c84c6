/*
 * Draws the marker into a 100 by 100 surface in memory and checks the pixels it leaves, its return
 * value and the count of its geometry writes. SetUp paints the surface a middle grey, so that both
 * the black ring and the white arrow outline stand out. The tests read single pixels with At or
 * compare the whole surface through Pixels.
 */
#include "navlib/PositionMarker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class PositionMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDibSurface(window_, nullptr, 100, 100);
        ASSERT_FALSE(window_.IsEmpty());
        const RECT all{0, 0, 100, 100};
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(window_->GetMemoryDC(), &all, grey);
        DeleteObject(grey);
    }
    std::vector<std::uint8_t> Pixels() const {
        const auto* bits = static_cast<const std::uint8_t*>(window_->Bits());
        // Two bytes a pixel, 100 rows; the row length is asked of the surface.
        return std::vector<std::uint8_t>(bits, bits + window_->GetWidth() * 100 * 2);
    }
    std::uint16_t At(int x, int y) const {
        const auto* bits = static_cast<const std::uint16_t*>(window_->Bits());
        return bits[y * window_->GetWidth() + x];
    }

    DibSurfacePtr window_;
    PositionMarker marker_;
};

TEST_F(PositionMarkerTest, PositionsBeyondTheLimitDrawNothingAndLeaveTheWindowAlone) {
    const std::vector<std::uint8_t> before = Pixels();
    // Each axis is tried well beyond the limit, then x just one past -16384.
    for (const POINT p : {POINT{20000, 50}, POINT{50, -20000}, POINT{-16385, 50}}) {
        EXPECT_FALSE(marker_.Draw(window_->GetMemoryDC(), 100, 100, p.x, p.y, 0.0, 0));
        EXPECT_EQ(Pixels(), before);
    }
    EXPECT_EQ(marker_.GeometryWrites(), 0u);
    // At the limit itself the marker is drawn (off the window: nothing shows).
    EXPECT_TRUE(marker_.Draw(window_->GetMemoryDC(), 100, 100, 16384, 50, 0.0, 0));
    EXPECT_EQ(Pixels(), before);
}

TEST_F(PositionMarkerTest, RingAndArrowAtThePointTurnedToTheHeading) {
    // Read back instead of written as a constant, as a 16-bit pixel holds 128 with fewer bits.
    const std::uint16_t grey = At(0, 0);
    ASSERT_TRUE(marker_.Draw(window_->GetMemoryDC(), 100, 100, 50, 50, 0.0, 0));
    EXPECT_EQ(At(50 - 17, 50), 0x0000);
    EXPECT_EQ(At(50 + 17, 50), 0x0000);
    EXPECT_EQ(At(50, 50 + 17), 0x0000);
    EXPECT_EQ(At(50 - 20, 50), grey);
    // The arrow's tip points up: white outline above the centre, nothing of it below.
    EXPECT_EQ(At(50, 50 - 11), 0xFFFF);
    EXPECT_NE(At(50, 50 + 11), 0xFFFF);
    // Turned to 90 degrees, the tip points right.
    SetUp();
    // The second SetUp has replaced the first picture, so its white tip at (50, 39) cannot linger
    // into these checks; marker_ itself is kept.
    ASSERT_TRUE(marker_.Draw(window_->GetMemoryDC(), 100, 100, 50, 50, 90.0, 0));
    EXPECT_EQ(At(50 + 11, 50), 0xFFFF);
    EXPECT_NE(At(50, 50 - 11), 0xFFFF);
}

TEST_F(PositionMarkerTest, AChangedScaleWritesTheGeometryAgainOnce) {
    marker_.Draw(window_->GetMemoryDC(), 100, 100, 50, 50, 0.0, 0);
    EXPECT_EQ(marker_.GeometryWrites(), 1u);
    marker_.SetScale(2.0f);
    marker_.Draw(window_->GetMemoryDC(), 100, 100, 50, 50, 0.0, 0);
    marker_.Draw(window_->GetMemoryDC(), 100, 100, 50, 50, 0.0, 0);
    // One write for the new scale; the second draw at that scale reuses it.
    EXPECT_EQ(marker_.GeometryWrites(), 2u);
    marker_.SetScale(2.0f);
    marker_.Draw(window_->GetMemoryDC(), 100, 100, 50, 50, 0.0, 0);
    // Setting the scale it already has costs no write.
    EXPECT_EQ(marker_.GeometryWrites(), 2u);
    // Twice the size: the ring at 32 to 36 pixels.
    EXPECT_EQ(At(50 - 34, 50), 0x0000);
}

} // namespace
