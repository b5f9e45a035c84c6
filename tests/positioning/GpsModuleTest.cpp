// The GPS module around the map matcher: its version, weight checks, the matched data it
// copies out, the route it keeps, and positions read while the fix worker writes them.
#include "positioning/GpsModule.h"

#include "tests/positioning/MatcherTestSupport.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using matchertest::At;

namespace {

GPSFix Fix(GeoPointF p, std::int16_t speed, std::int16_t course) {
    GPSFix fix;
    fix.longitude = p.x;
    fix.latitude = p.y;
    fix.positionValid = GPSFix::kSatellitePosition;
    fix.speed = speed;
    fix.course = course;
    fix.hdop = 1.0f;
    return fix;
}

// Three parallel east-west roads 20 m apart: a fix between them has three candidates.
const char* const kParallel = "a---b\n"
                              "     \n"
                              "c---d\n"
                              "     \n"
                              "e---f\n";

TextNetworkOptions Options() {
    TextNetworkOptions o;
    o.step = 0.0001f; // rows about 11 m apart
    o.originLon = matchertest::kBase.x;
    o.originLat = matchertest::kBase.y;
    return o;
}

class CountedRoute : public Route {
public:
    explicit CountedRoute(std::atomic<int>& alive) : alive_(alive) { ++alive_; }
    ~CountedRoute() override { --alive_; }
    // A route without elements.
    bool Next() override { return false; }
    const RouteElement* GetCurrent() override { return &empty_; }
    bool IsValid() override { return false; }
    void GetJunctionLinks(std::list<JunctionLink>& allowed,
                          std::list<JunctionLink>& forbidden) override {
        allowed.clear();
        forbidden.clear();
    }
    bool GetShapeOf(const TaggedGeoPointF&, std::vector<GeoPointF>& out) override {
        out.clear();
        return false;
    }
    RoutePtr NewFromStart() const override { return RoutePtr(); }
    RoutePtr Clone() const override { return RoutePtr(); }
    bool Previous() override { return false; }

private:
    std::atomic<int>& alive_;
    RouteElement empty_;
};

} // namespace

RUVATO_THREADED_SUITE(GpsModuleTest);

TEST(GpsModuleTest, WithoutMapDataEveryOperationDoesNothing) {
    GpsModulePtr module = CreateGpsModule(nullptr);
    ASSERT_TRUE(module);
    EXPECT_FALSE(module->HasMatcher());
    EXPECT_EQ(std::wstring(module->GetVersion()), L"5.2.3");
    EXPECT_EQ(module->GetLastModuleError(), nullptr);
    EXPECT_EQ(module->ProcessFixes({Fix(At(0, 0), 50, 90)}), 0);
    MatchedData data;
    EXPECT_EQ(module->GetMatchedData(data), 0);
    EXPECT_FALSE(module->SetWeights(0, MatchWeights(0.35f, 0.35f, 0.3f)));
    GPSPosition position;
    position.elementId = 7;
    module->GetPosition(position);
    EXPECT_EQ(position.elementId, -1); // the constructed position
    EXPECT_EQ(position.fix.positionValid, GPSFix::kNoPosition);
}

TEST(GpsModuleTest, WeightSetsMustSumToOneWithinTwoHundredths) {
    const TextNetwork net = ParseTextNetwork(kParallel, Options());
    TextRoadObjects roads(net);
    GpsModulePtr module = CreateGpsModule(&roads);
    struct Case {
        float heading, distance, bonus;
        bool accepted;
    } cases[] = {{0.35f, 0.35f, 0.3f, true}, {0.5f, 0.5f, 0.3f, false}, {0.2f, 0.5f, 0.3f, true},
                 {0.3f, 0.3f, 0.3f, false},  {0.4f, 0.31f, 0.3f, true}, {0.0f, 0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.distance << " " << c.bonus);
        EXPECT_EQ(module->SetWeights(1, MatchWeights(c.heading, c.distance, c.bonus)), c.accepted);
    }
}

TEST(GpsModuleTest, MatchedDataCarriesEveryAcceptedCandidateBestFirst) {
    const TextNetwork net = ParseTextNetwork(kParallel, Options());
    TextRoadObjects roads(net);
    GpsModulePtr module = CreateGpsModule(&roads);
    const GeoPointF c = roads.At(net, 'c');
    const GeoPointF d = roads.At(net, 'd');
    // Two metres north of the middle road, driving east.
    const GeoPointF fix = At(0, 2, GeoPointF{(c.x + d.x) / 2, c.y});
    EXPECT_EQ(module->ProcessFixes({Fix(fix, 50, 90)}), 1);
    MatchedData data;
    ASSERT_EQ(module->GetMatchedData(data), 1);
    ASSERT_EQ(data.candidates.size(), 3u);
    EXPECT_EQ(data.candidates[0].segmentId,
              static_cast<std::int32_t>(net.RoadBetween('c', 'd').linkId));
    for (size_t i = 1; i < data.candidates.size(); ++i) {
        EXPECT_GE(data.candidates[i - 1].score, data.candidates[i].score);
    }
    EXPECT_EQ(data.position.elementId, data.candidates[0].segmentId);
    EXPECT_EQ(data.position.fix.longitude, fix.x);
}

TEST(GpsModuleTest, AMapDataChangeStartsTheMatcherAfresh) {
    // Paths end two junctions ahead (c and e); a dead end ends its branch without one.
    const char* const kCross = "a-b-c-d-e-h\n"
                               "    |   |  \n"
                               "    f   g  \n";
    const TextNetwork net = ParseTextNetwork(kCross, Options());
    RouteGraphFixture graph(net.network);
    ASSERT_TRUE(graph.loaded);
    TextRoadObjects roads(net);
    GpsModulePtr module = CreateGpsModuleEx(&roads, &graph.graph);
    const GeoPointF a = roads.At(net, 'a');
    for (int metres = 1; metres <= 9; metres += 4) {
        module->ProcessFixes({Fix(At(metres, 0, a), 36, 90)});
    }
    MatchedData before;
    module->GetMatchedData(before);
    ASSERT_FALSE(before.paths.empty());

    roads.mapDataChangedEvent.emit();
    MatchedData after;
    module->GetMatchedData(after);
    EXPECT_TRUE(after.paths.empty());

    // Destroyed modules are no longer called.
    module = GpsModulePtr();
    roads.mapDataChangedEvent.emit();
}

TEST(GpsModuleTest, TheRouteIsKeptUntilTheNextReplacesItAndThenReleased) {
    std::atomic<int> alive = 0;
    const TextNetwork net = ParseTextNetwork(kParallel, Options());
    TextRoadObjects roads(net);
    {
        GpsModulePtr module = CreateGpsModule(&roads);
        {
            RoutePtr route(new CountedRoute(alive));
            module->SetRoute(route);
        }
        EXPECT_EQ(alive, 1);
        {
            RoutePtr second(new CountedRoute(alive));
            module->SetRoute(second);
        }
        EXPECT_EQ(alive, 1); // the first one is gone
        module->SetRoute(RoutePtr());
        EXPECT_EQ(alive, 0);
        module->SetRoute(RoutePtr(new CountedRoute(alive)));
    }
    EXPECT_EQ(alive, 0); // released with the module
}

TEST(GpsModuleTest, APositionReadWhileFixesAreProcessedIsNeverTorn) {
    const TextNetwork net = ParseTextNetwork(kParallel, Options());
    TextRoadObjects roads(net);
    GpsModulePtr module = CreateGpsModule(&roads);
    const GeoPointF a = roads.At(net, 'a');
    const GeoPointF b = roads.At(net, 'b');
    const GPSFix first = Fix(a, 11, 90);
    const GPSFix second = Fix(b, 22, 270);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            module->ProcessFixes({i % 2 == 0 ? first : second});
        }
        done = true;
    });
    int torn = 0;
    int reads = 0;
    while (!done) {
        GPSPosition p;
        module->GetPosition(p);
        ++reads;
        const bool isFirst = p.fix.longitude == first.longitude && p.fix.speed == 11;
        const bool isSecond = p.fix.longitude == second.longitude && p.fix.speed == 22;
        const bool constructed = p.fix.positionValid == GPSFix::kNoPosition;
        torn += isFirst || isSecond || constructed ? 0 : 1;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads;
}
