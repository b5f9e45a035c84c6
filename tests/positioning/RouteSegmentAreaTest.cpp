// The route segment area filled from a route, and the matcher preferring the route that
// the GPS module hands it.
#include "positioning/RouteSegmentArea.h"

#include "positioning/GpsModule.h"
#include "positioning/MetricFrame.h"
#include "tests/positioning/MatcherTestSupport.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <map>

using matchertest::At;

namespace {

// A route over given elements, each with its shape; shapes of unknown links fail.
class ListedRoute : public Route {
public:
    // An empty shape makes the shape lookup fail; a single point is returned as a shape but holds
    // no pair of points to form a segment.
    struct Element {
        std::uint32_t linkId;
        std::uint32_t attributes;
        std::vector<GeoPointF> shape;
    };
    explicit ListedRoute(std::vector<Element> elements) : elements_(std::move(elements)) {
        // Builds one record per element in the same order, so both vectors share indices. An
        // element without a shape keeps the default start point.
        for (const Element& e : elements_) {
            RouteElement r;
            r.linkId = e.linkId;
            r.attributes = e.attributes;
            if (!e.shape.empty()) {
                r.startPoint = e.shape.front();
            }
            records_.push_back(r);
        }
    }
    // The index moves even when this returns false, so repeated calls at the end run further past
    // it.
    bool Next() override { return ++index_ < records_.size(); }
    // Never null: past the end it gives the empty record. The pointer refers into this route and
    // must not outlive it.
    const RouteElement* GetCurrent() override {
        return index_ < records_.size() ? &records_[index_] : &empty_;
    }
    bool IsValid() override { return index_ < records_.size(); }
    void GetJunctionLinks(std::list<JunctionLink>& allowed,
                          std::list<JunctionLink>& forbidden) override {
        allowed.clear();
        forbidden.clear();
    }
    // Exact float comparison works because each record's start point is copied from its shape's
    // first point. The start also tells apart two entries with the same link; of identical ones
    // the first wins. On failure the output is empty.
    bool GetShapeOf(const TaggedGeoPointF& point, std::vector<GeoPointF>& out) override {
        out.clear();
        for (const Element& e : elements_) {
            if (e.linkId == point.tag && !e.shape.empty() && e.shape.front().x == point.x &&
                e.shape.front().y == point.y) {
                out = e.shape;
                return !out.empty();
            }
        }
        return false;
    }
    // Starts again at the first element, whereas Clone also copies the current position.
    RoutePtr NewFromStart() const override { return RoutePtr(new ListedRoute(elements_)); }
    RoutePtr Clone() const override { return RoutePtr(new ListedRoute(*this)); }
    // At the first element it returns false without moving. One step past the end it returns to
    // the last element.
    bool Previous() override { return index_ > 0 && --index_ < records_.size(); }

private:
    std::vector<Element> elements_;
    std::vector<RouteElement> records_;
    RouteElement empty_;
    size_t index_ = 0;
};

} // namespace

TEST(RouteSegmentAreaTest, EveryPairOfShapePointsOfEveryElementBecomesASegment) {
    const MetricFrame frame = matchertest::FrameAround();
    RouteSegmentArea area(frame);
    EXPECT_FALSE(area.HasRoute());
    // The one-way value starts at bit 9: 1u << 9 (512) must come out as oneWay 1, and 3u << 9
    // (1536) as 3.
    const std::uint32_t oneWayForward = 1u << 9;
    const std::uint32_t oneWayBackward = 3u << 9;
    RoutePtr route(new ListedRoute({
        {10, oneWayForward, {At(0, 0), At(50, 0), At(100, 0)}},
        {12, 0, {At(100, 0)}}, // one point: no segment
        {14, oneWayBackward, {At(100, 0), At(100, 60)}},
        {16, 0, {}}, // no shape
    }));
    // Loading advances this route's own cursor, which the repeated load below relies on.
    area.LoadRoute(route);
    // Three points give two segments, one point none, two points one, and no shape none: 2 + 0 + 1
    // + 0 = 3.
    ASSERT_EQ(area.Segments().size(), 3u);
    EXPECT_EQ(area.Segments()[0], SegmentRef(10, At(0, 0), At(50, 0), 1));
    EXPECT_EQ(area.Segments()[0].oneWay, 1);
    EXPECT_EQ(area.Segments()[1], SegmentRef(10, At(50, 0), At(100, 0), 1));
    EXPECT_EQ(area.Segments()[2], SegmentRef(14, At(100, 0), At(100, 60), 3));
    EXPECT_EQ(area.Segments()[2].oneWay, 3);
    EXPECT_TRUE(area.HasRoute());
    // The destination is the last segment made, from link 14, although the shapeless link 16 ends
    // the route.
    EXPECT_EQ(area.Destination(), area.Segments()[2]);

    // Clearing keeps the destination; a null route drops both.
    area.Clear();
    EXPECT_TRUE(area.HasRoute());
    area.LoadRoute(route); // walked to its end already: nothing left
    EXPECT_TRUE(area.Segments().empty());
    EXPECT_FALSE(area.HasRoute());
    // A fresh cursor at the first element yields all three segments again.
    area.LoadRoute(route->NewFromStart());
    EXPECT_EQ(area.Segments().size(), 3u);
    area.LoadRoute(RoutePtr());
    EXPECT_TRUE(area.Segments().empty());
    EXPECT_FALSE(area.HasRoute());
}

TEST(RouteSegmentAreaTest, TheMatcherPrefersTheRoadOfTheRoute) {
    // Two parallel roads 33 m apart; the fix lies 15 m from the upper, 18 m from the lower.
    const char* const drawing = "a---b\n"
                                "     \n"
                                "     \n"
                                "c---d\n";
    TextNetworkOptions o;
    o.step = 0.0001f; // rows about 11 m apart
    o.originLon = matchertest::kBase.x;
    o.originLat = matchertest::kBase.y;
    const TextNetwork net = ParseTextNetwork(drawing, o);
    TextRoadObjects roads(net);
    const GeoPointF c = roads.At(net, 'c'), d = roads.At(net, 'd');
    const auto upper = static_cast<std::int32_t>(net.RoadBetween('a', 'b').linkId);
    const auto lower = static_cast<std::int32_t>(net.RoadBetween('c', 'd').linkId);
    GPSFix fix;
    // Halfway along the lower road, so the fix lies beside both roads and not near an end.
    const GeoPointF middle = At(0, 18, GeoPointF{(c.x + d.x) / 2, c.y});
    fix.longitude = middle.x;
    fix.latitude = middle.y;
    fix.positionValid = GPSFix::kSatellitePosition;
    fix.speed = 40;
    // East, the direction from c to d and from a to b, so the course favours neither road.
    fix.course = 90;
    fix.hdop = 1.0f;

    struct Case {
        const char* name;
        bool withRoute;
        std::int32_t expected;
    } cases[] = {{"without a route the nearer road", false, upper},
                 {"the route's road", true, lower}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new module for each case keeps the route and earlier matches of one case out of the
        // next.
        GpsModule module(&roads, nullptr);
        if (k.withRoute) {
            // The route must be set before the fix is processed to affect its match. It holds only
            // the lower road, with attributes 0, so no one-way value is set.
            module.SetRoute(
                RoutePtr(new ListedRoute({{static_cast<std::uint32_t>(lower), 0, {c, d}}})));
        }
        module.ProcessFixes({fix});
        GPSPosition p;
        module.GetPosition(p);
        EXPECT_EQ(p.elementId, k.expected);
    }
}
