#include "maprender/MapViewState.h"

#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"
#include "tests/maprender/ViewEventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const GeoRect kWorld{10000000, 46000000, 12000000, 50000000};
const GeoPoint kMiddle{11000000, 48000000};

// A view as its owner leaves it: 320 x 240 pixels, centred, 10 metres per pixel.
std::unique_ptr<MapViewState> MakeView(GeoRect world = kWorld, GeoPoint center = kMiddle) {
    auto view = std::make_unique<MapViewState>(world);
    view->SetViewportSize(320, 240);
    view->SetCenter(center);
    view->SetScale(10.0);
    return view;
}

// A linear projection that counts its scale changes and, in threshold mode, places every
// point inside the viewport at scales of at least the threshold and outside below it.
class CountingProjection : public LinearProjection {
public:
    explicit CountingProjection(const GeoRect& world) : LinearProjection(world) {}

    void SetScale(double metresPerPixel) override {
        ++scaleCalls;
        LinearProjection::SetScale(metresPerPixel);
    }

    ScreenPoint GeoToScreen(const GeoPoint& point) const override {
        if (alwaysOutside) {
            return ScreenPoint{-1, -1};
        }
        if (threshold > 0.0) {
            return GetScale() >= threshold ? ScreenPoint{1, 1} : ScreenPoint{-1, -1};
        }
        return LinearProjection::GeoToScreen(point);
    }

    std::int32_t GetType() const override { return type; }

    int scaleCalls = 0;
    bool alwaysOutside = false;
    double threshold = 0.0;
    std::int32_t type = 0;
};

CountingProjection* InstallCounting(MapViewState& view) {
    auto owned = std::make_unique<CountingProjection>(kWorld);
    CountingProjection* raw = owned.get();
    view.SetProjection(std::move(owned));
    raw->scaleCalls = 0;
    return raw;
}

enum class Corners { Inside, Edge, Outside };

Corners Classify(MapViewState& view, const GeoRect& r) {
    const MapProjection& p = *view.Projection();
    const ViewportSize v = p.GetViewport();
    const GeoPoint corners[] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    Corners result = Corners::Inside;
    for (const GeoPoint& g : corners) {
        const ScreenPoint s = p.GeoToScreen(g);
        if (s.x < 0 || s.y < 0 || s.x > v.width * 100 || s.y > v.height * 100) {
            return Corners::Outside;
        }
        if (s.x == 0 || s.y == 0 || s.x == v.width * 100 || s.y == v.height * 100) {
            result = Corners::Edge;
        }
    }
    return result;
}

} // namespace

TEST(MapViewStateTest, ConstructionInstallsAUnitLinearProjection) {
    MapViewState view(GeoRect{500, 900, -100, 200});
    ASSERT_NE(nullptr, dynamic_cast<LinearProjection*>(view.Projection()));
    EXPECT_DOUBLE_EQ(1.0, view.GetScale());
    EXPECT_EQ(0, view.GetCenter().x);
    EXPECT_EQ(0, view.GetCenter().y);
    EXPECT_TRUE(view.Projection()->GetViewport() == (ViewportSize{1, 1}));
    EXPECT_TRUE(view.GetViewportSize() == (ViewportSize{0, 0}));
    EXPECT_TRUE(view.GetWorldRect() == (GeoRect{-100, 200, 500, 900}));
    EXPECT_EQ(0, view.GetProjectionType());
    EXPECT_TRUE(view.GetPerspectiveSettings() == PerspectiveSettings{});
    EXPECT_EQ(0.0, view.GetHeading());
}

TEST(MapViewStateTest, ViewportSidesAreAtLeastOne) {
    MapViewState view(kWorld);
    view.SetViewportSize(0, -5);
    EXPECT_TRUE(view.GetViewportSize() == (ViewportSize{1, 1}));
    EXPECT_TRUE(view.Projection()->GetViewport() == (ViewportSize{1, 1}));
    view.SetViewportSize(640, 480);
    EXPECT_TRUE(view.Projection()->GetViewport() == (ViewportSize{640, 480}));
}

TEST(MapViewStateTest, PixelsConvertThroughTheProjection) {
    auto view = MakeView();
    EXPECT_TRUE(view->GeoToPixel(kMiddle) == (PixelPoint{160, 120}));
    // 1000 micro-degrees north is 1111 screen units: 11 pixels after rounding.
    EXPECT_TRUE(view->GeoToPixel(GeoPoint{kMiddle.x, kMiddle.y + 1000}) == (PixelPoint{160, 109}));
    const GeoPoint back = view->PixelToGeo(PixelPoint{160, 120});
    EXPECT_EQ(kMiddle.x, back.x);
    EXPECT_EQ(kMiddle.y, back.y);
    EXPECT_TRUE(MapViewState::PixelToScreen(PixelPoint{-3, 7}) == (ScreenPoint{-300, 700}));
}

TEST(MapViewStateTest, EachChangeFiresItsEventsInOrder) {
    struct Case {
        const char* name;
        std::function<void(MapViewState&)> change;
        std::vector<std::string> events;
    };
    const std::vector<std::string> usual = {"projection", "view"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = usual;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const Case cases[] = {
        {"SetScale", [](MapViewState& v) { v.SetScale(20.0); }, with({"scale", "scroll"})},
        {"SetCenter",
         [](MapViewState& v) {
             v.SetCenter(GeoPoint{11001000, 48000000});
         },
         with({"scroll", "center"})},
        {"SetHeading", [](MapViewState& v) { v.SetHeading(30.0); }, with({"scroll", "heading"})},
        {"SetViewportSize", [](MapViewState& v) { v.SetViewportSize(200, 100); }, with({"scroll"})},
        {"ZoomIn", [](MapViewState& v) { v.ZoomIn(); }, with({"scale", "scroll"})},
        {"ZoomOut", [](MapViewState& v) { v.ZoomOut(); }, with({"scale", "scroll"})},
        {"ZoomToRect",
         [](MapViewState& v) {
             v.ZoomToRect(GeoRect{10900000, 47900000, 11100000, 48100000});
         },
         with({"scale", "scroll", "center"})},
        {"ScrollAlongHeadingX", [](MapViewState& v) { v.ScrollAlongHeadingX(10, 1); },
         with({"center", "scroll"})},
        {"ScrollAlongHeadingY", [](MapViewState& v) { v.ScrollAlongHeadingY(10, -1); },
         with({"center", "scroll"})},
        {"ScrollX", [](MapViewState& v) { v.ScrollX(10, 1); }, {}},
        {"ScrollY", [](MapViewState& v) { v.ScrollY(10, 1); }, {}},
        {"SetProjection",
         [](MapViewState& v) { v.SetProjection(std::make_unique<LinearProjection>(kWorld)); },
         with({"scroll"})},
        {"SetProjection(null)", [](MapViewState& v) { v.SetProjection(nullptr); }, {}},
        {"TiltUp", [](MapViewState& v) { v.TiltUp(); }, usual},
        {"SetPerspectiveSettings",
         [](MapViewState& v) {
             PerspectiveSettings s;
             s.enabled = 1;
             s.tilt = 30;
             v.SetPerspectiveSettings(s);
         },
         with({"scroll"})},
        {"SetPerspectiveSettings(unchanged)",
         [](MapViewState& v) { v.SetPerspectiveSettings(PerspectiveSettings{}); },
         {}},
        {"SetProjectionType(same)", [](MapViewState& v) { v.SetProjectionType(0); }, {}},
        {"SetProjectionType(unknown)", [](MapViewState& v) { v.SetProjectionType(2); }, {}},
    };
    for (const Case& c : cases) {
        auto view = MakeView();
        ViewEventRecorder events(*view);
        c.change(*view);
        EXPECT_EQ(c.events, events.names) << c.name;
        for (MapProjection* p : events.projections) {
            EXPECT_EQ(view->Projection(), p) << c.name;
        }
    }
}

TEST(MapViewStateTest, EventsCarryTheNewValues) {
    auto view = MakeView();
    ViewEventRecorder events(*view);
    view->SetScale(25.0);
    view->SetCenter(GeoPoint{11000500, 47999000});
    view->SetHeading(45.0);
    ASSERT_EQ(1u, events.scales.size());
    EXPECT_DOUBLE_EQ(25.0, events.scales[0]);
    ASSERT_EQ(1u, events.centers.size());
    EXPECT_EQ(11000500, events.centers[0].x);
    EXPECT_EQ(47999000, events.centers[0].y);
    ASSERT_EQ(1u, events.headings.size());
    EXPECT_EQ(45.0, events.headings[0]);
    EXPECT_EQ(3u, events.scrolls.size());
}

TEST(MapViewStateTest, ZoomStepsHalveAndDoubleTheScale) {
    auto view = MakeView();
    view->ZoomIn();
    EXPECT_NEAR(5.0, view->GetScale(), 1e-9);
    view->ZoomOut();
    view->ZoomOut();
    EXPECT_NEAR(20.0, view->GetScale(), 1e-9);
    // Only part of the world shows: the centre stays.
    const GeoPoint off{10500000, 47000000};
    view->SetCenter(off);
    view->ZoomOut();
    EXPECT_EQ(off.x, view->GetCenter().x);
    EXPECT_EQ(off.y, view->GetCenter().y);
}

TEST(MapViewStateTest, ZoomOutRecentresOnceTheWholeWorldFits) {
    auto view = MakeView();
    view->SetCenter(GeoPoint{10100000, 46100000});
    // 4,000,000 micro-degrees of latitude are about 444 km: at 4 km per pixel the world
    // is 111 pixels high and fits the 240 pixel viewport with room to spare.
    view->SetScale(2000.0);
    ViewEventRecorder events(*view);
    view->ZoomOut();
    EXPECT_EQ(11000000, view->GetCenter().x);
    EXPECT_EQ(48000000, view->GetCenter().y);
    ASSERT_EQ(1u, events.scrolls.size());
    // The whole world is visible: a full page, clamped to fit a signed 16-bit field.
    EXPECT_EQ(32767u, events.scrolls[0].first >> 16);
    EXPECT_EQ(32767u, events.scrolls[0].second >> 16);
    EXPECT_EQ(0u, events.scrolls[0].first & 0xFFFF);
    EXPECT_EQ(0u, events.scrolls[0].second & 0xFFFF);
}

TEST(MapViewStateTest, ZoomToRectFitsTheRectangleTightly) {
    const GeoRect rects[] = {
        {10900000, 47900000, 11100000, 48100000},
        {11200000, 46500000, 11210000, 46501000}, // far smaller: the scale shrinks
        {10000000, 46000000, 12000000, 50000000}, // the whole world: it grows
        {11100000, 48100000, 10900000, 47950000}, // corners in any order
    };
    for (const GeoRect& r : rects) {
        auto view = MakeView();
        view->ZoomToRect(r);
        EXPECT_EQ(r.x0 + (r.x1 - r.x0) / 2, view->GetCenter().x);
        EXPECT_EQ(r.y0 + (r.y1 - r.y0) / 2, view->GetCenter().y);
        // The last trial stays in force, fitting or not, so the scale lies close to the
        // tightest fit on either side of it.
        const double scale = view->GetScale();
        view->Projection()->SetScale(scale * 1.05);
        EXPECT_NE(Corners::Outside, Classify(*view, r)) << r.x0;
        view->Projection()->SetScale(scale * 0.95);
        EXPECT_EQ(Corners::Outside, Classify(*view, r)) << r.x0;
    }
}

// At 20 m/px the corners of this rectangle lie half-way to the border; the first trial
// at 10 m/px puts two of them exactly on it, which ends the narrowing.
TEST(MapViewStateTest, ZoomToRectStopsWhenACornerLandsOnTheBorder) {
    auto view = MakeView(GeoRect{-1000000, -1000000, 1000000, 1000000}, GeoPoint{0, 0});
    view->SetViewportSize(100, 100);
    view->SetScale(20.0);
    const GeoRect r{-1, -4499, 1, 4499};
    view->ZoomToRect(r);
    EXPECT_NEAR(10.0, view->GetScale(), 1e-9);
    EXPECT_EQ(Corners::Edge, Classify(*view, r));
}

TEST(MapViewStateTest, ZoomToRectNarrowsAtMostFiftyTimes) {
    auto view = MakeView();
    CountingProjection* p = InstallCounting(*view);
    p->threshold = 7.3; // never exactly on the border
    view->ZoomToRect(GeoRect{10900000, 47900000, 11100000, 48100000});
    EXPECT_EQ(MapViewState::kMaxNarrowSteps, p->scaleCalls);
    // The last trial stays in force although it does not fit (below the threshold).
    EXPECT_LT(view->GetScale(), 7.3);
    EXPECT_GT(view->GetScale(), 7.3 / 2);
}

// A rectangle that never fits no longer grows the scale for ever.
TEST(MapViewStateTest, ZoomToRectGrowthIsCapped) {
    auto view = MakeView();
    CountingProjection* p = InstallCounting(*view);
    p->alwaysOutside = true;
    view->ZoomToRect(GeoRect{10900000, 47900000, 11100000, 48100000});
    EXPECT_EQ(MapViewState::kMaxGrowSteps + MapViewState::kMaxNarrowSteps, p->scaleCalls);
}

TEST(MapViewStateTest, VisibleAreaSpansTheViewportBelowTheHorizon) {
    auto view = MakeView();
    const GeoRect area = view->GetVisibleArea();
    // Flat: from pixel row 1 and column 0 to row and column size - 1.
    EXPECT_EQ(view->PixelToGeo(PixelPoint{0, 1}).x, area.x0);
    EXPECT_EQ(view->PixelToGeo(PixelPoint{319, 1}).x, area.x1);
    EXPECT_EQ(view->PixelToGeo(PixelPoint{0, 1}).y, area.y1);
    EXPECT_EQ(view->PixelToGeo(PixelPoint{0, 239}).y, area.y0);
    // About 3.2 km by 2.4 km at 48 degrees north.
    EXPECT_NEAR(43029, area.x1 - area.x0, 200);
    EXPECT_NEAR(21594 - 180, area.y1 - area.y0, 100);

    // Larger than the world: clipped to it.
    view->SetScale(5000.0);
    EXPECT_TRUE(view->GetVisibleArea() == kWorld);

    // Tilted at 60 degrees: from one row below the horizon (row 16).
    auto tilted = MakeView();
    PerspectiveSettings s;
    s.enabled = 1;
    s.tilt = 60;
    tilted->SetPerspectiveSettings(s);
    ASSERT_EQ(16, tilted->Projection()->GetHorizonRow());
    const GeoRect t = tilted->GetVisibleArea();
    const GeoPoint topLeft = tilted->PixelToGeo(PixelPoint{0, 17});
    const GeoPoint topRight = tilted->PixelToGeo(PixelPoint{319, 17});
    EXPECT_EQ(std::max(topLeft.y, topRight.y), t.y1);
    EXPECT_EQ(topLeft.x, t.x0);
    EXPECT_EQ(topRight.x, t.x1);
}

TEST(MapViewStateTest, ScrollInfoWordsWithinTheWorld) {
    struct Case {
        GeoRect visible;
        GeoRect world;
        std::uint32_t horizontalPosition, horizontalPage, verticalPosition, verticalPage;
    };
    const Case cases[] = {
        {{250, 500, 750, 1000}, {0, 0, 1000, 1000}, 8192, 16384, 0, 16384},
        {{0, 0, 100, 250}, {0, 0, 1000, 1000}, 0, 3276, 24576, 8192},
        // The whole world: a page of 32768 would turn negative in 16 bits.
        {{0, 0, 1000, 1000}, {0, 0, 1000, 1000}, 0, 32767, 0, 32767},
        // A world without width or height counts as wholly visible.
        {{5, 0, 5, 1000}, {5, 0, 5, 1000}, 0, 32767, 0, 32767},
        {{0, 7, 1000, 7}, {0, 7, 1000, 7}, 0, 32767, 0, 32767},
        // A view beside the world (empty after clipping): in range all the same.
        {{1200, 0, 1000, 1000}, {0, 0, 1000, 1000}, 32767, 0, 0, 32767},
    };
    for (const Case& c : cases) {
        const ScrollInfoWords w = MapViewState::ComputeScrollInfo(c.visible, c.world);
        EXPECT_EQ(c.horizontalPosition, w.first & 0xFFFF) << c.visible.x0;
        EXPECT_EQ(c.horizontalPage, w.first >> 16) << c.visible.x0;
        EXPECT_EQ(c.verticalPosition, w.second & 0xFFFF) << c.visible.x0;
        EXPECT_EQ(c.verticalPage, w.second >> 16) << c.visible.x0;
    }
}

TEST(MapViewStateTest, ScrollMovesByAPercentOfTheVisibleSpan) {
    // 240 pixels of 10 m are 21594 micro-degrees of latitude; 320 pixels at 48 degrees
    // north are 43029 micro-degrees of longitude.
    struct Case {
        bool alongX;
        std::int32_t amount;
        std::int32_t direction;
        std::int32_t dx;
        std::int32_t dy;
    };
    const Case cases[] = {
        {false, 10, 1, 0, 2159}, {false, 10, -1, 0, -2159}, {false, 90, 1, 0, 19434},
        {true, 10, 1, 4303, 0},  {true, 10, -1, -4303, 0},  {false, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto view = MakeView();
        if (c.alongX) {
            view->ScrollX(c.amount, c.direction);
        } else {
            view->ScrollY(c.amount, c.direction);
        }
        EXPECT_NEAR(kMiddle.x + c.dx, view->GetCenter().x, 3) << c.amount << " " << c.alongX;
        EXPECT_NEAR(kMiddle.y + c.dy, view->GetCenter().y, 3) << c.amount << " " << c.alongX;
    }
}

TEST(MapViewStateTest, ScrollStopsAtTheWorldEdge) {
    struct Case {
        GeoPoint center;
        bool alongX;
        std::int32_t direction;
    };
    const Case cases[] = {
        {{11000000, 50000000 - 5000}, false, 1}, // the top already reaches the north edge
        {{11000000, 46000000 + 5000}, false, -1},
        {{12000000 - 10000, 48000000}, true, 1},
        {{10000000 + 10000, 48000000}, true, -1},
    };
    for (const Case& c : cases) {
        auto view = MakeView(kWorld, c.center);
        if (c.alongX) {
            view->ScrollX(10, c.direction);
        } else {
            view->ScrollY(10, c.direction);
        }
        EXPECT_EQ(c.center.x, view->GetCenter().x);
        EXPECT_EQ(c.center.y, view->GetCenter().y);
        // The other way is open.
        if (c.alongX) {
            view->ScrollX(10, -c.direction);
            EXPECT_NE(c.center.x, view->GetCenter().x);
        } else {
            view->ScrollY(10, -c.direction);
            EXPECT_NE(c.center.y, view->GetCenter().y);
        }
    }
}

TEST(MapViewStateTest, ScrollAlongHeadingFollowsTheScreenAxes) {
    // Heading 0: a plain ScrollX (the latitude part gets amount 0).
    auto plain = MakeView();
    auto reference = MakeView();
    plain->ScrollAlongHeadingX(10, 1);
    reference->ScrollX(10, 1);
    EXPECT_EQ(reference->GetCenter().x, plain->GetCenter().x);
    EXPECT_EQ(kMiddle.y, plain->GetCenter().y);

    // Heading 90 (east is down): "up" the screen is west.
    auto turned = MakeView();
    turned->SetHeading(90.0);
    turned->ScrollAlongHeadingY(10, 1);
    EXPECT_LT(turned->GetCenter().x, kMiddle.x);
    EXPECT_EQ(kMiddle.y, turned->GetCenter().y);
    // ... and "right" is south.
    auto right = MakeView();
    right->SetHeading(90.0);
    right->ScrollAlongHeadingX(10, 1);
    EXPECT_EQ(kMiddle.x, right->GetCenter().x);
    EXPECT_GT(right->GetCenter().y, kMiddle.y);
}

TEST(MapViewStateTest, PerspectiveSwitchesBetweenFlatAndTilted) {
    auto view = MakeView();
    view->SetHeading(20.0);
    PerspectiveSettings on;
    on.enabled = 1;
    on.tilt = 30;
    view->SetPerspectiveSettings(on);
    auto* tilted = dynamic_cast<PerspectiveProjection*>(view->Projection());
    ASSERT_NE(nullptr, tilted);
    EXPECT_EQ(30, tilted->GetTilt());
    EXPECT_NEAR(10.0, view->GetScale(), 1e-9);
    EXPECT_EQ(kMiddle.x, view->GetCenter().x);
    EXPECT_EQ(20.0, view->GetHeading()); // the clone keeps the heading
    EXPECT_TRUE(tilted->GetViewport() == (ViewportSize{320, 240}));

    // On before and after: the same projection takes the new settings.
    PerspectiveSettings steeper = on;
    steeper.tilt = 60;
    steeper.viewerDistance = 300;
    view->SetPerspectiveSettings(steeper);
    EXPECT_EQ(tilted, view->Projection());
    EXPECT_EQ(60, tilted->GetTilt());
    EXPECT_EQ(300.0, tilted->GetViewerDistance());

    // Off: flat again, scale and centre kept, the heading back at 0.
    PerspectiveSettings off = steeper;
    off.enabled = 0;
    view->SetPerspectiveSettings(off);
    EXPECT_NE(nullptr, dynamic_cast<LinearProjection*>(view->Projection()));
    EXPECT_EQ(0, view->Projection()->GetTilt());
    EXPECT_NEAR(10.0, view->GetScale(), 1e-9);
    EXPECT_EQ(kMiddle.y, view->GetCenter().y);
    EXPECT_EQ(0.0, view->GetHeading());

    // While off, other settings are not even stored.
    PerspectiveSettings stillOff = off;
    stillOff.tilt = 45;
    view->SetPerspectiveSettings(stillOff);
    EXPECT_EQ(60, view->GetPerspectiveSettings().tilt);
}

TEST(MapViewStateTest, TiltStepsReachThePerspectiveSettings) {
    auto view = MakeView();
    EXPECT_FALSE(view->TiltUp()); // flat: no tilt
    PerspectiveSettings on;
    on.enabled = 1;
    on.tilt = 30;
    view->SetPerspectiveSettings(on);
    EXPECT_TRUE(view->TiltUp());
    EXPECT_EQ(35, view->GetPerspectiveSettings().tilt);
    EXPECT_TRUE(view->TiltDown());
    EXPECT_TRUE(view->TiltDown());
    EXPECT_EQ(25, view->GetPerspectiveSettings().tilt);
    EXPECT_EQ(25, view->Projection()->GetTilt());
}

TEST(MapViewStateTest, ProjectionTypeZeroReplacesAnotherProjection) {
    auto view = MakeView();
    CountingProjection* other = InstallCounting(*view);
    other->type = 7;
    EXPECT_EQ(7, view->GetProjectionType());
    view->SetProjectionType(0);
    EXPECT_EQ(0, view->GetProjectionType());
    EXPECT_NE(nullptr, dynamic_cast<LinearProjection*>(view->Projection()));
    EXPECT_NEAR(10.0, view->GetScale(), 1e-9);

    // With the perspective on, the new projection is tilted with the settings.
    PerspectiveSettings on;
    on.enabled = 1;
    on.tilt = 45;
    view->SetPerspectiveSettings(on);
    CountingProjection* again = InstallCounting(*view);
    again->type = 7;
    view->SetProjectionType(0);
    auto* tilted = dynamic_cast<PerspectiveProjection*>(view->Projection());
    ASSERT_NE(nullptr, tilted);
    EXPECT_EQ(45, tilted->GetTilt());
    EXPECT_EQ(kMiddle.x, view->GetCenter().x);
}
