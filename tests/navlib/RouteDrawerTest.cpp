#include "navlib/RouteDrawer.h"

#include "navlib/RouteShapeCursor.h"
#include "tests/support/navlib/ElementRoute.h"
#include "tests/support/navlib/FakeOverlayWindow.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

// Elements 10, 11, ... starting at the points; each one's own shape runs to the next point
// (the last one's to the extra end point).
RouteResult Result(const std::vector<GeoPointF>& points, GeoPointF end) {
    std::vector<RouteElement> elements;
    for (std::size_t i = 0; i < points.size(); ++i) {
        RouteElement e;
        e.linkId = static_cast<std::uint32_t>(10 + i);
        e.startPoint = points[i];
        e.shape = {points[i], i + 1 < points.size() ? points[i + 1] : end};
        elements.push_back(e);
    }
    ElementRoute source(elements);
    return RouteResult(RouteResult::kCalculated, RoutePtr(new RouteShapeCursor(source)), 100, 10,
                       RoutePointPtr(), RoutePointPtr());
}

// Out along y = 0, up to y = 3 beyond the view's top, and back down.
const std::vector<GeoPointF> kOutAndBack = {{0, 0}, {1, 0}, {2, 3}, {3, 3}, {4, 0}, {5, 0}};
const GeoPointF kEnd{6, 0};

std::vector<std::size_t> Sizes(const RouteDrawer::Polylines& lines) {
    std::vector<std::size_t> sizes;
    for (const auto& line : lines)
        sizes.push_back(line.size());
    return sizes;
}

TEST(RouteDrawerTest, SegmentsAndPolylinesOfTheView) {
    struct Case {
        const char* name;
        std::vector<RouteResult> results;
        bool set;
        bool hasRoute;
        std::int32_t matched;
        bool fromMatched;
        std::vector<std::size_t> polylines;
    };
    const Case cases[] = {
        {"an empty list", {}, false, false, -1, false, {}},
        {"a result without geometry after a good one",
         {Result(kOutAndBack, kEnd), RouteResult(RouteResult::kNoRoute)},
         false,
         true,
         -1,
         false,
         {4, 6}},
        // Segments 0 and 1, then (after the one above the view) 3 to 5.
        {"leaving and re-entering the view",
         {Result(kOutAndBack, kEnd)},
         true,
         true,
         -1,
         false,
         {4, 6}},
        {"from the matched element -1: from the first",
         {Result(kOutAndBack, kEnd)},
         true,
         true,
         -1,
         true,
         {4, 6}},
        // Element 13 is segment 3; drawing starts one before it, above the view.
        {"from a matched element", {Result(kOutAndBack, kEnd)}, true, true, 13, true, {6}},
        {"a matched element not on the route",
         {Result(kOutAndBack, kEnd)},
         true,
         true,
         99,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOverlayWindow window;
        RouteDrawer drawer;
        drawer.SetMapWindow(&window);
        EXPECT_EQ(drawer.SetRoute(c.results), c.set);
        EXPECT_EQ(drawer.HasRoute(), c.hasRoute);
        drawer.setMatchedElement(c.matched);
        RouteDrawer::Polylines lines;
        drawer.calculateRoute(lines, c.fromMatched);
        EXPECT_EQ(Sizes(lines), c.polylines);
    }
}

TEST(RouteDrawerTest, BoundsEndsAndAViewBesideTheRoute) {
    FakeOverlayWindow window;
    RouteDrawer drawer;
    EXPECT_FALSE(drawer.SetRoute({Result(kOutAndBack, kEnd)})); // no window yet
    drawer.SetMapWindow(&window);
    ASSERT_TRUE(drawer.SetRoute({Result(kOutAndBack, kEnd)}));
    const GeoRectF bounds = drawer.getBounds();
    EXPECT_EQ(bounds.x0, 0.0f);
    EXPECT_EQ(bounds.y0, 0.0f);
    EXPECT_EQ(bounds.x1, 6.0f);
    EXPECT_EQ(bounds.y1, 3.0f);
    EXPECT_EQ(drawer.getStartPoint().x, 0.0f);
    EXPECT_EQ(drawer.getEndPoint().x, 6.0f);
    // Touching the route's bounds is not overlapping them.
    window.view = GeoRectF{6.0f, -1.0f, 7.0f, 1.0f};
    RouteDrawer::Polylines lines{{GeoPointF{1, 1}}};
    drawer.calculateRoute(lines, false);
    EXPECT_TRUE(lines.empty());
    drawer.ClearRoute();
    EXPECT_FALSE(drawer.HasRoute());
    EXPECT_TRUE(drawer.getBounds().IsEmpty());
}

// The view clipped to a world whose southern edge is the road the route starts on (y = 0):
// the straight segments along it have bounds without height, on the view's edge.
TEST(RouteDrawerTest, StraightSegmentsOnTheViewsEdgeAreDrawn) {
    FakeOverlayWindow window;
    window.view = GeoRectF{-0.5f, 0.0f, 6.5f, 3.5f};
    RouteDrawer drawer;
    drawer.SetMapWindow(&window);
    ASSERT_TRUE(drawer.SetRoute({Result(kOutAndBack, kEnd)}));
    RouteDrawer::Polylines lines;
    drawer.calculateRoute(lines, false);
    ASSERT_EQ(Sizes(lines), std::vector<std::size_t>{12});
    EXPECT_EQ(lines[0].front().x, 0.0f);
    EXPECT_EQ(lines[0].back().x, 6.0f);
}

TEST(RouteDrawerTest, LargeSegmentsTakeTheMapShapeSmallOnesOnlyTheirEnds) {
    FakeOverlayWindow window;
    // Element 11's map object, stored from its far end.
    OverlayDrawObject object;
    object.points = {{2, 3}, {1.5f, 2}, {1.2f, 1}, {1, 0}};
    object.bounds = GeoRectF{1, 0, 2, 3};
    window.objects[11] = object;
    for (std::uint32_t id = 12; id <= 14; ++id) {
        const GeoPointF a = kOutAndBack[id - 10];
        const GeoPointF b = kOutAndBack[id - 9];
        window.objects[id] = OverlayDrawObject{GeoRectF{a.x, 0, b.x, 3}, {a, b}, 1, 0};
    }
    RouteDrawer drawer;
    drawer.SetMapWindow(&window);
    ASSERT_TRUE(drawer.SetRoute({Result(kOutAndBack, kEnd)}));
    EXPECT_EQ(window.fetches, 0);

    // A hundredth of a pixel per degree: ends only, nothing fetched.
    window.view = GeoRectF{-5000.0f, -5000.0f, 5000.0f, 5000.0f};
    RouteDrawer::Polylines lines;
    drawer.calculateRoute(lines, false);
    EXPECT_EQ(Sizes(lines), std::vector<std::size_t>{12});
    EXPECT_EQ(window.fetches, 0);

    // 14 pixels per degree: segment 11 takes its object's points in driving order, once.
    window.view = GeoRectF{-0.5f, -0.5f, 6.5f, 6.5f};
    drawer.calculateRoute(lines, false);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_GE(lines[0].size(), 6u);
    EXPECT_EQ(lines[0][2].x, 1.0f);
    EXPECT_EQ(lines[0][3].x, 1.2f);
    EXPECT_EQ(lines[0][5].x, 2.0f);
    EXPECT_EQ(window.fetches, 4);
    drawer.calculateRoute(lines, false);
    EXPECT_EQ(window.fetches, 4);
}

TEST(RouteDrawerTest, AnElementWithoutAPointTakesTheShapeOfTheOneBeforeAtOnce) {
    FakeOverlayWindow window;
    OverlayDrawObject object;
    object.points = {{1, 0}, {1.5f, 0.2f}, {2, 0.1f}};
    object.bounds = GeoRectF{1, 0, 2, 0.2f};
    window.objects[11] = object;
    RouteDrawer drawer;
    drawer.SetMapWindow(&window);
    std::vector<GeoPointF> points = {{0, 0}, {1, 0}, {FLT_MAX, 0}, {3, 0}};
    ASSERT_TRUE(drawer.SetRoute({Result(points, GeoPointF{4, 0})}));
    EXPECT_EQ(window.fetches, 1);
    // The route's bounds stay finite: the element without a point went in with the shape's
    // end instead.
    EXPECT_EQ(drawer.getBounds().x1, 4.0f);
    EXPECT_EQ(drawer.getBounds().y1, 0.2f);
}

} // namespace
