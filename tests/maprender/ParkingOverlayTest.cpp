#include "maprender/OverlayStore.h"
#include "maprender/ParkingData.h"

#include "framework/core/ErrorInfo.h"
#include "mapdata/cache/BlockCache.h"
#include "tests/support/maprender/FakeOverlayWindow.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/maprender/ParkingFilesWriter.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A street of parking area 7 from pixel (20, 50) to (180, 50), parking id 1.
class ParkingOverlayTest : public ::testing::Test {
protected:
    ParkingOverlayTest() {
        CreateBlockCache(cache_, 2);
        window.AddLine(0x123, {window.At(20, 50), window.At(180, 50)});
    }

    void Write(const ParkingFilesWriter& files, bool lots = true, bool streets = true) {
        files.WriteTo(root, L"\\tmc", lots, streets);
    }

    // Draws the parking overlays on a white surface.
    void Draw(DibSurface& surface) {
        surface.Fill(kWhite);
        store.DrawParking(window, surface.Dc());
    }

    TempDeviceRoot root;
    BlockCachePtr cache_;
    FakeOverlayWindow window{13.0f, 53.0f, 1000.0, 200, 100};
    OverlayStore store;
};

TEST_F(ParkingOverlayTest, OccupancyCodesDrawGreenYellowRedOrNothing) {
    ParkingFilesWriter files;
    files.AddLot(7);
    files.AddStreet(7, 0x123, 0, 100);
    files.AddParking(1, 7);
    Write(files);
    ParkingData parking(cache_);
    ASSERT_TRUE(parking.Open(L"\\tmc"));

    struct Case {
        std::uint32_t code;
        bool drawn;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, false, 0},
        {1, true, RGB(0, 255, 0)},
        {2, true, RGB(255, 255, 0)},
        {3, true, RGB(255, 0, 0)},
        {4, false, 0},
    };
    DibSurface surface(200, 100, DibSurface::Format::Rgb32);
    for (const Case& c : cases) {
        store.SetParkingOccupancy(1, c.code, parking, window);
        Draw(surface);
        EXPECT_EQ(surface.Pixel(100, 50), c.drawn ? c.colour : kWhite) << "code " << c.code;
    }
    // The overlay is built once; every code invalidates its bounds with 8 pixels of margin.
    ASSERT_EQ(window.invalidated.size(), 5u);
    EXPECT_EQ(window.invalidated[4].left, 12);
    EXPECT_EQ(window.invalidated[4].right, 188);
    EXPECT_EQ(window.invalidated[4].top, 42);
    ParkingLotOverlay overlay;
    ASSERT_TRUE(store.GetParkingOverlay(1, overlay));
    EXPECT_EQ(overlay.elements.size(), 1u);
    EXPECT_TRUE(overlay.partialRanges.empty()) << "0 to 100 is the whole street";
}

TEST_F(ParkingOverlayTest, PartialRangesDrawTheirPartAlsoForFlaggedElements) {
    ParkingFilesWriter files;
    files.AddLot(7);
    // The element word carries flags in its top bits; the range is found by the object id.
    files.AddStreet(7, 0xA0000123u, 25, 75);
    files.AddParking(1, 7);
    Write(files);
    ParkingData parking(cache_);
    ASSERT_TRUE(parking.Open(L"\\tmc"));
    store.SetParkingOccupancy(1, 1, parking, window);
    DibSurface surface(200, 100, DibSurface::Format::Rgb32);
    Draw(surface);
    // 160 pixels long: the middle half runs from x 60 to 140; the pen is 20 wide at 10
    // metres per pixel and has round ends.
    EXPECT_EQ(surface.Pixel(100, 50), RGB(0, 255, 0));
    EXPECT_EQ(surface.Pixel(65, 50), RGB(0, 255, 0));
    EXPECT_EQ(surface.Pixel(135, 50), RGB(0, 255, 0));
    EXPECT_EQ(surface.Pixel(30, 50), kWhite);
    EXPECT_EQ(surface.Pixel(170, 50), kWhite);
}

TEST_F(ParkingOverlayTest, LineWidthFollowsTheScale) {
    ParkingFilesWriter files;
    files.AddLot(7);
    files.AddStreet(7, 0x123, 0, 100);
    files.AddParking(1, 7);
    Write(files);
    ParkingData parking(cache_);
    ASSERT_TRUE(parking.Open(L"\\tmc"));
    store.SetParkingOccupancy(1, 3, parking, window);
    struct Case {
        double scale;
        int halfWidth;
    };
    for (const Case& c : {Case{10.0, 10}, Case{1.0, 20}}) {
        window.scale = c.scale;
        DibSurface surface(200, 100, DibSurface::Format::Rgb32);
        Draw(surface);
        EXPECT_EQ(surface.Pixel(100, 50 + c.halfWidth - 1), RGB(255, 0, 0)) << c.scale;
        EXPECT_EQ(surface.Pixel(100, 50 + c.halfWidth + 1), kWhite) << c.scale;
    }
}

TEST_F(ParkingOverlayTest, MissingFilesAndShortRecordsLeaveTheOverlayInert) {
    ParkingFilesWriter files;
    files.AddLot(7);
    files.AddStreet(7, 0x123, 0, 100);
    files.AddParking(1, 7);
    {
        // No streets file: not open.
        Write(files, true, false);
        ParkingData parking(cache_);
        EXPECT_FALSE(parking.Open(L"\\tmc"));
        EXPECT_FALSE(parking.IsOpen());
    }
    {
        // Parking-area records of 4 bytes: only the id is read, nothing past the record.
        ParkingFilesWriter shortLots = files;
        shortLots.SetLotRecordSize(4);
        Write(shortLots);
        ParkingData parking(cache_);
        ASSERT_TRUE(parking.Open(L"\\tmc"));
        store.SetParkingOccupancy(1, 1, parking, window);
        ParkingLotOverlay overlay;
        ASSERT_TRUE(store.GetParkingOverlay(1, overlay));
        EXPECT_EQ(overlay.elements.size(), 1u);
        // An id without parking areas: no elements, bounds all zero, nothing invalidated.
        const std::size_t before = window.invalidated.size();
        store.SetParkingOccupancy(2, 1, parking, window);
        ASSERT_TRUE(store.GetParkingOverlay(2, overlay));
        EXPECT_TRUE(overlay.elements.empty());
        EXPECT_TRUE(overlay.bounds.IsEmpty());
        EXPECT_EQ(window.invalidated.size(), before);
    }
}

TEST(ParkingLotOverlayTest, CutToRangeFollowsTheLineLength) {
    const std::vector<POINT> line{{0, 0}, {50, 0}, {100, 0}};
    struct Case {
        std::uint16_t start, end;
        std::vector<POINT> expected;
    };
    const Case cases[] = {
        {25, 75, {{25, 0}, {50, 0}, {75, 0}}},
        {0, 40, {{0, 0}, {40, 0}}},
        {60, 100, {{60, 0}, {100, 0}}},
        {50, 150, {{50, 0}, {50, 0}, {100, 0}}}, // a range beyond the line ends there
    };
    for (const Case& c : cases) {
        const std::vector<POINT> cut = ParkingLotOverlay::CutToRange(line, c.start, c.end);
        ASSERT_EQ(cut.size(), c.expected.size()) << c.start << "-" << c.end;
        for (std::size_t i = 0; i < cut.size(); ++i)
            EXPECT_EQ(cut[i].x, c.expected[i].x) << c.start << "-" << c.end << " point " << i;
    }
    EXPECT_EQ(ParkingLotOverlay::OccupancyOfCode(0xFFFFFFFFu), 32767) << "stays in 16 bits";
}

} // namespace

namespace {

// A tilted view's answers for points beyond its near limit (row 80): a single point comes
// back mirrored, as a projection behind the viewer gives it, while segments are cut at
// the limit.
class TiltedOverlayWindow : public FakeOverlayWindow {
public:
    static constexpr LONG kNearRow = 80;
    using FakeOverlayWindow::FakeOverlayWindow;

    POINT GeoToScreen(const GeoPointF& point) override {
        POINT p = FakeOverlayWindow::GeoToScreen(point);
        if (p.y > kNearRow)
            p.y = 2 * kNearRow - p.y;
        return p;
    }
    bool GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, POINT& outA,
                            POINT& outB) override {
        outA = FakeOverlayWindow::GeoToScreen(a);
        outB = FakeOverlayWindow::GeoToScreen(b);
        if (outA.y > kNearRow && outB.y > kNearRow)
            return false;
        auto cut = [](POINT& behind, const POINT& other) {
            if (behind.y <= kNearRow)
                return;
            behind.x = other.x + (behind.x - other.x) * (kNearRow - other.y) / (behind.y - other.y);
            behind.y = kNearRow;
        };
        cut(outA, outB);
        cut(outB, outA);
        return true;
    }
};

} // namespace

TEST(ParkingTiltedViewTest, PointsBehindTheViewerAreNotMirroredOntoTheMap) {
    TempDeviceRoot root;
    BlockCachePtr cache;
    CreateBlockCache(cache, 2);
    TiltedOverlayWindow window{13.0f, 53.0f, 1000.0, 200, 100};
    FlatTestProjection tilted(200, 100); // only its presence counts
    window.perspective = &tilted;
    // A street from row 20 down to row 160, behind the viewer from row 80 on.
    window.AddLine(0x123, {window.At(100, 20), window.At(100, 160)});
    ParkingFilesWriter files;
    files.AddLot(7);
    files.AddStreet(7, 0x123, 0, 100);
    files.AddParking(1, 7);
    files.WriteTo(root, L"\\tmc", true, true);
    ParkingData parking(cache);
    ASSERT_TRUE(parking.Open(L"\\tmc"));
    OverlayStore store;
    store.SetParkingOccupancy(1, 1, parking, window);
    DibSurface surface(200, 100, DibSurface::Format::Rgb32);
    surface.Fill(kWhite);
    store.DrawParking(window, surface.Dc());
    // Drawn from row 20 to the near limit; nothing mirrored above the street's start.
    EXPECT_EQ(surface.Pixel(100, 50), RGB(0, 255, 0));
    EXPECT_EQ(surface.Pixel(100, 75), RGB(0, 255, 0));
    EXPECT_EQ(surface.Pixel(100, 2), kWhite);
    window.perspective = nullptr;
}
