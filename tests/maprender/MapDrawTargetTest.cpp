#include "maprender/MapDrawTarget.h"

#include "maprender/ViewChangeClassification.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What a rectangle region keeps of the rectangle: an empty one becomes all zero.
RECT GdiRegionBox(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top ? RECT{0, 0, 0, 0} : rect;
}

class MapDrawTargetTest : public testing::Test {
protected:
    MapViewParametersPtr parameters{new MapViewParameters()};
    DibSurface window{120, 80, DibSurface::Format::Rgb565};
    FlatTestProjection projection{120, 80};
    const RECT client{0, 0, 120, 80};

    std::int32_t PaintOnce(std::uint8_t force = 0, const RECT* rect = nullptr) {
        auto target =
            CreateMapDrawTarget(parameters, window.Dc(), nullptr, rect != nullptr ? *rect : client,
                                projection, nullptr, force);
        EXPECT_NE(target, nullptr);
        return target != nullptr ? target->GetChangeCode() : -1;
    }
};

TEST_F(MapDrawTargetTest, ForcedRedrawIsCodeEightWhateverTheView) {
    EXPECT_EQ(PaintOnce(), ViewChange::kFirstPaint);
    EXPECT_EQ(PaintOnce(), ViewChange::kUnchanged);
    EXPECT_EQ(PaintOnce(1), ViewChange::kOther);
    EXPECT_EQ(PaintOnce(), ViewChange::kUnchanged);
}

TEST_F(MapDrawTargetTest, UnchangedViewDrawsOnlyInsideTheClipBox) {
    PaintOnce();
    struct Case {
        RECT clip;
        RECT expected;
    };
    // An empty clip box still leaves a small area to paint.
    const Case cases[] = {{{10, 20, 50, 60}, {10, 20, 50, 60}},
                          {{30, 30, 30, 30}, MapDrawTarget::kEmptyClipStandIn}};
    for (const Case& c : cases) {
        HRGN clip = CreateRectRgnIndirect(&c.clip);
        SelectClipRgn(window.Dc(), clip);
        DeleteObject(clip);
        {
            auto target = CreateMapDrawTarget(parameters, window.Dc(), nullptr, client, projection,
                                              nullptr, 0);
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->GetChangeCode(), ViewChange::kUnchanged);
            EXPECT_TRUE(SameRect(target->GetClientRect(), c.expected));
        }
        // The end of the paint puts the window's own clip back.
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetClipRgn(window.Dc(), after), 1);
        RECT box{};
        GetRgnBox(after, &box);
        DeleteObject(after);
        EXPECT_TRUE(SameRect(box, GdiRegionBox(c.clip)));
        SelectClipRgn(window.Dc(), nullptr);
    }
}

TEST_F(MapDrawTargetTest, DrawingGoesThroughTheSurfaceAndIsClippedToTheClientArea) {
    auto target =
        CreateMapDrawTarget(parameters, window.Dc(), nullptr, client, projection, nullptr, 0);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetScreen(), nullptr);
    EXPECT_NE(target->GetDeviceContext(), window.Dc());
    RECT box{};
    GetClipBox(target->GetDeviceContext(), &box);
    EXPECT_TRUE(SameRect(box, client));
    const RECT all{0, 0, 120, 80};
    FillRect(target->GetDeviceContext(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    target->FinishDrawing();
    target->FinishDrawing(); // the second time does nothing
    target.reset();
    // The surface reached the window at the end of the paint.
    EXPECT_EQ(GetPixel(window.Dc(), 60, 40), RGB(248, 252, 248));
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(window.Dc(), after), 0);
    DeleteObject(after);
}

TEST_F(MapDrawTargetTest, LargerClientAreaMakesASurfaceOfExactlyItsSize) {
    PaintOnce();
    const MapRenderRecord& record = *parameters->GetRenderRecord();
    ASSERT_FALSE(record.surface.IsEmpty());
    const DibSurfacePtr first = record.surface;
    const RECT smaller{0, 0, 100, 60};
    PaintOnce(0, &smaller);
    EXPECT_EQ(record.surface.get(), first.get()); // kept while large enough
    struct Case {
        RECT rect;
        int width;
        int height;
    };
    // The surface pads its rows to 4 pixels; its rectangle is the client size.
    const Case cases[] = {{{0, 0, 121, 80}, 121, 80}, {{0, 0, 100, 90}, 100, 90}};
    for (const Case& c : cases) {
        const DibSurfacePtr before = record.surface;
        PaintOnce(0, &c.rect);
        ASSERT_FALSE(record.surface.IsEmpty());
        EXPECT_NE(record.surface.get(), before.get());
        EXPECT_TRUE(SameRect(record.surface->GetRect(), RECT{0, 0, c.width, c.height}));
        EXPECT_EQ(record.surface->GetHeight(), c.height);
    }
}

TEST_F(MapDrawTargetTest, NamesNeedANameSourceAndTheirSwitches) {
    auto target =
        CreateMapDrawTarget(parameters, window.Dc(), nullptr, client, projection, nullptr, 0);
    ASSERT_NE(target, nullptr);
    const ScreenPoint line[] = {{0, 0}, {5000, 0}};
    EXPECT_EQ(target->PlacePointLabel(1, ScreenPoint{100, 100}, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(target->PlaceLineLabel(1, line, 2, 0), 0);
    EXPECT_EQ(target->DrawRoadNumber(1, line, 2, 49, 1), 0);
}

} // namespace
