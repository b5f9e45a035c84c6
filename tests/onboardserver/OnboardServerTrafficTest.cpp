#include "onboardserver/CreateIOnboardServer.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/traffic/TrafficFixture.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Along the B7 of the traffic fixture: West Road from Westgate, Bridge Street, East Road.
const GeoPointF kWestgate{13.40f, 52.50f};
const GeoPointF kEastRoadEnd{13.48f, 52.51f};

RoutePointPtr Point(const GeoPointF& p) {
    RoutePointCandidate c;
    c.placedPoint = c.referencePoint = p;
    return RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {c}));
}

AlertCMessage Message(std::uint16_t event, std::uint16_t location) {
    AlertCMessage m;
    m.pi = TrafficFixture::kPi;
    m.event = event;
    m.location = location;
    return m;
}

// What the server fires about traffic, as "collision <id>", "removed <id>", "started",
// "finished"; bounded waits.
class TrafficRecorder {
public:
    explicit TrafficRecorder(Onboard::IOnboardServer& server) : server_(server) {
        server_.routeCollisionEvent.connect(this, &TrafficRecorder::OnCollision);
        server_.collisionRemovedEvent.connect(this, &TrafficRecorder::OnRemoved);
        server_.recalculationStartedEvent.connect(this, &TrafficRecorder::OnStarted);
        server_.recalculationFinishedEvent.connect(this, &TrafficRecorder::OnFinished);
        server_.newRouteEvent.connect(this, &TrafficRecorder::OnNewRoute);
    }
    ~TrafficRecorder() {
        server_.routeCollisionEvent.disconnect(this);
        server_.collisionRemovedEvent.disconnect(this);
        server_.recalculationStartedEvent.disconnect(this);
        server_.recalculationFinishedEvent.disconnect(this);
        server_.newRouteEvent.disconnect(this);
    }
    TrafficRecorder(const TrafficRecorder&) = delete;
    TrafficRecorder& operator=(const TrafficRecorder&) = delete;

    void OnNewRoute(const RouteResult* route) {
        std::vector<std::uint32_t> links;
        if (route != nullptr && route->route) {
            for (RoutePtr walk = route->route->NewFromStart(); walk->IsValid(); walk->Next()) {
                links.push_back(walk->GetCurrent()->linkId);
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        routes_.push_back(std::move(links));
    }
    // The links of the routes the server made active, in order.
    std::vector<std::vector<std::uint32_t>> Routes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return routes_;
    }
    void OnCollision(std::uint32_t id) { Note("collision " + std::to_string(id)); }
    void OnRemoved(std::uint32_t id) { Note("removed " + std::to_string(id)); }
    void OnStarted(Onboard::IOnboardServer::RecalculationStart) { Note("started"); }
    void OnFinished() { Note("finished"); }

    // The events so far once there are n of them; every event came on one thread other than
    // the caller's.
    std::vector<std::string> WaitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, 60s, [&] { return events_.size() >= n; });
        EXPECT_TRUE(threads_.size() <= 1 && threads_.count(GetCurrentThreadId()) == 0);
        return events_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void Note(std::string what) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(what));
        threads_.insert(GetCurrentThreadId());
        changed_.notify_all();
    }

    Onboard::IOnboardServer& server_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<std::vector<std::uint32_t>> routes_;
    std::set<DWORD> threads_;
};

class OnboardServerTrafficTest : public ::testing::Test {
protected:
    explicit OnboardServerTrafficTest(const char* description = kTrafficTownDescription)
        : fixture(description) {
        fixture.Write(root);
        // The town's roads as a routing network beside its map.
        FixtureTown town = fixture.map->Town();
        town.routingPageSize = 512;
        WriteTownRouteData(town, root, TrafficFixture::kMapFolder);
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(datasets, cache);
        server = CreateIOnboardServer(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets),
                                      datasets);
    }

    // The route from Westgate to the end of East Road, with the route checks on; its links.
    std::vector<std::uint32_t> Route() {
        std::vector<std::uint32_t> links;
        RouteTo(links);
        return links;
    }
    void RouteTo(std::vector<std::uint32_t>& links) {
        ASSERT_TRUE(server);
        const std::wstring map =
            std::wstring(TrafficFixture::kMapFolder) + L"\\" + fixture.map->LevelFileName();
        ASSERT_TRUE(server->OpenMap(map.c_str()));
        server->GetTMCMessageStore(store);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Open(TrafficFixture::kTmcFolder, L"en"));
        GPSPosition start;
        start.fix.longitude = kWestgate.x;
        start.fix.latitude = kWestgate.y;
        RouteResult route(RouteResult::kNoRoute);
        server->CalculateRouteFromPoints(route, start, Point(kEastRoadEnd), 0, nullptr, -1);
        ASSERT_EQ(route.code, RouteResult::kCalculated);
        for (RoutePtr walk = route.route->NewFromStart(); walk->IsValid(); walk->Next()) {
            links.push_back(walk->GetCurrent()->linkId);
        }
        EXPECT_EQ(server->SetTMCRouteMode(1), 1);
    }

    // The routing links of a road of the town.
    std::vector<std::uint32_t> LinksOf(const std::string& road) {
        RoutingEnginePtr engine;
        server->GetRoutingEngine(engine);
        RoutingGraphPtr graph;
        engine->GetRoutingGraph(graph);
        std::vector<std::uint32_t> links;
        graph->GetObjectLinks(links, fixture.IdOf(road));
        return links;
    }
    static bool Uses(const std::vector<std::uint32_t>& route,
                     const std::vector<std::uint32_t>& road) {
        return std::any_of(route.begin(), route.end(), [&road](std::uint32_t link) {
            return std::find(road.begin(), road.end(), link) != road.end();
        });
    }

    // The id the store gave the message of the event it holds at the location.
    std::uint32_t IdAt(std::uint16_t location, std::uint16_t event) {
        for (const auto& m : store->GetSnapshot()) {
            if (m->GetAlertC().location == location && m->GetAlertC().event == event) {
                return m->GetId();
            }
        }
        return 0;
    }

    TempDeviceRoot root;
    TrafficFixture fixture;
    MapDatasetPtr datasets;
    OnboardServerPtr server;
    TMCMessageStorePtr store;
};

RUVATO_THREADED_SUITE(OnboardServerTrafficTest);

TEST_F(OnboardServerTrafficTest, MessagesOnTheRouteAreCollisionsUntilTheyGo) {
    Route();
    TrafficRecorder recorder(*server);
    // Queuing traffic on Bridge Street (on the route), then in Market Square (off it), then
    // traffic normal again on Bridge Street.
    store->ReceiveMessage(Message(101, 5002));
    const std::uint32_t bridge = IdAt(5002, 101);
    ASSERT_NE(bridge, 0u);
    EXPECT_EQ(recorder.WaitFor(1), std::vector<std::string>{"collision " + std::to_string(bridge)});
    store->ReceiveMessage(Message(101, 6001));
    store->ReceiveMessage(Message(103, 5002));
    EXPECT_EQ(recorder.WaitFor(2), (std::vector<std::string>{"collision " + std::to_string(bridge),
                                                             "removed " + std::to_string(bridge)}));
}

TEST_F(OnboardServerTrafficTest, TheDriversAnswerRecalculatesOrIgnores) {
    Route();
    TrafficRecorder recorder(*server);
    store->ReceiveMessage(Message(101, 5002));
    const std::uint32_t id = IdAt(5002, 101);
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    EXPECT_EQ(server->QueryTMCRouteState(id + 100), 0); // no such collision
    EXPECT_EQ(server->QueryTMCRouteState(id), 1);
    EXPECT_EQ(recorder.WaitFor(3),
              (std::vector<std::string>{"collision " + std::to_string(id), "started", "finished"}));

    // Rejected: the message is not reported again while it lasts, and its end is no news.
    store->ReceiveMessage(Message(401, 5001)); // road closed on West Road
    const std::uint32_t closed = IdAt(5001, 401);
    ASSERT_EQ(recorder.WaitFor(4).back(), "collision " + std::to_string(closed));
    EXPECT_EQ(server->ForwardTMCRequest(closed), 1);
    EXPECT_EQ(server->ForwardTMCRequest(closed), 0);
    store->ReceiveMessage(Message(402, 5001)); // reopened
    // With the checks off, nothing more is reported; a marker shows the queue was handled.
    EXPECT_EQ(server->SetTMCRouteMode(0), 1);
    store->ReceiveMessage(Message(701, 5003)); // roadworks on East Road
    EXPECT_EQ(server->SetTMCRouteMode(1), 1);
    store->ReceiveMessage(Message(701, 5002)); // roadworks on Bridge Street
    const std::vector<std::string> events = recorder.WaitFor(5);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events.back(), "collision " + std::to_string(IdAt(5002, 701)));
}

// The town with a second way from the end of West Road to the start of East Road, a little
// longer and slower than Bridge Street.
const std::string kLoopTown = std::string(kTrafficTownDescription) +
                              "road \"South Loop\" type 1004 : 13.4200 52.5000, 13.4400 52.4950, "
                              "13.4600 52.5020\n";

class OnboardServerTrafficDetourTest : public OnboardServerTrafficTest {
protected:
    OnboardServerTrafficDetourTest() : OnboardServerTrafficTest(kLoopTown.c_str()) {}
};

RUVATO_THREADED_SUITE(OnboardServerTrafficDetourTest);

TEST_F(OnboardServerTrafficDetourTest, AClosedRoadOnTheRouteIsAvoidedUntilTheMessageGoes) {
    const std::vector<std::uint32_t> before = Route();
    const std::vector<std::uint32_t> bridge = LinksOf("Bridge Street");
    const std::vector<std::uint32_t> loop = LinksOf("South Loop");
    ASSERT_FALSE(bridge.empty());
    ASSERT_FALSE(loop.empty());
    ASSERT_TRUE(Uses(before, bridge));
    ASSERT_FALSE(Uses(before, loop));

    TrafficRecorder recorder(*server);
    store->ReceiveMessage(Message(401, 5002)); // road closed on Bridge Street
    const std::uint32_t closed = IdAt(5002, 401);
    ASSERT_EQ(recorder.WaitFor(1), std::vector<std::string>{"collision " + std::to_string(closed)});
    RoutingEnginePtr engine;
    server->GetRoutingEngine(engine);
    ASSERT_EQ(engine->SpeedOverrides().size(), 1u) << "installed with the collision";
    EXPECT_EQ(engine->SpeedOverrides().front().speed->value, 0x80) << "a limit of 0: closed";

    // The driver accepts: the recalculated route goes round the closed road.
    ASSERT_EQ(server->QueryTMCRouteState(closed), 1);
    ASSERT_EQ(recorder.WaitFor(3).back(), "finished");
    // The last new route is the recalculated one (the first calculation's may come first).
    const std::vector<std::vector<std::uint32_t>> routes = recorder.Routes();
    ASSERT_FALSE(routes.empty());
    EXPECT_FALSE(Uses(routes.back(), bridge));
    EXPECT_TRUE(Uses(routes.back(), loop));

    // Reopened: the override goes with the message (the new route no longer meets it, so
    // no removal is reported; roadworks on East Road, on the route, mark the queue handled),
    // and Bridge Street is the way again.
    store->ReceiveMessage(Message(402, 5002));
    store->ReceiveMessage(Message(701, 5003));
    ASSERT_EQ(recorder.WaitFor(4).back(), "collision " + std::to_string(IdAt(5003, 701)));
    ASSERT_EQ(engine->SpeedOverrides().size(), 1u);
    EXPECT_EQ(engine->SpeedOverrides().front().speed->value, 50 >> 1) << "the roadworks' alone";
    EXPECT_TRUE(Uses(Route(), bridge));
}

TEST_F(OnboardServerTrafficDetourTest, ARejectedOrSwitchedOffMessageStopsSlowingTheRoad) {
    Route();
    TrafficRecorder recorder(*server);
    RoutingEnginePtr engine;
    server->GetRoutingEngine(engine);
    store->ReceiveMessage(Message(101, 5002)); // queuing traffic: a quarter of the speed
    const std::uint32_t queue = IdAt(5002, 101);
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    ASSERT_EQ(engine->SpeedOverrides().size(), 1u);
    EXPECT_EQ(engine->SpeedOverrides().front().speed->value, 25 >> 1) << "a factor of 25 %";
    ASSERT_EQ(server->ForwardTMCRequest(queue), 1);
    EXPECT_TRUE(engine->SpeedOverrides().empty());

    store->ReceiveMessage(Message(701, 5003)); // roadworks on East Road: half the speed
    ASSERT_EQ(recorder.WaitFor(2).size(), 2u);
    ASSERT_EQ(engine->SpeedOverrides().size(), 1u);
    EXPECT_EQ(engine->SpeedOverrides().front().speed->value, 50 >> 1);
    EXPECT_EQ(server->SetTMCRouteMode(0), 1);
    EXPECT_TRUE(engine->SpeedOverrides().empty());
}

} // namespace
