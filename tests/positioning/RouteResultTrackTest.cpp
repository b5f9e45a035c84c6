// The track of a calculated route result: the route's own cursor gives the elements, their
// lengths and shapes cut at the route's start and target, and the writer turns them into a
// replay file.
#include "positioning/RouteResultTrack.h"

#include "positioning/GpsTrackWriter.h"
#include "routing/CalculatedRoute.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeRouteMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Points northwards along 11 E, a ten-thousandth of a degree (about 11 m) apart.
GeoPointF North(int steps) {
    return GeoPointF{11.0f, 48.0f + 0.0001f * static_cast<float>(steps)};
}

RouteElement Element(std::uint32_t link, const GeoPointF& start, std::int32_t length) {
    RouteElement e;
    e.linkId = link;
    e.startPoint = start;
    e.length = length;
    return e;
}

// A route over links 10 and 20; it starts inside link 10 and ends inside link 20.
RouteResult TwoLinkResult(FakeRouteMap*& map) {
    RouteElementsPtr block(new RouteElements());
    block->elements = {Element(10, North(1), 22), Element(20, North(3), 33)};
    block->target = North(6);
    RouteMapAccessPtr access(map = new FakeRouteMap());
    map->AddObject(10, 0, {North(0), North(3)});
    map->AddObject(20, 0, {North(3), North(8)});
    RoutePtr route(new CalculatedRoute(block, RoutingGraphPtr(), access, 1, false));
    return RouteResult(RouteResult::kCalculated, route, 55, 5, RoutePointPtr(), RoutePointPtr());
}

} // namespace

TEST(RouteResultTrackTest, ElementsComeWithTheirLengthsAndTheRoutesCutShapes) {
    FakeRouteMap* map = nullptr;
    RouteResultTrack track(TwoLinkResult(map));
    std::vector<TrackElement> elements;
    ASSERT_TRUE(track.Elements(elements));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].length, 22);
    EXPECT_EQ(elements[1].length, 33);
    ASSERT_GE(elements[0].shape.size(), 2u);
    EXPECT_FLOAT_EQ(elements[0].shape.front().y, North(1).y); // cut at the start
    EXPECT_FLOAT_EQ(elements[0].shape.back().y, North(3).y);
    ASSERT_GE(elements[1].shape.size(), 2u);
    EXPECT_FLOAT_EQ(elements[1].shape.front().y, North(3).y);
    EXPECT_FLOAT_EQ(elements[1].shape.back().y, North(6).y); // cut at the target

    // Each call walks the route from its start again.
    std::vector<TrackElement> again;
    ASSERT_TRUE(track.Elements(again));
    EXPECT_EQ(again.size(), 2u);
}

TEST(RouteResultTrackTest, AResultWithoutRouteHasNoTrackAndTheWriterGivesUp) {
    TempDeviceRoot root;
    auto track = std::make_shared<RouteResultTrack>(RouteResult(RouteResult::kNoRoute));
    std::vector<TrackElement> elements{TrackElement{}};
    EXPECT_FALSE(track->Elements(elements));
    EXPECT_TRUE(elements.empty());
    GpsTrackWriter writer(L"\\SimTemp.gps", {track});
    EXPECT_EQ(writer.Write(), 1);
}

TEST(RouteResultTrackTest, TheWriterReplaysTheRouteFromStartToTarget) {
    TempDeviceRoot root;
    FakeRouteMap* map = nullptr;
    GpsTrackWriter writer(L"\\SimTemp.gps",
                          {std::make_shared<RouteResultTrack>(TwoLinkResult(map))});
    ASSERT_EQ(writer.Write(), 0);
    const std::string text = root.ReadHostFile(L"\\SimTemp.gps");
    // The start lies 11 m north of 48 N (0.006 minutes); the first fix is one 11 m step on
    // (0.012), the last the target, 66 m north (0.036): six fixes, one a second.
    EXPECT_EQ(text.rfind("$GPGGA,000001,4800.012", 0), 0u) << text;
    const std::size_t last = text.rfind("$GPGGA,");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(text.compare(last, 22, "$GPGGA,000006,4800.036"), 0) << text.substr(last);
    EXPECT_GT(map->shapeLookups, 0);
}
