// The TMC manager over the real message store and RDS data source, fed with 8A groups for
// the traffic fixture's locations: the message table, the tuner's state machine, the
// settings written at detach, simulateRDS, and the route timer on virtual time.
#include "navlib/TMCManagerImpl.h"

#include "navlib/GPSManagerImpl.h"
#include "navlib/detail/GPSManagerLink.h"
#include "platform/modules/GpsTmcLibrary.h"

#include "framework/config/CProfileManager.h"
#include "mapdata/cache/BlockCache.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/StubOnboardServer.h"
#include "tests/support/navlib/TestRouteManager.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tests/support/traffic/TestTrafficClock.h"
#include "tests/support/traffic/TrafficFixture.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"
#include "tools/writers/traffic/RdsGroupWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <latch>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kIni[] = L"\\Storage Card\\Ruvato\\NavLib.ini";

// The server as the manager sees it: the real message store and its data source.
class FakeServer : public StubOnboardServer {
public:
    explicit FakeServer(const ITrafficClock* clock) {
        store = TMCMessageStorePtr(new TMCMessageStore(clock));
        source = RDSDataSourcePtr(new RDSDataSource(*store));
    }
};

// A routing manager that is navigating, for the manager's collection of route collisions.
class NavigatingRouting : public RoutingImpl {
public:
    NavigatingRouting() : RoutingImpl(L"\\Prog\\") {}
    bool isNavigating() override { return true; }
};

// The voice, as the manager uses it: what it was told to say, after a stop each time.
class SpokenSentences : public SoundPlayer {
public:
    bool stop() override {
        std::lock_guard<std::mutex> lock(mutex_);
        said_.push_back(L"(stop)");
        return true;
    }
    bool say(const std::wstring& sentence) override {
        std::lock_guard<std::mutex> lock(mutex_);
        said_.push_back(sentence);
        return true;
    }
    std::vector<std::wstring> Said() {
        std::lock_guard<std::mutex> lock(mutex_);
        return said_;
    }

private:
    std::mutex mutex_;
    std::vector<std::wstring> said_;
};

AlertCMessage Message(std::uint16_t event, std::uint16_t location) {
    AlertCMessage m;
    m.event = event;
    m.location = location;
    m.extent = 1;
    return m;
}

// Keeps the route notices fired; optionally calls back into the manager from the handler.
class NoticeRecorder {
public:
    explicit NoticeRecorder(TMCManagerImpl& manager) : manager_(manager) {
        manager_.routeMessagesEvent.connect(this, &NoticeRecorder::OnNotices);
    }
    ~NoticeRecorder() { manager_.routeMessagesEvent.disconnect(this); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    void OnNotices(const std::list<TMCRouteNotice>* notices) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> batch;
        for (const TMCRouteNotice& notice : *notices)
            batch.emplace_back(notice.message.m_id, notice.noticeFlag);
        if (callBack)
            manager_.acceptMessage(batch.front().first); // reaches the store's side again
        if (reportAgain != nullptr) {
            Onboard::IOnboardServer* server = std::exchange(reportAgain, nullptr);
            server->routeCollisionEvent.emit(batch.front().first); // on the timer's thread
        }
        std::lock_guard<std::mutex> lock(mutex_);
        fired.push_back(batch);
        changed_.notify_all();
    }
    bool WaitForBatches(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return fired.size() >= count; });
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return fired.size();
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    bool callBack = false;
    Onboard::IOnboardServer* reportAgain = nullptr; // once: a collision from the handler
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> fired;

private:
    TMCManagerImpl& manager_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

class TMCManagerImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.Write(root);
        root.MakeHostFolder(L"\\Storage Card\\Ruvato");
        server = new FakeServer(&clock);
        serverPtr = OnboardServerPtr(server);
        ASSERT_TRUE(server->store->Open(TrafficFixture::kTmcFolder, L"en"));
        platform::SetFakeTickCount(10000);
    }
    void TearDown() override {
        platform::UseRealTickCount();
        GNSDevice::releaseInstance();
    }

    // Two messages through the data source, as 8A groups of the service.
    void Broadcast() {
        const RdsGroupWriter service(TrafficFixture::kPi);
        for (const RdsGroup& group :
             {service.Single(Message(101, 5003)), service.Single(Message(401, 5002))})
            server->source->queueData(RdsGroupWriter::FirstWord(group),
                                      RdsGroupWriter::SecondWord(group));
    }

    // Moves virtual time on and lets the route timer's queue fire what is due.
    void Advance(DWORD ms, TMCManagerImpl& manager) {
        ticks += ms;
        platform::SetFakeTickCount(ticks);
        manager.timerQueue().reschedule(0xFFFFFFF0u, 0);
    }

    TempDeviceRoot root;
    TrafficFixture fixture;
    TestTrafficClock clock{1798372800};
    FakeServer* server = nullptr;
    OnboardServerPtr serverPtr;
    DWORD ticks = 10000;
};

RUVATO_THREADED_SUITE(TMCManagerImplTest);

TEST_F(TMCManagerImplTest, StoreMessagesFillTheTableAndTheStatus) {
    TMCManagerImpl manager(kIni);
    manager.setServer(serverPtr);
    Broadcast();
    const std::vector<TMCMessage>* list = manager.getMessageList();
    ASSERT_EQ(list->size(), 2u);
    TMCStatus status;
    manager.getStatus(status);
    EXPECT_EQ(status.status, 2u);
    EXPECT_EQ(status.messageCount, 2u);
    const std::uint32_t id = list->front().m_id;
    EXPECT_EQ(manager.acceptMessage(id), 1);
    EXPECT_EQ(server->accepted, (std::vector<std::uint32_t>{id}));
    EXPECT_EQ(manager.getMessageList()->front().m_state, 0);
    manager.detach();
}

TEST_F(TMCManagerImplTest, ATunerCommandBeforeTheReceiverIsReadyWaitsForInitTuner) {
    TMCManagerImpl manager(kIni);
    manager.setServer(serverPtr);
    EXPECT_EQ(manager.ControlTuner(80, 1, 0x1234), 0u); // status 0: only recorded
    std::uint32_t frequency = 0, health = 0;
    std::wstring name;
    std::int32_t pi = 0;
    manager.getStationInfo(frequency, health, name, pi);
    EXPECT_EQ(pi, 0x1234);
    EXPECT_EQ(frequency, 876u);
    std::vector<std::wstring> traces;
    platform::SetDebugOutputSink([&](const wchar_t* text) { traces.push_back(text); });
    manager.FireStatus(1); // the receiver became ready
    platform::SetDebugOutputSink({});
    EXPECT_EQ(traces, (std::vector<std::wstring>{L"FireStatus -> InitTuner()\n", L"InitTuner()\n",
                                                 L"ControlTuner -> default\n"}));
    manager.detach();
}

// The receiver becoming ready on the data source's thread and a tuner command on the main
// thread meet: whichever comes second runs InitTuner, so the tuner is set up exactly once.
TEST_F(TMCManagerImplTest, ATunerCommandMeetingTheReceiverReadyOnAnotherThreadTunesOnce) {
    std::mutex tracesMutex;
    int initTuners = 0;
    platform::SetDebugOutputSink([&](const wchar_t* text) {
        std::lock_guard<std::mutex> lock(tracesMutex);
        if (std::wstring(text) == L"InitTuner()\n")
            ++initTuners;
    });
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        TMCManagerImpl manager(kIni);
        manager.setServer(serverPtr);
        std::latch start(1);
        std::thread source([&] {
            start.wait();
            manager.FireStatus(1);
        });
        start.count_down();
        manager.ControlTuner(81, 1, static_cast<DWORD>(-1));
        source.join();
        TMCStatus status;
        manager.getStatus(status);
        EXPECT_EQ(status.status, 1u);
        manager.detach();
    }
    platform::SetDebugOutputSink({});
    EXPECT_EQ(initTuners, kRounds);
}

TEST_F(TMCManagerImplTest, DetachWritesTheFrequencyAndPiCodeEvenWhenNeverRead) {
    {
        TMCManagerImpl manager(kIni);
        manager.detach();
    }
    CProfileManager::Pointer profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles->OpenFile(kIni, true));
    EXPECT_EQ(profiles->ReadInt(kIni, L"TMC", L"LastKnownFreq", 0), 876);
    EXPECT_EQ(profiles->ReadInt(kIni, L"TMC", L"LastKnownPiCode", 0), -1);
    profiles->CloseFile(kIni);
}

TEST_F(TMCManagerImplTest, SimulateRdsCopiesRdsFilesAndReplaysOthers) {
    constexpr wchar_t kTarget[] = L"\\My Documents\\SIMULATE.RDS";
    root.WriteHostFile(GpsTmc::kRdsLogPath, "");
    root.WriteHostFile(L"\\Nav\\trip.rds", "D301840F24655002\n");
    root.WriteHostFile(L"\\Nav\\TRIP2.Rds", "D301840F24655003\n");
    root.WriteHostFile(L"\\Nav\\trip.txt", "D301840F24655004\n");
    struct Case {
        const wchar_t* path;
        bool result;
        const char* target; // SIMULATE.RDS afterwards
        bool device;        // the receiver opened on port 0
    };
    const Case cases[] = {
        {L"ds", false, "", false}, // too short to tell
        {L"\\Nav\\trip.rds", true, "D301840F24655002\n", true},
        {L"\\Nav\\TRIP2.Rds", true, "D301840F24655003\n", true},             // any case
        {L"\\my documents\\simulate.rds", true, "D301840F24655003\n", true}, // not copied
        {L"\\Nav\\trip.txt", true, "D301840F24655003\n", false}, // replayed by the source
        {L"\\Nav\\missing.rds", false, "D301840F24655003\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        TMCManagerImpl manager(kIni);
        manager.setServer(serverPtr);
        manager.openReceiver(5, false, 0, nullptr); // the device last opened on port 5
        manager.closeReceiver();
        EXPECT_EQ(manager.simulateRDS(c.path), c.result);
        EXPECT_EQ(manager.isRDSSimulation(), c.result);
        EXPECT_EQ(root.HostFileExists(kTarget) ? root.ReadHostFile(kTarget) : "", c.target);
        EXPECT_EQ(platform::GpsTmcLastPortValue() == 0, c.device);
        manager.closeReceiver();
        manager.detach();
    }
}

TEST_F(TMCManagerImplTest, RouteNoticesComeSixtySecondsAfterTheLastCollision) {
    TMCManagerImpl manager(kIni);
    manager.setServer(serverPtr);
    manager.setRouting(RoutingImplPtr(new NavigatingRouting));
    auto* voice = new SpokenSentences;
    manager.setSoundPlayer(SoundPlayerPtr(voice));
    manager.setTMCMode(2);
    Broadcast();
    const std::vector<TMCMessage> list = *manager.getMessageList();
    ASSERT_EQ(list.size(), 2u);
    const std::uint32_t first = list[0].m_id;
    const std::uint32_t second = list[1].m_id;
    NoticeRecorder recorder(manager);
    recorder.callBack = true; // the listener calls back into the manager

    server->routeCollisionEvent.emit(first);
    Advance(40000, manager);
    server->routeCollisionEvent.emit(second); // restarts the timer
    Advance(40000, manager);
    EXPECT_EQ(recorder.Count(), 0u); // 80 s after the first, 40 s after the second
    Advance(20001, manager);
    ASSERT_TRUE(recorder.WaitForBatches(1));
    EXPECT_EQ(recorder.fired[0].size(), 2u);
    EXPECT_EQ(server->accepted.size(), 1u);

    // A removed collision still waiting only drops its id.
    recorder.callBack = false;
    server->routeCollisionEvent.emit(first);
    server->collisionRemovedEvent.emit(first);
    server->routeCollisionEvent.emit(second);
    Advance(60001, manager);
    ASSERT_TRUE(recorder.WaitForBatches(2));
    EXPECT_EQ(recorder.fired[1],
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{second, 0u}}));
    // Mode 2: each batch with messages on the route is announced.
    EXPECT_EQ(voice->Said(),
              (std::vector<std::wstring>{L"(stop)", L"[TMCOnRoute]", L"(stop)", L"[TMCOnRoute]"}));
    manager.detach();
}

TEST_F(TMCManagerImplTest, InModeZeroCollisionsStillGiveNoticesButRemovalsQueueNothing) {
    TMCManagerImpl manager(kIni);
    manager.setServer(serverPtr);
    manager.setRouting(RoutingImplPtr(new NavigatingRouting));
    Broadcast();
    const std::uint32_t first = manager.getMessageList()->front().m_id;
    const std::uint32_t second = manager.getMessageList()->back().m_id;
    NoticeRecorder recorder(manager);
    manager.acceptMessage(second);
    server->collisionRemovedEvent.emit(second); // mode 0: not queued
    server->routeCollisionEvent.emit(first);
    Advance(60001, manager);
    ASSERT_TRUE(recorder.WaitForBatches(1));
    ASSERT_EQ(recorder.fired[0].size(), 1u);
    EXPECT_EQ(recorder.fired[0][0], std::make_pair(first, 0u));
    manager.detach();
}

// The GPS manager's receiver kind 2 opens the built-in receiver for TMC on the second port:
// port 2 when none is set and GPS uses port 1, else port 1.
TEST_F(TMCManagerImplTest, KindTwoOpensTheBuiltInTmcReceiverOnTheSecondPort) {
    root.WriteHostFile(GpsTmc::kRdsLogPath, "");
    TMCManagerPtr tmc(new TMCManagerImpl(kIni));
    tmc->setServer(serverPtr);
    GPSManagerImpl gps(kIni);
    gps.setTMCManager(tmc);
    struct Case {
        std::int32_t port, second;
        DWORD opened;
    };
    for (const Case& c : {Case{1, 0, 2}, Case{3, 0, 1}, Case{1, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << c.port << " " << c.second);
        GpsPortSettings settings;
        settings.receiverType = GPSManagerImpl::kSerialWithBuiltInTmc;
        settings.portNumber = c.port;
        settings.extTmcPort = c.second;
        gps.applyPortSettings(settings);
        EXPECT_EQ(platform::GpsTmcLastPortValue(), c.opened);
        EXPECT_FALSE(tmc->isRDSSimulation());
    }
    tmc->closeReceiver();
    tmc->detach();
}

// The traffic town with a server, the GPS manager replaying a fix at Westgate, the routing
// manager navigating east along the B7 and the TMC manager wired to both, as the facade
// wires them.
class TMCRouteCollisionTest : public ::testing::Test {
protected:
    static constexpr wchar_t kGpsIni[] = L"\\GPS\\DUZED.ini";

    void SetUp() override {
        fixture.Write(root);
        FixtureTown town = fixture.map->Town();
        town.routingPageSize = 512;
        WriteTownRouteData(town, root, TrafficFixture::kMapFolder);
        root.MakeHostFolder(L"\\Storage Card\\Ruvato");
        root.MakeHostFolder(L"\\Prog");
        IniTextWriter()
            .Set(L"Operation", L"OperationTimeOut", 1)
            .Set(L"Operation", L"PredictionActive", 0)
            .Set(L"Parser", L"AutoDetectEnabled", 0)
            .Set(L"Default GPS", L"NmeaTimeOut", 3600000)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,")
            .WriteTo(root, kGpsIni);
        const std::wstring map =
            std::wstring(TrafficFixture::kMapFolder) + L"\\" + fixture.map->LevelFileName();
        IniTextWriter()
            .Set(L"Map", L"Path", map.c_str())
            .Set(L"GPS", L"Settings", kGpsIni)
            .WriteTo(root, OnboardServerImpl::kConfigurationFile);
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(datasets, cache);
        server = CreateIOnboardServer(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets),
                                      datasets);
        ASSERT_TRUE(server && server->OpenMap(map.c_str()));
        server->GetTMCMessageStore(store);
        ASSERT_TRUE(store && store->Open(TrafficFixture::kTmcFolder, L"en"));

        gps = GPSManagerPtr(new GPSManagerImpl(kIni));
        gps->setServer(server, datasets);
        routing = RoutingImplPtr(new RoutingImpl(L"\\Prog\\"));
        routing->setServer(server);
        routing->setGPSManager(std::make_shared<GPSManagerLink>(gps));
        tmc = TMCManagerPtr(new TMCManagerImpl(kIni));
        tmc->setServer(server);
        tmc->setRouting(routing);
        routing->setTMCManager(tmc);
    }
    void TearDown() override {
        platform::UseRealTickCount();
        if (tmc)
            tmc->detach();
        if (routing)
            routing->stopNavigation();
        routing = RoutingImplPtr();
        tmc = TMCManagerPtr();
        gps = GPSManagerPtr();
        GNSDevice::releaseInstance();
    }

    // A valid fix at Westgate, heading east.
    void Fix() {
        root.WriteHostFile(L"\\GPS\\westgate.nmea",
                           NmeaDriveWriter::Drive({DriveFix{13.402, 52.50, 36.0, 90.0, 43200}}));
        ASSERT_EQ(gps->startReplayAndWait(L"\\GPS\\westgate.nmea", 60000), WAIT_OBJECT_0);
    }

    TempDeviceRoot root;
    TrafficFixture fixture;
    MapDatasetPtr datasets;
    OnboardServerPtr server;
    TMCMessageStorePtr store;
    GPSManagerPtr gps;
    RoutingImplPtr routing;
    TMCManagerPtr tmc;
};

// Counts the routes and collisions the server reports; on route notices, answers as the map
// view does when the driver wants the traffic avoided. Bounded waits.
class CollisionAnswer {
public:
    CollisionAnswer(Onboard::IOnboardServer& server, TMCManagerImpl& manager)
        : server_(server), manager_(manager) {
        server_.newRouteEvent.connect(this, &CollisionAnswer::OnRoute);
        server_.routeCollisionEvent.connect(this, &CollisionAnswer::OnCollision);
        manager_.routeMessagesEvent.connect(this, &CollisionAnswer::OnNotices);
    }
    ~CollisionAnswer() {
        server_.newRouteEvent.disconnect(this);
        server_.routeCollisionEvent.disconnect(this);
        manager_.routeMessagesEvent.disconnect(this);
    }
    CollisionAnswer(const CollisionAnswer&) = delete;
    CollisionAnswer& operator=(const CollisionAnswer&) = delete;

    void OnRoute(const RouteResult* route) { Note(routes, route->code); }
    void OnCollision(std::uint32_t id) { Note(collisions, static_cast<std::int32_t>(id)); }
    void OnNotices(const std::list<TMCRouteNotice>* notices) {
        Note(noticed, static_cast<std::int32_t>(notices->front().message.m_id));
        manager_.checkRouteCollision(nullptr);
    }
    bool WaitFor(const std::vector<std::int32_t>& list, std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return list.size() >= count; });
    }
    std::vector<std::int32_t> Copy(const std::vector<std::int32_t>& list) {
        std::lock_guard<std::mutex> lock(mutex_);
        return list;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    std::vector<std::int32_t> routes;     // their result codes
    std::vector<std::int32_t> collisions; // message ids
    std::vector<std::int32_t> noticed;    // the first id of each notice list

private:
    void Note(std::vector<std::int32_t>& list, std::int32_t value) {
        std::lock_guard<std::mutex> lock(mutex_);
        list.push_back(value);
        changed_.notify_all();
    }

    Onboard::IOnboardServer& server_;
    TMCManagerImpl& manager_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

RUVATO_THREADED_SUITE(TMCRouteCollisionTest);

TEST_F(TMCRouteCollisionTest, ANoticeTheDriverAnswersRecalculatesTheRouteFromThePosition) {
    Fix();
    routing->setRoutingMode(1); // the route checks resume once navigation has its route
    tmc->setTMCMode(1);
    auto* voice = new SpokenSentences;
    tmc->setSoundPlayer(SoundPlayerPtr(voice));
    tmc->setAdviceFlagQuery([] { return true; });
    CollisionAnswer answer(*server, *tmc);
    TestRouteManager* route = new TestRouteManager;
    RouteManagerPtr routePtr(route);
    route->add(GeoPointF{13.48f, 52.51f}, L"East Road");
    IRouteTarget* failed = nullptr;
    ASSERT_EQ(routing->startNavigation(routePtr, failed, nullptr, 0), RouteResult::kCalculated);
    ASSERT_TRUE(answer.WaitFor(answer.routes, 1));

    // Queuing traffic in Kingsbridge Centre, on Bridge Street: on the route.
    const DWORD start = GetTickCount();
    platform::SetFakeTickCount(start);
    store->ReceiveMessage(Message(101, 5002));
    ASSERT_TRUE(answer.WaitFor(answer.collisions, 1));
    EXPECT_NE(tmc->routeTimerId(), -1);
    platform::SetFakeTickCount(start + TMCManagerImpl::kRouteQuietMs + 1);
    tmc->timerQueue().reschedule(0xFFFFFFF0u, 0);
    ASSERT_TRUE(answer.WaitFor(answer.noticed, 1));
    EXPECT_EQ(answer.Copy(answer.noticed).front(), answer.Copy(answer.collisions).front());
    // The answer reached the routing manager: a new route from the position, through the
    // server.
    ASSERT_TRUE(answer.WaitFor(answer.routes, 2));
    EXPECT_EQ(answer.Copy(answer.routes)[1], RouteResult::kCalculated);
    // Mode 1 announces no notices; the answer is announced, with the beep the facade's
    // advice flag asks for.
    EXPECT_EQ(voice->Said(),
              (std::vector<std::wstring>{L"(stop)", L"[Beep] [TrafficJamCollideWithRoute]"}));
}

// The server reports its events in order on its thread: once the navigation route is
// reported, anything asked for before it would have been reported too.
TEST_F(TMCRouteCollisionTest, IdleNothingIsRecalculatedAndInRoutingModeTwoTheChecksStayPaused) {
    Fix();
    CollisionAnswer answer(*server, *tmc);
    tmc->checkRouteCollision(nullptr); // not navigating: nothing to recalculate
    routing->rerouteFromPosition(nullptr);
    tmc->setTMCMode(1);
    TestRouteManager* route = new TestRouteManager;
    RouteManagerPtr routePtr(route);
    route->add(GeoPointF{13.48f, 52.51f}, L"East Road");
    IRouteTarget* failed = nullptr;
    ASSERT_EQ(routing->startNavigation(routePtr, failed, nullptr, 0), RouteResult::kCalculated);
    ASSERT_TRUE(answer.WaitFor(answer.routes, 1));
    EXPECT_EQ(answer.Copy(answer.routes).size(), 1u);
    // The calculation paused the checks and routing mode 2 does not resume them: the message
    // on the route is not reported before the recalculation asked for after it.
    store->ReceiveMessage(Message(101, 5002));
    tmc->checkRouteCollision(nullptr);
    ASSERT_TRUE(answer.WaitFor(answer.routes, 2));
    EXPECT_EQ(answer.Copy(answer.routes)[1], RouteResult::kCalculated);
    EXPECT_TRUE(answer.Copy(answer.collisions).empty());
}

} // namespace
