#include "navlib/RoutingImpl.h"

#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "navlib/MapControlImpl.h"

#include "framework/core/CriticalSectionGuard.h"
#include "guidance/CreateAdviceBuilder.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/sound/Sound.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/navlib/OverlayPixelProbe.h"
#include "tests/support/navlib/ReceiverGpsManager.h"
#include "tests/support/navlib/TestRouteManager.h"
#include "tests/support/navlib/VoicePackWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kGpsIni[] = L"\\GPS\\DUZED.ini";
constexpr wchar_t kTownMap[] = L"\\Maps\\Bramwick\\Bramwick.lvl";
constexpr wchar_t kProgram[] = L"\\Prog\\";

// Places of the fixture town: the west end of Main Street, the
// north end of Mill Lane, the end of Main Street; and a lane closed to cars off its end.
const GeoPointF kMainWest{13.402f, 52.50f};
const GeoPointF kMillNorth{13.41f, 52.508f};
const GeoPointF kMainEast{13.418f, 52.504f};
const GeoPointF kBusLane{13.42f, 52.512f};
const GeoPointF kOffTheMap{14.9f, 53.9f};
constexpr char kClosedLane[] =
    "road \"Bus Lane\" type 1004 attr 0x800 : 13.4200 52.5050, 13.4200 52.5150\n"
    "road \"Old Track\" type 1004 adas 998 3 1 2 : 13.3800 52.4950, 13.3900 52.4950\n"
    "road \"Farm Track\" type 1004 adas 0 3 1 2 : 13.3800 52.4960, 13.3900 52.4960\n";

FixtureTown Town() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(std::string(kFixtureTownDescription) + kClosedLane, town, error))
        << error;
    return town;
}

// Counts the events of a routing manager and keeps what they carried; bounded waits.
class RoutingRecorder {
public:
    explicit RoutingRecorder(RoutingImpl& r) : r_(r) {
        r_.settingsChanged.connect(this, &RoutingRecorder::OnSettings);
        r_.routeCalculated.connect(this, &RoutingRecorder::OnRouteCalculated);
        r_.navigationStateChanged.connect(this, &RoutingRecorder::OnState);
        r_.adviceSentence.connect(this, &RoutingRecorder::OnSentence);
        r_.targetReached.connect(this, &RoutingRecorder::OnTarget);
        r_.destinationReached.connect(this, &RoutingRecorder::OnDestination);
        r_.speedLimitChanged.connect(this, &RoutingRecorder::OnSpeedLimit);
    }
    ~RoutingRecorder() {
        r_.settingsChanged.disconnect(this);
        r_.routeCalculated.disconnect(this);
        r_.navigationStateChanged.disconnect(this);
        r_.adviceSentence.disconnect(this);
        r_.targetReached.disconnect(this);
        r_.destinationReached.disconnect(this);
        r_.speedLimitChanged.disconnect(this);
    }
    RoutingRecorder(const RoutingRecorder&) = delete;
    RoutingRecorder& operator=(const RoutingRecorder&) = delete;

    void OnSettings() { note("settings"); }
    void OnRouteCalculated() { note("routeCalculated"); }
    void OnState(bool on) { note(on ? "navigating" : "stopped"); }
    void OnTarget() { note("targetReached"); }
    void OnDestination() { note("destinationReached"); }
    void OnSentence(AdviceSentencePtr s) {
        std::lock_guard<std::mutex> lock(mutex_);
        sentences_.push_back(s->getTokenText());
        order_.push_back("sentence");
        changed_.notify_all();
    }
    void OnSpeedLimit(const AdviceDistanceInfo* info) {
        std::lock_guard<std::mutex> lock(mutex_);
        limits_.push_back(*info);
    }

    std::size_t count(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<std::size_t>(std::count(order_.begin(), order_.end(), what));
    }
    bool waitFor(const std::string& what, std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] {
            return static_cast<std::size_t>(std::count(order_.begin(), order_.end(), what)) >= n;
        });
    }
    std::vector<std::string> order() {
        std::lock_guard<std::mutex> lock(mutex_);
        return order_;
    }
    std::vector<std::wstring> sentences() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sentences_;
    }
    std::vector<AdviceDistanceInfo> limits() {
        std::lock_guard<std::mutex> lock(mutex_);
        return limits_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void note(const char* what) {
        std::lock_guard<std::mutex> lock(mutex_);
        order_.push_back(what);
        changed_.notify_all();
    }
    RoutingImpl& r_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> order_;
    std::vector<std::wstring> sentences_;
    std::vector<AdviceDistanceInfo> limits_;
    vexo::ConnectionList connections_;
};

// Records what the routing manager reports to a progress dialog.
class RecordingCallback : public IProgressCallback {
public:
    bool QueryCancel() override { return false; }
    void SetCount(std::int32_t n) override {
        IProgressCallback::SetCount(n);
        calls.push_back("count " + std::to_string(n));
    }
    void SetIndex(std::int32_t i) override {
        IProgressCallback::SetIndex(i);
        calls.push_back("index " + std::to_string(i));
    }
    void SetTotalProgress(std::int32_t p) override { totals.push_back(p); }
    void SetPartProgress(std::int32_t) override {}
    void SetTexts(const wchar_t* from, const wchar_t* to) override {
        texts.push_back(std::wstring(from) + L">" + (to != nullptr ? to : L"(none)"));
    }
    std::vector<std::string> calls;
    std::vector<std::wstring> texts;
    std::vector<std::int32_t> totals;
};

// One advice of one sentence, as the server hands it over.
class OneSentenceAdvice : public IAdvice {
public:
    explicit OneSentenceAdvice(std::wstring tokens) {
        AdviceSentence::Fields f;
        f.tokenText = std::move(tokens);
        sentence_ = AdviceSentencePtr(new AdviceSentence(f));
    }
    bool getFlag() const override { return !done_; }
    AdviceSentencePtr buildOutput() const override { return sentence_; }
    void nextIndex() override { done_ = true; }
    AdvicePtr clone() const override { return AdvicePtr(new OneSentenceAdvice(*this)); }

private:
    AdviceSentencePtr sentence_;
    bool done_ = false;
};

TestRouteManager* NewRoute(RouteManagerPtr& holder) {
    auto* route = new TestRouteManager;
    holder = RouteManagerPtr(route);
    return route;
}

class RoutingImplTest : public ::testing::Test {
protected:
    RoutingImplTest() : RoutingImplTest(Town()) {}
    explicit RoutingImplTest(FixtureTown t) : town(std::move(t)), map(town) {
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
        root.MakeHostFolder(L"\\Prog");
        IniTextWriter gps;
        gps.Set(L"Operation", L"OperationTimeOut", 1)
            .Set(L"Operation", L"PredictionActive", 0)
            .Set(L"Parser", L"AutoDetectEnabled", 0)
            // The fed drives wait for each fix to be reported: no empty fixes in between.
            .Set(L"Default GPS", L"NmeaTimeOut", 3600000)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,");
        gps.WriteTo(root, kGpsIni);
        IniTextWriter config;
        config.Set(L"Map", L"Path", kTownMap).Set(L"GPS", L"Settings", kGpsIni);
        config.WriteTo(root, OnboardServerImpl::kConfigurationFile);
        platform::TakeSoundEvents();
    }
    ~RoutingImplTest() override { platform::TakeSoundEvents(); }

    OnboardServerPtr Create() {
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(datasets, cache);
        OnboardServerPtr server = CreateIOnboardServer(
            vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets), datasets);
        EXPECT_TRUE(server && server->OpenMap(kTownMap));
        return server;
    }

    SoundPlayerPtr Voice() {
        VoicePackWriter pack;
        for (const std::wstring& prompt : VoicePackWriter::AllPrompts()) {
            EXPECT_TRUE(pack.AddSpoken(prompt, VoicePackWriter::Kind::Wave));
        }
        pack.WriteTo(root, L"\\Prog\\sound\\english_waves.sfs");
        SoundPlayerPtr player(new SoundPlayer());
        EXPECT_TRUE(player->open(0, L"\\Prog\\sound", L"english"));
        return player;
    }

    TempDeviceRoot root;
    FixtureTown town;
    FixtureMapWriter map;
    MapDatasetPtr datasets;
};

RUVATO_THREADED_SUITE(RoutingImplTest);

TEST_F(RoutingImplTest, SettingsFireTheirEventOnlyForARealChange) {
    RoutingImpl routing(kProgram);
    RoutingRecorder events(routing);
    RoutingFactors same;
    routing.getRoutingParameters(same);
    RoutingFactors other = same;
    other.factors[4] = 2.5f;
    struct Row {
        const char* what;
        std::function<void()> call;
        std::size_t events;
        std::int32_t mode;
    };
    const std::vector<Row> rows{
        {"mode 3", [&] { routing.setRoutingMode(3); }, 1, 3},
        {"mode 3 again", [&] { routing.setRoutingMode(3); }, 0, 3},
        {"mode 4", [&] { routing.setRoutingMode(4); }, 0, 3},
        {"mode 1", [&] { routing.setRoutingMode(1); }, 1, 1},
        {"identical factors", [&] { routing.setRoutingParameters(same); }, 0, 1},
        {"one factor changed", [&] { routing.setRoutingParameters(other); }, 1, 1},
        {"parameter 19", [&] { routing.setRoutingParameter(19, 7.0f); }, 0, 1},
        {"parameter -1", [&] { routing.setRoutingParameter(-1, 7.0f); }, 0, 1},
        {"parameter 3 same", [&] { routing.setRoutingParameter(3, 1.0f); }, 0, 1},
        {"parameter 3 new", [&] { routing.setRoutingParameter(3, 1.5f); }, 1, 1},
    };
    EXPECT_FALSE(routing.getParametersChanged());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = events.count("settings");
        row.call();
        EXPECT_EQ(events.count("settings") - before, row.events);
        EXPECT_EQ(routing.getRoutingMode(), row.mode);
    }
    EXPECT_TRUE(routing.getParametersChanged()); // set by identical factors too
    EXPECT_EQ(routing.getRoutingParameter(19), 0.0f);
    EXPECT_EQ(routing.getRoutingParameter(4), 2.5f);
    EXPECT_EQ(routing.getRoutingParameter(3), 1.5f);
}

TEST_F(RoutingImplTest, CalculatesLegByLegAndChargesAFailureToItsTarget) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    RoutingRecorder events(routing);
    IRouteTarget* failed = nullptr;

    RouteManagerPtr onePtr;
    TestRouteManager* one = NewRoute(onePtr);
    one->add(kMainWest);
    EXPECT_EQ(routing.calculateRoute(onePtr, failed, nullptr), 1);

    // The third target lies on a lane closed to cars: the search outcome TargetUnusable.
    RouteManagerPtr closedPtr;
    TestRouteManager* closed = NewRoute(closedPtr);
    closed->add(kMainWest, L"Main Street");
    closed->add(kMillNorth, L"Mill Lane");
    closed->add(kBusLane, L"Bus Lane");
    RecordingCallback progress;
    EXPECT_EQ(routing.calculateRoute(closedPtr, failed, &progress), 19);
    EXPECT_EQ(failed, &closed->target(2));
    EXPECT_EQ(closed->target(1).result.code, RouteResult::kCalculated);
    EXPECT_GT(closed->target(1).result.length, 0);
    EXPECT_EQ(closed->target(2).result.code, 19);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"count 2", "index 1", "index 2"}));
    EXPECT_EQ(progress.texts,
              (std::vector<std::wstring>{L"Main Street>Mill Lane", L"Mill Lane>Bus Lane"}));
    ASSERT_FALSE(progress.totals.empty());
    EXPECT_EQ(progress.totals.front(), 0);
    EXPECT_EQ(events.count("routeCalculated"), 0u);

    // A target the network does not reach: the engine's target-unusable code.
    RouteManagerPtr offPtr;
    TestRouteManager* off = NewRoute(offPtr);
    off->add(kMainWest);
    off->add(kOffTheMap);
    failed = nullptr;
    EXPECT_EQ(routing.calculateRoute(offPtr, failed, nullptr), RoutingEngine::kTargetUnusable);
    EXPECT_EQ(failed, &off->target(1));
    EXPECT_EQ(events.count("routeCalculated"), 0u);

    RouteManagerPtr goodPtr;
    TestRouteManager* good = NewRoute(goodPtr);
    good->add(kMainWest);
    good->add(kMillNorth);
    good->add(kMainEast);
    EXPECT_EQ(routing.calculateRoute(goodPtr, failed, nullptr), 8);
    EXPECT_EQ(good->target(2).result.code, 8);
    EXPECT_EQ(events.count("routeCalculated"), 1u);
}

TEST_F(RoutingImplTest, StartNavigationWithoutAFixAnswersOneAndFiresNothing) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    auto gps = std::make_shared<ReceiverGpsManager>(server);
    routing.setGPSManager(gps);
    RoutingRecorder events(routing);
    RouteManagerPtr routePtr;
    TestRouteManager* route = NewRoute(routePtr);
    route->add(kMainWest).reached = true;
    route->add(kMainEast);
    IRouteTarget* failed = nullptr;
    EXPECT_EQ(routing.startNavigation(routePtr, failed, nullptr, 0), 1);
    EXPECT_FALSE(routing.isNavigating());
    EXPECT_TRUE(events.order().empty());
    EXPECT_EQ(failed, nullptr);
}

TEST_F(RoutingImplTest, UnmutingRestoresTheVolumeFromBeforeTheMute) {
    RoutingImpl routing(kProgram);
    EXPECT_TRUE(routing.isSpeakerMute()); // no player
    SoundPlayerPtr player = Voice();
    routing.setSoundPlayer(player);
    ASSERT_TRUE(player->setVolume(70));
    const std::int32_t before = player->getVolume();
    EXPECT_FALSE(routing.isSpeakerMute());
    routing.setSpeakerMute(true);
    EXPECT_TRUE(routing.isSpeakerMute());
    EXPECT_EQ(player->getVolume(), 0);
    routing.setSpeakerMute(true); // a second mute keeps the volume from before the first
    routing.setSpeakerMute(false);
    EXPECT_FALSE(routing.isSpeakerMute());
    EXPECT_EQ(player->getRequestedVolume(), 70);
    EXPECT_EQ(player->getVolume(), before);
    player->close();
}

// Arrival: the "@" of an advice stops navigation and fires the arrival on its own thread;
// the manager goes while those threads may still run, and waits for them.
TEST_F(RoutingImplTest, ArrivalsStopNavigationAndTheManagerWaitsForItsThreads) {
    RouteManagerPtr routePtr;
    TestRouteManager* route = NewRoute(routePtr);
    route->add(kMainWest).reached = true;
    route->add(kMillNorth);
    route->add(kMainEast);
    {
        RoutingImpl routing(kProgram);
        RoutingRecorder events(routing);
        IRouteTarget* failed = nullptr;
        routing.startNavigation(routePtr, failed, nullptr, 0); // no server: 1
        routing.OnNewAdvice(AdvicePtr(new OneSentenceAdvice(L"@")));
        EXPECT_TRUE(events.waitFor("stopped", 1));
        EXPECT_EQ(events.sentences(), std::vector<std::wstring>{L"@"});
    }
    for (int round = 0; round < 20; ++round) {
        RoutingImpl routing(kProgram);
        routing.OnNewAdvice(AdvicePtr(new OneSentenceAdvice(L"[DestinationReached]@")));
        routing.stopNavigation();
    } // destroyed with the stop and arrival threads running: joined, never used after
}

// The map view empties the advice list when navigation ends while the server's worker may
// still be handing over advices: both under the speaker lock, so neither sees a torn text.
TEST_F(RoutingImplTest, TheAdviceListIsEmptiedWhileAdvicesArrive) {
    RoutingImpl routing(kProgram);
    routing.OnNewAdvice(AdvicePtr(new OneSentenceAdvice(L"[TurnLeft]")));
    EXPECT_EQ(routing.getLastSentence(), L"[TurnLeft][EOF]");
    routing.clearAdviceList();
    EXPECT_EQ(routing.getLastSentence(), L"");
    std::atomic<bool> done{false};
    std::thread server([&] {
        for (int i = 0; i < 500; ++i)
            routing.OnNewAdvice(AdvicePtr(new OneSentenceAdvice(L"[TurnRight]")));
        done = true;
    });
    int clears = 0;
    while (!done || clears == 0) {
        routing.clearAdviceList();
        const std::wstring seen = routing.getLastSentence();
        EXPECT_TRUE(seen.empty() || seen == L"[TurnRight][EOF]");
        ++clears;
    }
    server.join();
    routing.clearAdviceList();
    EXPECT_EQ(routing.getLastSentence(), L"");
    routing.OnNewAdvice(AdvicePtr(new OneSentenceAdvice(L"[TurnRight]")));
    EXPECT_EQ(routing.getLastSentence(), L"[TurnRight][EOF]");
}

// A drive replayed from the simulation file, one sentence set at a time: the advices spoken
// in order, into a WAV file; the arrival at an intermediate target, then at the last one; the
// speed limits on the way. The reached marks are read under the route's lock.
TEST_F(RoutingImplTest, ASimulatedDriveSpeaksItsAdvicesAndArrivesAtEachTarget) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    const std::string wav = root.HostPath(L"\\drive.wav");
    ASSERT_TRUE(platform::SetSoundFile(wav));
    SoundPlayerPtr player = Voice();
    ASSERT_TRUE(player->setVolume(100));
    routing.setSoundPlayer(player);
    auto gps = std::make_shared<ReceiverGpsManager>(server, &root);
    routing.setGPSManager(gps);
    RoutingRecorder events(routing);
    const auto reached = [](TestRouteManager* route, std::size_t i) {
        CriticalSectionGuard guard(route->lock());
        return route->target(i).reached;
    };

    RouteManagerPtr viaPtr;
    TestRouteManager* via = NewRoute(viaPtr);
    via->add(kMainWest, L"start");
    via->add(kMillNorth, L"via");
    via->add(kMainEast, L"end");
    IRouteTarget* failed = nullptr;
    ASSERT_EQ(routing.calculateRoute(viaPtr, failed, nullptr), 8);
    const std::int32_t total = via->getTotalLength();
    ASSERT_GT(total, 0);

    // Over the maximum length: false, and no file.
    const std::string file = root.HostPath(std::wstring(kProgram) + RoutingImpl::kSimulationFile);
    EXPECT_FALSE(routing.startSimulation(viaPtr, total - 1, nullptr, true));
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(routing.startSimulation(viaPtr, total, nullptr, true));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(routing.isNavigating());
    EXPECT_TRUE(routing.isSimulating());
    EXPECT_TRUE(reached(via, 0)); // the start
    EXPECT_GT(gps->drive(), 10u);
    ASSERT_TRUE(events.waitFor("targetReached", 1)) << ::testing::PrintToString(events.order());
    ASSERT_TRUE(events.waitFor("stopped", 1));
    EXPECT_TRUE(reached(via, 1));
    EXPECT_FALSE(reached(via, 2));
    EXPECT_FALSE(routing.isSimulating()); // stopped with navigation
    const std::vector<std::wstring> toVia = events.sentences();

    // The last leg alone: its arrival is the destination's.
    RouteManagerPtr lastPtr;
    TestRouteManager* last = NewRoute(lastPtr);
    last->add(kMillNorth, L"via");
    last->add(kMainEast, L"end");
    ASSERT_EQ(routing.calculateRoute(lastPtr, failed, nullptr), 8);
    ASSERT_TRUE(routing.startSimulation(lastPtr, 100000, nullptr, true));
    EXPECT_GT(gps->drive(), 10u);
    ASSERT_TRUE(events.waitFor("destinationReached", 1))
        << ::testing::PrintToString(events.order());
    ASSERT_TRUE(events.waitFor("stopped", 2));
    {
        // Every target is reset before the destination's event.
        CriticalSectionGuard guard(last->lock());
        EXPECT_FALSE(last->target(1).reached);
        EXPECT_EQ(last->target(1).result.code, RouteResult::kNoRoute);
        EXPECT_EQ(last->changes, 1);
    }
    EXPECT_EQ(events.count("targetReached"), 1u);
    EXPECT_EQ(events.count("destinationReached"), 1u);

    // Each leg's sentences: announcements, then its arrival, spoken once.
    const std::vector<std::wstring> spoken = events.sentences();
    ASSERT_GT(spoken.size(), toVia.size());
    for (const std::vector<std::wstring>& leg :
         {toVia, std::vector<std::wstring>(spoken.begin() + toVia.size(), spoken.end())}) {
        SCOPED_TRACE(::testing::PrintToString(leg));
        ASSERT_GE(leg.size(), 2u);
        EXPECT_EQ(leg.back(), L"[DestinationReached]@");
        EXPECT_EQ(std::count_if(leg.begin(), leg.end(),
                                [](const std::wstring& t) { return t.find(L'@') != t.npos; }),
                  1);
        for (std::size_t i = 0; i + 1 < leg.size(); ++i) {
            EXPECT_TRUE(leg[i].rfind(L"[In] ", 0) == 0 || leg[i].rfind(L"[Now] ", 0) == 0);
        }
    }
    EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(),
                            [](const std::wstring& t) { return t.find(L"[TurnLeft]") != t.npos; }));

    // Main Street carries a limit of 50, in a country that counts in miles.
    const std::vector<AdviceDistanceInfo> limits = events.limits();
    const auto onMain = std::find_if(limits.begin(), limits.end(), [](const AdviceDistanceInfo& l) {
        return l.speedLimit == 50;
    });
    ASSERT_NE(onMain, limits.end());
    EXPECT_EQ(onMain->milesCountry, 1);
    EXPECT_EQ(onMain->excess, onMain->currentSpeed - 50);

    // What is still queued plays into the file before the player closes.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!player->isIdle() && std::chrono::steady_clock::now() < end) {
        Sleep(5);
    }
    EXPECT_TRUE(player->isIdle());
    player->close();
    platform::SetSoundFile("");
    std::size_t played = 0;
    for (const platform::SoundEvent& event : platform::TakeSoundEvents()) {
        played += event.kind == platform::SoundEvent::Played ? 1 : 0;
    }
    EXPECT_GE(played, spoken.size());
    ASSERT_TRUE(std::filesystem::exists(wav));
    EXPECT_GT(std::filesystem::file_size(wav), 44u);
    const std::vector<std::string> calls = gps->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "seekReplay"), calls.end());
}

// The description of a calculated route ends with the arrival, its "@" cut off; the driver's
// block of the elements between two of its items reaches the engine and is lifted again.
TEST_F(RoutingImplTest, TheRouteDescriptionEndsAtTheArrivalAndBlocksReachTheEngine) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    RouteManagerPtr routePtr;
    TestRouteManager* route = NewRoute(routePtr);
    route->add(kMainWest);
    route->add(kMillNorth);
    IRouteTarget* failed = nullptr;
    ASSERT_EQ(routing.calculateRoute(routePtr, failed, nullptr), 8);
    std::list<RouteDescriptionItem> items;
    routing.getRouteDescription(routePtr, items);
    ASSERT_GE(items.size(), 2u);
    for (const RouteDescriptionItem& item : items) {
        EXPECT_EQ(item.listText.find(L'@'), std::wstring::npos);
    }
    EXPECT_GT(items.back().totalValue, items.front().totalValue);
    EXPECT_EQ(items.back().totalValue, route->target(1).result.length);
    const std::size_t once = items.size();
    routing.getRouteDescription(routePtr, items); // appended, not replaced
    EXPECT_EQ(items.size(), 2 * once);

    RoutingEnginePtr engine;
    server->GetRoutingEngine(engine);
    const std::size_t before = engine->SpeedOverrides().size();
    // From the start of Main Street to Station Road: the east piece of Main Street between.
    RouteManagerPtr longerPtr;
    TestRouteManager* longer = NewRoute(longerPtr);
    longer->add(kMainWest);
    longer->add(GeoPointF{13.43f, 52.505f});
    ASSERT_EQ(routing.calculateRoute(longerPtr, failed, nullptr), 8);
    std::list<RouteDescriptionItem> along;
    routing.getRouteDescription(longerPtr, along);
    ASSERT_FALSE(along.empty());
    RouteDescriptionItem start;
    start.route = longer->target(1).result.getRouteGeometry();
    routing.blockRouteSection(start, along.back());
    ASSERT_FALSE(routing.blockedSections().empty());
    EXPECT_EQ(engine->SpeedOverrides().size(), before + 1);
    for (const Item16& item : routing.blockedSections()) {
        EXPECT_EQ(item.Kind(), Item16::kKindWholeLink);
        EXPECT_EQ(item.positions[0], -1);
    }
    routing.clearBlockedSections();
    EXPECT_TRUE(routing.blockedSections().empty());
    EXPECT_EQ(engine->SpeedOverrides().size(), before);

    // A second block grows the list, which replaces the first; clearing lifts both.
    routing.blockRouteSection(start, along.back());
    const std::size_t single = routing.blockedSections().size();
    routing.blockRouteSection(start, along.back());
    EXPECT_EQ(routing.blockedSections().size(), 2 * single);
    EXPECT_EQ(engine->SpeedOverrides().size(), before + 1);
    routing.clearBlockedSections();
    EXPECT_EQ(engine->SpeedOverrides().size(), before);
}

// A driver's block and a traffic message's closure on the same roads: each holds while the
// other is lifted, whichever goes first.
TEST_F(RoutingImplTest, ADriversBlockAndATrafficClosureOnOneRoadLiftEachOnItsOwn) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    RoutingEnginePtr engine;
    server->GetRoutingEngine(engine);
    RouteManagerPtr routePtr;
    TestRouteManager* route = NewRoute(routePtr);
    route->add(kMainWest);
    route->add(GeoPointF{13.43f, 52.505f});
    IRouteTarget* failed = nullptr;
    ASSERT_EQ(routing.calculateRoute(routePtr, failed, nullptr), 8);
    const std::int32_t direct = route->target(1).result.length;
    std::list<RouteDescriptionItem> along;
    routing.getRouteDescription(routePtr, along);
    ASSERT_FALSE(along.empty());
    RouteDescriptionItem start;
    start.route = route->target(1).result.getRouteGeometry();
    // Whether the route still takes the blocked piece of Main Street.
    const auto open = [&] {
        return routing.calculateRoute(routePtr, failed, nullptr) == 8 &&
               route->target(1).result.length == direct;
    };

    for (const bool driverFirst : {true, false}) {
        SCOPED_TRACE(driverFirst ? "the block lifted first" : "the closure lifted first");
        routing.blockRouteSection(start, along.back());
        const std::vector<Item16> links = routing.blockedSections();
        ASSERT_FALSE(links.empty());
        ASSERT_TRUE(engine->SetSpeedLimitOnLinks(links, 0)); // as the server closes a road
        EXPECT_EQ(engine->SpeedOverrides().size(), 2u);
        EXPECT_FALSE(open());
        if (driverFirst) {
            routing.clearBlockedSections();
        } else {
            ASSERT_TRUE(engine->ClearSpeedOverride(links));
        }
        ASSERT_EQ(engine->SpeedOverrides().size(), 1u);
        EXPECT_EQ(engine->SpeedOverrides().front().owner,
                  driverFirst ? RoutingEngine::kTrafficOwner : RoutingEngine::kDriverOwner);
        EXPECT_FALSE(open()) << "the other still closes the road";
        if (driverFirst) {
            ASSERT_TRUE(engine->ClearSpeedOverride(links));
        } else {
            routing.clearBlockedSections();
        }
        EXPECT_TRUE(engine->SpeedOverrides().empty());
        EXPECT_TRUE(open());
    }
}

// The speed-limit record of each matched position: the limit of the element's map object
// (unknown for 0 and 998), the speed in miles an hour in a country that counts in miles.
TEST_F(RoutingImplTest, SpeedLimitsComeFromTheMatchedElementsMapObject) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    RoutingRecorder events(routing);
    struct Row {
        const char* road;
        std::int16_t speed;
        std::int32_t limit, current, excess;
    };
    for (const Row& row : {Row{"Main Street", 100, 50, 62, 12}, Row{"Main Street", 40, 50, 24, -26},
                           Row{"Old Track", 100, -1, 62, -1}, Row{"Farm Track", 30, -1, 18, -1}}) {
        SCOPED_TRACE(row.road);
        GPSPosition position;
        position.elementId = static_cast<std::int32_t>(map.IdOf(row.road));
        position.roadSpeed = row.speed;
        position.matchFlag = 1;
        routing.OnNewPosition(&position);
        const AdviceDistanceInfo fired = events.limits().back();
        EXPECT_EQ(fired.speedLimit, row.limit);
        EXPECT_EQ(fired.milesCountry, 1); // Testland, country 49
        EXPECT_EQ(fired.currentSpeed, row.current);
        EXPECT_EQ(fired.excess, row.excess);
    }
    EXPECT_EQ(events.limits().size(), 4u); // one on every position
}

// The town with signposts and Pond Row, a short lane off Mill Lane 100 m from Main Street.
// Main Street carries a sign into Mill Lane, Mill Lane one into Main Street and Pond Row one
// along itself. The ids are the objects' own, in description order.
FixtureTown SignpostTown() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(
        ParseFixtureTown(std::string(kFixtureTownDescription) + kClosedLane +
                             "road \"Pond Row\" type 1005 : 13.4100 52.5009, 13.4120 52.5009\n",
                         town, error))
        << error;
    const FixtureMapWriter ids(town);
    const std::uint32_t main = ids.IdOf("Main Street");
    const std::uint32_t mill = ids.IdOf("Mill Lane");
    const std::uint32_t pond = ids.IdOf("Pond Row");
    for (FixtureObject& o : town.objects) {
        if (o.name == "Main Street") {
            o.signposts.push_back({mill, 0, "Mill Lane", "B12", "Old Town;Mill Pond-2;12"});
        } else if (o.name == "Mill Lane") {
            o.points.insert(o.points.begin() + 1, {13.41, 52.5009});
            o.signposts.push_back({main, 0, "Main St", "", "Eastfield;Station"});
        } else if (o.name == "Pond Row") {
            o.signposts.push_back({pond, 0, "Pond Row", "", "Mill Pond;Harbour"});
        }
    }
    return town;
}

class RoutingSignpostTest : public RoutingImplTest {
protected:
    RoutingSignpostTest() : RoutingImplTest(SignpostTown()) {}
};

RUVATO_THREADED_SUITE(RoutingSignpostTest);

// The first advice of a route, as the server would hand it over, gives the signpost record:
// a single advice the sign ahead of its manoeuvre; one closely followed by the arrival the
// sign of each, merged to the destinations they share, or one record when both are one sign.
TEST_F(RoutingSignpostTest, AnAdvicesSignpostIsTheSignAheadSingleOrMergedWithTheNext) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    std::vector<AdviceInfo> fired;
    struct Listener {
        std::vector<AdviceInfo>* fired;
        void OnSignpost(const AdviceInfo* info) { fired->push_back(*info); }
        vexo::ConnectionList& GetConnectionList() { return connections; }
        vexo::ConnectionList connections;
    } listener{&fired, {}};
    routing.signpostChanged.connect(&listener, &Listener::OnSignpost);
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrieval;
    server->GetRetrievalEngine(retrieval);
    const auto id = [&](const char* road) { return static_cast<std::int32_t>(map.IdOf(road)); };

    struct Row {
        const char* what;
        GeoPointF from, to;
        std::uint8_t followUp;
        std::int32_t element;
        std::wstring name, number;
        std::list<std::wstring> destinations;
        std::int32_t colorSet; // the sign's country; a merged record keeps the default
    };
    const std::vector<Row> rows{
        {"single: into Mill Lane, Church Walk far on",
         kMainWest,
         GeoPointF{13.406f, 52.51f},
         0,
         id("Mill Lane"),
         L"Mill Lane",
         L"B12",
         {L"Old Town", L"Mill Pond"},
         49},
        {"merged: into Mill Lane, Pond Row close by",
         kMainWest,
         GeoPointF{13.412f, 52.5009f},
         1,
         id("Pond Row"),
         L"Pond Row",
         L"B12",
         {L"Mill Pond"},
         AdviceInfo::kDefaultColorSet},
        {"one sign: into Main Street, the destination close by",
         kMillNorth,
         GeoPointF{13.411f, 52.5005f},
         1,
         id("Main Street"),
         L"Main St",
         L"",
         {L"Eastfield", L"Station"},
         49},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        routing.OnNewRoute(nullptr); // clears the record
        fired.clear();
        RoutingEnginePtr engine;
        server->GetRoutingEngine(engine);
        RoutePointPtr from, to;
        engine->CreateRoutePointAt(from, &row.from, nullptr);
        engine->CreateRoutePointAt(to, &row.to, nullptr);
        ASSERT_TRUE(from && to);
        RouteResult result(RouteResult::kNoRoute);
        engine->CalculateLeg(result, from, to, nullptr);
        ASSERT_EQ(result.code, RouteResult::kCalculated);
        AdviceBuilderPtr builder = CreateAdviceBuilder(retrieval, result, L"\\Prog\\none.sfs",
                                                       AdviceParameters{3, 0, 0, 0});
        ASSERT_TRUE(builder);
        AdvicePtr advice = builder->nextAdvice();
        ASSERT_TRUE(advice && advice->getFlag());
        ASSERT_EQ(advice->buildOutput()->getFollowUpFlag(), row.followUp);
        routing.OnNewAdvice(advice);
        ASSERT_EQ(fired.size(), 1u);
        const AdviceInfo& sign = fired.front();
        EXPECT_EQ(sign.elementId, row.element);
        EXPECT_EQ(sign.nameText, row.name);
        EXPECT_EQ(sign.roadNumber, row.number);
        EXPECT_EQ(sign.listTexts, row.destinations);
        EXPECT_EQ(sign.roadClass, AdviceInfo::kMainRoadSign);
        EXPECT_EQ(sign.colorSet, row.colorSet);
        routing.OnNewAdvice(advice); // the record stands until the car reaches its element
        EXPECT_EQ(fired.size(), 1u);
        GPSPosition there;
        there.elementId = row.element;
        routing.OnNewPosition(&there);
        ASSERT_EQ(fired.size(), 2u);
        EXPECT_EQ(fired.back().elementId, AdviceInfo::kNone);
    }
    routing.signpostChanged.disconnect(&listener);
}

} // namespace

namespace {

// A receiver standing still with a valid fix at one place, not matched to a road.
class StandingGps : public IGPSManager {
public:
    explicit StandingGps(GeoPointF at) {
        position_.fix.longitude = at.x;
        position_.fix.latitude = at.y;
        position_.matchedA = at;
    }
    bool hasValidFix() override { return true; }
    void getPosition(GPSPosition& out) override { out = position_; }
    bool isPortOpen() override { return false; }
    void reapplySettings() override {}
    DWORD startReplayAndWait(const std::wstring&, DWORD) override { return WAIT_TIMEOUT; }
    std::int32_t seekReplay(double) override { return 12; }
    std::int32_t setReplayState(std::int32_t) override { return 12; }

private:
    GPSPosition position_;
};

// The fixture town with a back lane from the north end of Mill Lane to the start of Station
// Road: the way round when the east piece of Main Street is blocked.
FixtureTown DetourTown() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(std::string(kFixtureTownDescription) +
                                     "road \"Back Lane\" type 1004 : 13.4100 52.5100, 13.4200 "
                                     "52.5100, 13.4200 52.5050\n",
                                 town, error))
        << error;
    return town;
}

class RoadAheadTest : public RoutingImplTest {
protected:
    RoadAheadTest() : RoutingImplTest(DetourTown()) {}
};

RUVATO_THREADED_SUITE(RoadAheadTest);

std::vector<std::uint32_t> Links(const RouteResult& result) {
    std::vector<std::uint32_t> links;
    for (RoutePtr walk = result.getRouteGeometry(); walk && walk->IsValid(); walk->Next()) {
        links.push_back(walk->GetCurrent()->linkId);
    }
    return links;
}

// Blocking the road ahead of the car over 300 m: the route's elements after the one under
// the car up to the first that reaches past 300 m, each with its shape, closed by the
// driver's own override, the route calculated anew round them, and the roads marked in an
// off-screen frame of the map; 0 lifts the block. A traffic closure of the same roads
// outlasts the block and the block outlasts the closure.
TEST_F(RoadAheadTest, BlockingTheRoadAheadDetoursTheRouteAndZeroLiftsIt) {
    OnboardServerPtr server = Create();
    RoutingImpl routing(kProgram);
    routing.setServer(server);
    routing.setGPSManager(std::make_shared<StandingGps>(kMainWest));
    RoutingEnginePtr engine;
    server->GetRoutingEngine(engine);
    RouteManagerPtr routePtr;
    TestRouteManager* route = NewRoute(routePtr);
    route->add(kMainWest).reached = true;
    route->add(GeoPointF{13.43f, 52.505f});

    // Without navigation nothing is blocked.
    EXPECT_TRUE(routing.blockRoadAhead(300, nullptr, true).empty());
    EXPECT_TRUE(engine->SpeedOverrides().empty());

    IRouteTarget* failed = nullptr;
    ASSERT_EQ(routing.startNavigation(routePtr, failed, nullptr, 0), RouteResult::kCalculated);
    // The server's worker stores routes under the route's lock: results are read under it.
    const auto resultOf = [&](std::size_t i) {
        CriticalSectionGuard guard(routePtr->lock());
        return route->target(i).result;
    };
    const RouteResult direct = resultOf(1);
    std::vector<RouteElement> elements;
    for (RoutePtr walk = direct.getRouteGeometry(); walk && walk->IsValid(); walk->Next()) {
        elements.push_back(*walk->GetCurrent());
    }
    ASSERT_GE(elements.size(), 3u);

    RecordingCallback progress;
    const std::vector<BlockedRoad> roads = routing.blockRoadAhead(300, &progress, true);
    ASSERT_FALSE(roads.empty());
    std::int32_t before = 0;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roads[i].linkId, elements[i + 1].linkId) << "the element under the car stays";
        EXPECT_EQ(roads[i].length, elements[i + 1].length);
        EXPECT_GE(roads[i].shape.size(), 2u);
        if (i + 1 < roads.size()) {
            before += roads[i].length;
        }
    }
    EXPECT_LT(before, 300) << "only the last road reaches past the distance";
    EXPECT_TRUE(before + roads.back().length >= 300 || roads.size() + 1 == elements.size());
    ASSERT_EQ(engine->SpeedOverrides().size(), 1u);
    EXPECT_EQ(engine->SpeedOverrides().front().owner, RoutingEngine::kDriverOwner);
    ASSERT_EQ(routing.blockedRoadAhead().size(), roads.size());
    for (const Item16& item : routing.blockedRoadAhead()) {
        EXPECT_EQ(item.Kind(), Item16::kKindWholeLink);
    }
    EXPECT_FALSE(progress.totals.empty()) << "the recalculation reports to the dialog";

    // The new route goes round the blocked roads, and is longer.
    const RouteResult detour = resultOf(1);
    ASSERT_EQ(detour.code, RouteResult::kCalculated);
    EXPECT_GT(detour.length, direct.length);
    for (std::uint32_t link : Links(detour)) {
        for (const BlockedRoad& road : roads) {
            EXPECT_NE(link, road.linkId);
        }
    }

    // An off-screen frame of the town marks the blocked roads along their shapes.
    mpl_writer::WriteFixtureStyles(
        root, L"\\Maps\\Bramwick",
        {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
    MapSetPtr mapSet;
    CreateMapSet(mapSet, 1024, &DrawStyleSetFactory::Instance());
    ASSERT_FALSE(mapSet.IsEmpty());
    ASSERT_TRUE(mapSet->OpenMap(kTownMap, 0));
    MapControlImpl control;
    control.setMapDrawer(std::make_shared<MapSetDrawer>(mapSet));
    ASSERT_TRUE(control.createMapWindowEx(200, 150, 32));
    const std::vector<GeoPointF>& shape = roads.front().shape;
    const GeoPointF middle{(shape.front().x + shape[1].x) / 2, (shape.front().y + shape[1].y) / 2};
    control.setCenter(middle);
    {
        test_support::OverlayPixelProbe frame(control, middle);
        control.invalidate();
        ASSERT_NE(frame.pixel, CLR_INVALID);
        EXPECT_FALSE(frame.IsRed());
        control.setBlockedRoads(roads);
        control.invalidate();
        EXPECT_TRUE(frame.IsRed()) << std::hex << frame.pixel;
    }
    EXPECT_TRUE(control.destroyMapWindow());

    // A second block (along the new route) replaces the first; 0 lifts it and answers none.
    const std::vector<BlockedRoad> again = routing.blockRoadAhead(300, nullptr, false);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(engine->SpeedOverrides().size(), 1u);
    EXPECT_TRUE(routing.blockRoadAhead(0, nullptr, false).empty());
    EXPECT_TRUE(engine->SpeedOverrides().empty());
    EXPECT_TRUE(routing.blockedRoadAhead().empty());

    // A traffic closure of the same roads: lifting the block leaves the closure, and the end
    // of the closure leaves the block.
    std::vector<Item16> links;
    for (const BlockedRoad& road : again) {
        links.push_back(Item16::WholeLink(road.linkId));
    }
    for (const bool blockFirst : {true, false}) {
        SCOPED_TRACE(blockFirst ? "the block lifted first" : "the closure lifted first");
        const std::vector<BlockedRoad> blocked = routing.blockRoadAhead(300, nullptr, false);
        ASSERT_EQ(blocked.size(), again.size());
        EXPECT_EQ(blocked.front().linkId, again.front().linkId);
        ASSERT_TRUE(engine->SetSpeedLimitOnLinks(links, 0)); // as the server closes a road
        ASSERT_EQ(engine->SpeedOverrides().size(), 2u);
        if (blockFirst) {
            EXPECT_TRUE(routing.blockRoadAhead(0, nullptr, false).empty());
        } else {
            ASSERT_TRUE(engine->ClearSpeedOverride(links));
        }
        ASSERT_EQ(engine->SpeedOverrides().size(), 1u);
        EXPECT_EQ(engine->SpeedOverrides().front().owner,
                  blockFirst ? RoutingEngine::kTrafficOwner : RoutingEngine::kDriverOwner);
        if (blockFirst) {
            ASSERT_TRUE(engine->ClearSpeedOverride(links));
        } else {
            routing.blockRoadAhead(0, nullptr, false);
        }
        EXPECT_TRUE(engine->SpeedOverrides().empty());
    }
    routing.stopNavigation();
    routing.joinThreads();
}

} // namespace
