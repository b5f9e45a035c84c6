#include "maprender/OverlayStore.h"

#include "maprender/LinearProjection.h"
#include "maprender/OverlayGeometry.h"
#include "maprender/PerspectiveProjection.h"
#include "maprender/SignBitmapCache.h"
#include "maprender/TrafficArrow.h"
#include "tests/support/maprender/FakeOverlayWindow.h"
#include "tests/support/maprender/FakeTrafficFeed.h"
#include "tests/support/maprender/SignFileWriter.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);

bool IsBlue(COLORREF c) {
    return GetBValue(c) >= 0xF0 && GetRValue(c) == 0 && GetGValue(c) == 0;
}

// A window of 1000 pixels per degree whose pixel (x, y) lies at 13 + x/1000, 53 - y/1000.
class OverlayStoreTest : public ::testing::Test {
protected:
    FakeOverlayWindow window{13.0f, 53.0f, 1000.0, 400, 300};
    OverlayStore store;

    // A forward line object through the pixels, and a message over it.
    FakeTrafficMessage& AddStretch(std::uint32_t messageId, std::uint32_t objectId,
                                   std::vector<POINT> pixels) {
        std::vector<GeoPointF> points;
        for (const POINT& p : pixels)
            points.push_back(window.At(p.x, p.y));
        window.AddLine(objectId, points);
        auto& message = messages_.emplace_back(std::make_unique<FakeTrafficMessage>());
        message->id = messageId;
        message->text = L"message " + std::to_wstring(messageId);
        message->elements = {FakeTrafficMessage::Element(1, objectId)};
        return *message;
    }

    std::vector<std::unique_ptr<FakeTrafficMessage>> messages_;
};

TEST(OverlayGeometryTest, IntersectsCountsNoTouchingEdgesAndEqualStartsAlwaysOverlap) {
    const GeoRectF a{0.0f, 0.0f, 2.0f, 2.0f};
    struct Case {
        GeoRectF b;
        bool overlap;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 3.0f, 3.0f}, true},   {{2.0f, 0.0f, 3.0f, 2.0f}, false},
        {{-1.0f, 0.0f, 0.0f, 2.0f}, false}, {{0.0f, 2.0f, 2.0f, 3.0f}, false},
        {{0.0f, 0.0f, 0.0f, 0.0f}, true},   {{-1.0f, -1.0f, 5.0f, 5.0f}, true},
        {{3.0f, 3.0f, 4.0f, 4.0f}, false},  {{0.5f, -3.0f, 0.6f, -1.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayGeometry::Intersects(a, c.b), c.overlap)
            << c.b.x0 << " " << c.b.y0 << " " << c.b.x1 << " " << c.b.y1;
}

TEST_F(OverlayStoreTest, AddingBuildsOnceAndInvalidatesTheAreaWithItsMargin) {
    FakeTrafficMessage& message = AddStretch(5, 1, {{100, 100}, {200, 150}});
    store.AddTrafficMessage(message, window);
    ASSERT_EQ(window.invalidated.size(), 1u);
    const RECT r = window.invalidated[0];
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 260);
    EXPECT_EQ(r.bottom, 210);

    // Announced again (the store's reformatting): not rebuilt, nothing invalidated.
    message.text = L"other";
    store.AddTrafficMessage(message, window);
    EXPECT_EQ(window.invalidated.size(), 1u);
    TrafficOverlayItem item;
    ASSERT_TRUE(store.GetTrafficItem(5, item));
    EXPECT_EQ(item.text, L"message 5");

    store.RemoveTrafficMessage(message, window);
    EXPECT_EQ(store.GetTrafficItemCount(), 0u);
    EXPECT_EQ(window.invalidated.size(), 2u);
    store.RemoveTrafficMessage(message, window);
    EXPECT_EQ(window.invalidated.size(), 2u) << "removing an absent message invalidates nothing";

    // A message none of whose objects the map has is kept, but lies nowhere on the screen.
    FakeTrafficMessage unknown;
    unknown.id = 6;
    unknown.elements = {FakeTrafficMessage::Element(1, 77)};
    store.AddTrafficMessage(unknown, window);
    store.RemoveTrafficMessage(unknown, window);
    EXPECT_EQ(window.invalidated.size(), 2u);
}

TEST_F(OverlayStoreTest, PathPassBuildsTheScreenPathAndHandsThePolylineByStyle) {
    store.AddTrafficMessage(AddStretch(1, 1, {{10, 10}, {50, 10}, {90, 40}}), window);
    FakeTrafficMessage& flow = AddStretch(2, 2, {{10, 200}, {10, 260}});
    flow.eventClass = 1;
    store.AddTrafficMessage(flow, window);
    store.DrawTrafficPaths(window, nullptr);
    ASSERT_EQ(window.polylines.size(), 2u);
    EXPECT_EQ(window.polylines[0].first, OverlayStore::kOtherPolylineId);
    EXPECT_EQ(window.polylines[0].second.size(), 3u);
    EXPECT_EQ(window.polylines[1].first, OverlayStore::kFlowPolylineId);
    TrafficOverlayItem item;
    ASSERT_TRUE(store.GetTrafficItem(1, item));
    ASSERT_EQ(item.screenPath.size(), 3u);
    EXPECT_EQ(item.screenPath[2].x, 90);
    EXPECT_EQ(item.screenPath[2].y, 40);
}

// A tap hits a vertex of a screen path inside the hit rectangle, right and bottom edges
// excluded; the segments between vertices are not tested.
TEST_F(OverlayStoreTest, HitTestFindsVerticesInsideTheTapSquare) {
    store.AddTrafficMessage(AddStretch(7, 1, {{100, 100}, {300, 100}}), window);
    store.DrawTrafficPaths(window, nullptr);
    struct Case {
        LONG x, y; // the tap
        bool hit;
    };
    const Case cases[] = {
        {103, 103, true}, {98, 98, true},    {97, 100, false},
        {100, 97, false}, {200, 100, false}, // between the two vertices
        {300, 100, true},
    };
    for (const Case& c : cases) {
        const RECT square{c.x - 3, c.y - 3, c.x + 3, c.y + 3};
        EXPECT_EQ(store.HitTest(window, square), c.hit ? L"message 7" : L"") << c.x << "," << c.y;
    }
}

TEST_F(OverlayStoreTest, SignPassDrawsTheArrowAndTheSignsUpTo400MetresPerPixel) {
    TempDeviceRoot root;
    test_support::BmpImage sign;
    sign.width = 4;
    sign.height = 4;
    // A white corner pixel (left out when drawn) in a blue sign.
    sign.pixels.assign(16, 0x0000FFu);
    sign.pixels[0] = 0xFFFFFFu;
    root.WriteHostFile(L"\\tmc\\signs\\queue.bmp", test_support::WriteSignFile(sign));
    SignBitmapCache signs;
    signs.SetFolder(L"\\tmc");

    FakeTrafficMessage& message = AddStretch(3, 1, {{20, 50}, {120, 50}});
    message.signs = {L"queue.bmp"};
    store.AddTrafficMessage(message, window);
    store.DrawTrafficPaths(window, nullptr);

    struct Case {
        double scale;
        bool drawn;
    };
    for (const Case& c : {Case{400.0, true}, Case{400.5, false}}) {
        DibSurface surface(200, 100, DibSurface::Format::Rgb32);
        surface.Fill(kWhite);
        window.scale = c.scale;
        store.DrawTrafficSigns(window, surface.Dc(), signs);
        // The arrow's tip lies at the path's end; the shaft's outline is red.
        EXPECT_EQ(surface.Pixel(119, 50) != kWhite, c.drawn) << c.scale;
        // The sign is centred on the path's first point (blue, as the screen's 16 bits
        // keep it), its top-left colour left out.
        EXPECT_EQ(IsBlue(surface.Pixel(20, 50)), c.drawn) << c.scale;
        EXPECT_EQ(surface.Pixel(18, 48), kWhite);
    }
    EXPECT_EQ(signs.GetCount(), 1u) << "loaded once, drawn from the cache";
}

TEST(TrafficArrowTest, OneHeadForOneDirectionAndASecondBackwardsForBoth) {
    const std::vector<POINT> single = TrafficArrow::Build({0, 0}, {100, 0}, true);
    ASSERT_EQ(single.size(), 7u);
    EXPECT_EQ(single[3].x, 100) << "the tip";
    EXPECT_EQ(single[0].x, 100 - 32);
    EXPECT_EQ(single[0].y, 4);
    EXPECT_EQ(single[2].x, 100 - 26); // 28 cos 0.314159 = 26.6, truncated
    EXPECT_EQ(single[2].y, 8);        // 28 sin 0.314159 = 8.65
    const std::vector<POINT> both = TrafficArrow::Build({0, 0}, {100, 0}, false);
    ASSERT_EQ(both.size(), 10u);
    EXPECT_EQ(both[8].x, (both[1].x + both[5].x) / 2 - 32) << "the backward tip";
}

} // namespace

namespace {

// In a tilted view signs above the horizon and arrows with an end there are left out.
TEST_F(OverlayStoreTest, PerspectiveLeavesOutSignsAndArrowsBeyondTheHorizon) {
    constexpr int kTilt = 80; // puts the horizon inside the 100 rows
    auto flat = std::make_unique<LinearProjection>(GeoRect{0, 0, 20000000, 60000000});
    flat->SetScale(10.0);
    flat->SetCenter(GeoPoint{13000000, 52000000});
    flat->SetViewport(200, 100);
    PerspectiveProjection tilted(std::move(flat));
    ASSERT_TRUE(tilted.SetTilt(kTilt));
    const LONG horizon = tilted.GetHorizonRow();
    ASSERT_GT(horizon, 5);
    ASSERT_LT(horizon, 90);

    TempDeviceRoot root;
    test_support::BmpImage sign;
    sign.width = 4;
    sign.height = 4;
    sign.pixels.assign(16, 0x0000FFu);
    sign.pixels[0] = 0xFFFFFFu;
    root.WriteHostFile(L"\\tmc\\signs\\queue.bmp", test_support::WriteSignFile(sign));
    SignBitmapCache signs;
    signs.SetFolder(L"\\tmc");

    struct Case {
        LONG firstY; // the stretch runs from (20, firstY) to (120, 98)
        bool signs;
        bool arrow;
    };
    const Case cases[] = {
        {horizon - 3, false, false},
        {98, true, true},
    };
    for (const Case& c : cases) {
        OverlayStore fresh;
        FakeTrafficMessage& message = AddStretch(3, 1, {{20, c.firstY}, {120, 98}});
        message.signs = {L"queue.bmp"};
        fresh.AddTrafficMessage(message, window);
        window.perspective = nullptr;
        fresh.DrawTrafficPaths(window, nullptr);
        window.perspective = &tilted;
        DibSurface surface(200, 100, DibSurface::Format::Rgb32);
        surface.Fill(kWhite);
        fresh.DrawTrafficSigns(window, surface.Dc(), signs);
        EXPECT_EQ(window.locks, 0) << "every lock released";
        EXPECT_EQ(IsBlue(surface.Pixel(20, c.firstY)), c.signs) << c.firstY;
        int drawn = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                drawn += surface.Pixel(x, y) != kWhite && !IsBlue(surface.Pixel(x, y));
        EXPECT_EQ(drawn > 0, c.arrow) << c.firstY;
        window.perspective = nullptr;
    }
}

} // namespace
