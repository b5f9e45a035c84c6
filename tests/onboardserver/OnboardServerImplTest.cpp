#include "onboardserver/OnboardServerImpl.h"

#include "framework/config/ProfileFunctions.h"
#include "framework/core/ErrorInfo.h"
#include "guidance/AdviceKind.h"
#include "guidance/SpokenDistances.h"
#include "mapdata/overmap/OvermapEngine.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/OvermapDrawer.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerErrors.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include "framework/geo/GeoMath.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kGpsIni[] = L"\\GPS\\DUZED.ini";
constexpr wchar_t kDrive[] = L"\\GPS\\drive.nmea";
const std::wstring kTownMap = L"\\Maps\\Bramwick\\Bramwick.lvl";

// Crossings of the fixture town: the west end of Main Street, where Mill Lane leaves it, the
// north end of Mill Lane, the west end of Church Walk, the end of Main Street.
const GeoPointF kMainWest{13.40f, 52.50f};
const GeoPointF kMillLane{13.41f, 52.50f};
const GeoPointF kMillNorth{13.41f, 52.51f};
const GeoPointF kChurchWest{13.405f, 52.51f};
const GeoPointF kMainEast{13.42f, 52.505f};

FixtureTown Town() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    return town;
}

GPSPosition At(const GeoPointF& p) {
    GPSPosition position;
    position.fix.longitude = p.x;
    position.fix.latitude = p.y;
    return position;
}

// A route point at a position, as a caller places one on the nearest road.
RoutePointPtr Point(const GeoPointF& p) {
    RoutePointCandidate c;
    c.placedPoint = c.referencePoint = p;
    return RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {c}));
}

// Records every event of a server with the thread it came on; bounded waits.
class ServerRecorder {
public:
    explicit ServerRecorder(Onboard::IOnboardServer& server) : server_(server) {
        server_.positionEvent.connect(this, &ServerRecorder::OnPosition);
        server_.newRouteEvent.connect(this, &ServerRecorder::OnRoute);
        server_.newAdviceEvent.connect(this, &ServerRecorder::OnAdvice);
        server_.recalculationStartedEvent.connect(this, &ServerRecorder::OnStarted);
        server_.recalculationFinishedEvent.connect(this, &ServerRecorder::OnFinished);
    }
    ~ServerRecorder() {
        server_.positionEvent.disconnect(this);
        server_.newRouteEvent.disconnect(this);
        server_.newAdviceEvent.disconnect(this);
        server_.recalculationStartedEvent.disconnect(this);
        server_.recalculationFinishedEvent.disconnect(this);
    }
    ServerRecorder(const ServerRecorder&) = delete;
    ServerRecorder& operator=(const ServerRecorder&) = delete;

    void OnPosition(const GPSPosition* p) { Note("position", p->matchFlag != 0); }
    void OnRoute(const RouteResult* r) {
        Note("route", r->code == RouteResult::kCalculated, r->length);
    }
    void OnAdvice(AdvicePtr a) {
        AdviceSentencePtr sentence = a && a->getFlag() ? a->buildOutput() : AdviceSentencePtr();
        if (sentence) {
            std::lock_guard<std::mutex> lock(mutex_);
            advices_.push_back(
                std::to_string(sentence->getKind()) + " " +
                std::string(sentence->getListText().begin(), sentence->getListText().end()));
            distances_.push_back(sentence->getManoeuvreDistance());
        }
        Note("advice", static_cast<bool>(sentence));
    }
    void OnStarted(Onboard::IOnboardServer::RecalculationStart s) {
        Note("started", s.second == 0);
    }
    void OnFinished() { Note("finished", true); }

    bool WaitFor(const char* what, std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] { return CountLocked(what) >= n; });
    }
    std::size_t Count(const char* what) {
        std::lock_guard<std::mutex> lock(mutex_);
        return CountLocked(what);
    }
    std::vector<std::string> Order() {
        std::lock_guard<std::mutex> lock(mutex_);
        return order_;
    }
    // True when every event came on one thread other than the test's, with a sound argument.
    bool AllOnOneWorkerThread() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sound_ && threads_.size() == 1 && *threads_.begin() != GetCurrentThreadId();
    }
    // Each new advice as its kind and the text of its first sentence.
    std::vector<std::string> Advices() {
        std::lock_guard<std::mutex> lock(mutex_);
        return advices_;
    }
    // Metres from the car to the manoeuvre, of each advice above.
    std::vector<std::int32_t> AdviceDistances() {
        std::lock_guard<std::mutex> lock(mutex_);
        return distances_;
    }
    std::vector<std::int32_t> RouteLengths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return routeLengths_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void Note(const char* what, bool sound, std::int32_t routeLength = -1) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (routeLength >= 0) {
            routeLengths_.push_back(routeLength);
        }
        order_.push_back(what);
        threads_.insert(GetCurrentThreadId());
        sound_ = sound_ && sound;
        changed_.notify_all();
    }
    std::size_t CountLocked(const char* what) const {
        return static_cast<std::size_t>(std::count(order_.begin(), order_.end(), what));
    }

    Onboard::IOnboardServer& server_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> order_;
    std::set<DWORD> threads_;
    std::vector<std::int32_t> routeLengths_;
    std::vector<std::string> advices_;
    std::vector<std::int32_t> distances_;
    bool sound_ = true;
};

// Counts the positions a GPS receiver fires, and those matched to a road; bounded waits.
class ReceiverPositions {
public:
    explicit ReceiverPositions(GpsReceiver& receiver) : receiver_(receiver) {
        receiver_.positionEvent.connect(this, &ReceiverPositions::OnPosition);
    }
    ~ReceiverPositions() { receiver_.positionEvent.disconnect(this); }
    ReceiverPositions(const ReceiverPositions&) = delete;
    ReceiverPositions& operator=(const ReceiverPositions&) = delete;
    void OnPosition(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++all_;
        matched_ += p->matchFlag != 0 ? 1 : 0;
        changed_.notify_all();
    }
    bool WaitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] { return all_ >= n; });
    }
    std::size_t Matched() {
        std::lock_guard<std::mutex> lock(mutex_);
        return matched_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    GpsReceiver& receiver_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t all_ = 0;
    std::size_t matched_ = 0;
};

// Records the progress a calculation reports; can ask it to stop.
class RecordingProgress : public IRouteProgress {
public:
    bool IsCancelled() override {
        ++polls;
        return cancel;
    }
    void SetProgress(std::int32_t percent) override { percents.push_back(percent); }
    std::vector<std::int32_t> percents;
    int polls = 0;
    bool cancel = false;
};

class OnboardServerImplTest : public ::testing::Test {
protected:
    OnboardServerImplTest() : town(Town()), map(town) {
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
        // A second database without routing data, and a folder that is no database.
        map.WriteFolder(root, L"\\Maps\\Aldham");
        root.WriteHostFile(L"\\Maps\\Notes\\readme.txt", "not a map");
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
        config.Set(L"Map", L"Path", kTownMap.c_str()).Set(L"GPS", L"Settings", kGpsIni);
        config.WriteTo(root, OnboardServerImpl::kConfigurationFile);
    }

    OnboardServerPtr Create() {
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(datasets, cache);
        return CreateIOnboardServer(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets),
                                    datasets);
    }

    // A drive along the corners at about 10 m a second, a fix every second.
    static std::vector<DriveFix> Drive(const std::vector<GeoPointF>& corners) {
        std::vector<DriveFix> fixes;
        std::uint32_t second = 43200;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            const GeoPointF& a = corners[i - 1];
            const GeoPointF& b = corners[i];
            const double metres = FlatDistance(a, b.x, b.y);
            const double course =
                std::fmod(std::atan2((b.x - a.x) * std::cos(a.y * 3.14159265 / 180.0), b.y - a.y) *
                                  180.0 / 3.14159265 +
                              360.0,
                          360.0);
            const int steps = static_cast<int>(metres / 10.0);
            for (int k = 0; k < steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                fixes.push_back(
                    DriveFix{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 36.0, course, second++});
            }
        }
        return fixes;
    }
    void WriteDrive(const std::vector<GeoPointF>& corners) {
        root.WriteHostFile(kDrive, NmeaDriveWriter::Drive(Drive(corners)));
    }

    // Drives the receiver through its feed source at the pace of a receiver that sends a fix a
    // second: each fix is pushed once the receiver has reported the one before, so every fix
    // is a position of its own however fast or loaded the machine is.
    // Counts the positions matched to a road, each of which the server handles.
    static ::testing::AssertionResult
    FeedDrive(GpsReceiver& receiver, const std::vector<GeoPointF>& corners, std::size_t& matched) {
        receiver.setMode(3);
        if (!receiver.HasFeedSource()) {
            return ::testing::AssertionFailure() << "no feed source";
        }
        ReceiverPositions positions(receiver);
        const std::vector<DriveFix> fixes = Drive(corners);
        for (std::size_t i = 0; i < fixes.size(); ++i) {
            const std::string text = NmeaDriveWriter::Sentences(fixes[i]);
            if (receiver.feedSentence(std::wstring(text.begin(), text.end())) !=
                    GpsReceiver::kSuccess ||
                !positions.WaitFor(i + 1)) {
                return ::testing::AssertionFailure() << "fix " << i << " was not reported";
            }
        }
        matched = positions.Matched();
        return ::testing::AssertionSuccess();
    }

    TempDeviceRoot root;
    FixtureTown town;
    FixtureMapWriter map;
    MapDatasetPtr datasets;
};

RUVATO_THREADED_SUITE(OnboardServerImplTest);

TEST_F(OnboardServerImplTest, OpensTheConfiguredMapAndAnswersItsModules) {
    OnboardServerPtr server = Create();
    ASSERT_TRUE(server);
    StreetIndexPtr index;
    server->GetStreetIndex(index);
    EXPECT_FALSE(index); // no map open yet
    EXPECT_TRUE(server->OpenMap(nullptr));
    EXPECT_TRUE(datasets->IsOpen());

    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    server->GetRetrievalEngine(engine);
    EXPECT_EQ(engine.get(), static_cast<RetrievalEngine::IRetrievalEngine*>(datasets.get()));
    server->GetStreetIndex(index);
    EXPECT_TRUE(index);
    RoutingEnginePtr routing;
    server->GetRoutingEngine(routing);
    ASSERT_TRUE(routing);
    EXPECT_TRUE(routing->IsOpen()); // the town's routing data beside the map
    RoutingGraphPtr graph;
    routing->GetRoutingGraph(graph);
    EXPECT_TRUE(graph);
    GpsReceiverPtr receiver;
    server->GetGPSReceiver(receiver);
    EXPECT_TRUE(receiver);
    TMCMessageStorePtr store;
    server->GetTMCMessageStore(store);
    EXPECT_TRUE(store);
    RDSDataSourcePtr first, second;
    server->GetTMCDataSource(first);
    server->GetTMCDataSource(second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get()); // made once

    EXPECT_EQ(server->GetGuidanceStatus(), 0u);
    server->SetAdviceSettings(AdviceSettings{0, 4, 1, 0, 0});
    EXPECT_EQ(server->GetGuidanceStatus(), 4u);
}

TEST_F(OnboardServerImplTest, AServerOnTheMapDrawerOpensItsMapsThroughTheDrawer) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 1024);
    CreateDatasets(datasets, cache);
    OvermapEnginePtr overmap;
    // The drawer's levels need their style files.
    mpl_writer::WriteFixtureStyles(
        root, L"\\Maps\\Bramwick",
        {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
    CreateOvermapEngine(overmap, cache, &DrawStyleSetFactory::Instance());
    ASSERT_TRUE(overmap);
    vexo::RefCntPtr<OvermapDrawer, vexo::MTModel> drawer(new OvermapDrawer(overmap));
    OnboardServerPtr server = CreateIOnboardServer(vexo::IntfPtr<IMapDrawer>(drawer), datasets);
    ASSERT_TRUE(server);

    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrieval;
    server->GetRetrievalEngine(retrieval);
    EXPECT_FALSE(retrieval); // no map open yet
    EXPECT_FALSE(server->OpenMap(L"\\Maps\\Nowhere\\Nowhere.lvl"));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), OnboardServerError::MapNotOpened);
    EXPECT_FALSE(overmap->IsMapLoaded());

    ASSERT_TRUE(server->OpenMap(nullptr));
    EXPECT_TRUE(overmap->IsMapLoaded());
    // The retrieval engine is the drawer's dataset of the most detailed level.
    const MapDatasetPtr level = drawer->GetRetrievalEngine(0.0f, nullptr);
    ASSERT_TRUE(level);
    server->GetRetrievalEngine(retrieval);
    ASSERT_TRUE(retrieval);
    EXPECT_EQ(retrieval.get(), static_cast<RetrievalEngine::IRetrievalEngine*>(level.get()));
    StreetIndexPtr index;
    server->GetStreetIndex(index);
    EXPECT_TRUE(index);
    RouteResult route(RouteResult::kNoRoute);
    server->CalculateRouteFromPoints(route, At(kMainWest), Point(kMainEast), 0, nullptr, -1);
    EXPECT_EQ(route.code, RouteResult::kCalculated);
    AdvicePtr advices;
    server->GetAdvices(advices, nullptr, 0);
    EXPECT_TRUE(advices);
}

TEST(OnboardServerFactoryTest, AnEmptyDrawerMakesNoServer) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 1024);
    MapDatasetPtr datasets;
    CreateDatasets(datasets, cache);
    EXPECT_FALSE(CreateIOnboardServer(vexo::IntfPtr<IMapDrawer>(), datasets));
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), OnboardServerError::kModuleId);
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), OnboardServerError::NoMap);
}

TEST_F(OnboardServerImplTest, MapsThatCannotOpenAreClearFailures) {
    OnboardServerPtr server = Create();
    ASSERT_TRUE(server);
    EXPECT_FALSE(server->OpenMap(L"\\Maps\\Nowhere\\Nowhere.lvl"));
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), OnboardServerError::kModuleId);
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), OnboardServerError::MapNotOpened);
    IniTextWriter empty;
    empty.Set(L"Map", L"DatabaseFolder", L"\\Maps");
    empty.WriteTo(root, OnboardServerImpl::kConfigurationFile);
    EXPECT_FALSE(server->OpenMap(nullptr));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), OnboardServerError::NoMapConfigured);
    // Without a map, a route is a clear failure too: there is no route data.
    RouteResult result(RouteResult::kCalculated);
    server->CalculateRouteFromPoints(result, At(kMainWest), Point(kMainEast), 0, nullptr, -1);
    EXPECT_EQ(result.code, RoutingEngine::kNoRouteData);
    EXPECT_FALSE(result.route);
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), OnboardServerError::NoRoutingData);

    // Points that name no place are refused before any search, on an open map too.
    ASSERT_TRUE(server->OpenMap(kTownMap.c_str()));
    struct Case {
        const char* name;
        std::list<RoutePointPtr> points;
    } cases[] = {
        {"no points", {}},
        {"an empty pointer", {RoutePointPtr()}},
        {"a point without candidates", {RoutePointPtr(new RoutePoint())}},
        {"a good point, then a bad one", {Point(kMainEast), RoutePointPtr(new RoutePoint())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t value = 7;
        server->CalculateRoute(result, At(kMainWest), c.points, 0, value, nullptr, 1);
        EXPECT_EQ(result.code, RouteResult::kNoRoute);
        EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), OnboardServerError::BadRoutePoint);
        EXPECT_EQ(value, 0u);
    }
}

TEST_F(OnboardServerImplTest, TheDatabaseListNamesTheMapFoldersAndActivatesOne) {
    OnboardServerPtr server = Create();
    ASSERT_TRUE(server);
    DatabaseListPtr list;
    server->GetDatabaseList(list, false);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetEntry(0)->GetName(), L"Aldham");
    EXPECT_EQ(list->GetEntry(1)->GetName(), L"Bramwick");
    EXPECT_FALSE(list->GetEntry(2));
    DatabaseListPtr again;
    server->GetDatabaseList(again, false);
    EXPECT_EQ(again.get(), list.get()); // kept until a rescan
    map.WriteFolder(root, L"\\Maps\\Coldby");
    server->GetDatabaseList(again, true);
    EXPECT_EQ(again->GetCount(), 3u);

    // Activating opens the map and records it as the one to open next time.
    ASSERT_TRUE(list->GetEntry(0)->Activate());
    EXPECT_TRUE(datasets->IsOpen());
    std::wstring recorded;
    GetIniString(recorded, L"Map", L"Path", OnboardServerImpl::kConfigurationFile, L"");
    EXPECT_EQ(recorded, L"\\Maps\\Aldham\\Bramwick.lvl");
    EXPECT_EQ(list->GetEntry(0)->GetPath(), recorded);
    // An entry whose map is damaged does not activate; an entry outliving its server neither.
    root.WriteHostFile(L"\\Maps\\Coldby\\Bramwick.lvl", "broken");
    DatabaseEntryPtr coldby = again->GetEntry(2);
    EXPECT_FALSE(coldby->Activate());
    server = OnboardServerPtr();
    EXPECT_FALSE(list->GetEntry(1)->Activate());
}

TEST_F(OnboardServerImplTest, RoutesFromAPositionToADestinationAndThroughSeveralPoints) {
    OnboardServerPtr server = Create();
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->OpenMap(kTownMap.c_str()));
    ServerRecorder recorder(*server);

    RecordingProgress direct;
    RouteResult toEast(RouteResult::kNoRoute);
    server->CalculateRouteFromPoints(toEast, At(kMainWest), Point(kMainEast), 0, &direct, -1);
    ASSERT_EQ(toEast.code, RouteResult::kCalculated);
    ASSERT_TRUE(toEast.getRouteGeometry());
    // The position at the west end of Main Street is placed half way along the street's first
    // piece (off the road's end); the route then follows Main Street to its end, on the shapes
    // of the map.
    EXPECT_NEAR(toEast.length, 677 / 2 + 894, 30);
    std::vector<GeoPointF> driven;
    for (RoutePtr walk = toEast.route->NewFromStart(); walk->IsValid(); walk->Next()) {
        const std::vector<GeoPointF>& shape = walk->GetCurrent()->shape;
        ASSERT_GE(shape.size(), 2u);
        if (!driven.empty()) {
            EXPECT_EQ(FlatDistance(driven.back(), shape.front().x, shape.front().y), 0.0);
        }
        driven.insert(driven.end(), shape.begin(), shape.end());
    }
    ASSERT_FALSE(driven.empty());
    EXPECT_LT(FlatDistance(driven.front(), 13.405f, 52.50f), 1.0);
    EXPECT_LT(FlatDistance(driven.back(), kMainEast.x, kMainEast.y), 1.0);
    EXPECT_GT(toEast.travelTime, 0);
    ASSERT_FALSE(direct.percents.empty());
    EXPECT_EQ(direct.percents.back(), 100);
    ASSERT_TRUE(recorder.WaitFor("route", 1));

    // Up Mill Lane and along Church Walk, then back and on along Main Street.
    RecordingProgress via;
    std::uint32_t value = 99;
    RouteResult through(RouteResult::kNoRoute);
    server->CalculateRoute(through, At(kMainWest), {Point(kChurchWest), Point(kMainEast)}, 1, value,
                           &via, 1);
    ASSERT_EQ(through.code, RouteResult::kCalculated);
    EXPECT_GT(through.length, toEast.length + 1000);
    // The engine's progress over both passes through the via point: the first pass ends at 50,
    // the second at 100, and nothing goes back.
    ASSERT_FALSE(via.percents.empty());
    EXPECT_NE(std::find(via.percents.begin(), via.percents.end(), 50), via.percents.end());
    EXPECT_EQ(via.percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(via.percents.begin(), via.percents.end()));
    EXPECT_GE(via.percents.front(), 1);
    EXPECT_EQ(value, 1u); // the last leg starts at the via point, after the position
    ASSERT_TRUE(recorder.WaitFor("route", 2));
    EXPECT_EQ(recorder.RouteLengths(), (std::vector<std::int32_t>{toEast.length, through.length}));

    // A cancelled calculation and an unreachable target leave the active route as it was.
    RecordingProgress cancelled;
    cancelled.cancel = true;
    RouteResult none(RouteResult::kNoRoute);
    server->CalculateRouteFromPoints(none, At(kMainWest), Point(kMainEast), 0, &cancelled, -1);
    EXPECT_EQ(none.code, RoutingEngine::kCancelled);
    server->CalculateRouteFromPoints(none, At(kMainWest), Point(GeoPointF{14.9f, 53.9f}), 0,
                                     nullptr, -1);
    EXPECT_EQ(none.code, RoutingEngine::kTargetUnusable);
    AdvicePtr advices;
    server->GetAdvices(advices, nullptr, 0);
    EXPECT_TRUE(advices);

    server->ClearRoute();
    server->GetAdvices(advices, nullptr, 0);
    EXPECT_FALSE(advices);
    EXPECT_TRUE(recorder.AllOnOneWorkerThread());
    EXPECT_EQ(recorder.Count("route"), 2u);
}

// The routing engine handed out keeps the map its routes read: it still calculates, with the
// shapes of the map, after the server and every other holder of the dataset are gone.
TEST_F(OnboardServerImplTest, TheRoutingEngineHandedOutOutlivesTheServerAndItsDataset) {
    RoutingEnginePtr routing;
    {
        OnboardServerPtr server = Create();
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->OpenMap(kTownMap.c_str()));
        server->GetRoutingEngine(routing);
    }
    datasets.release();
    ASSERT_TRUE(routing);
    RoutePointPtr start;
    routing->CreateRoutePointAt(start, &kMainWest, nullptr);
    ASSERT_TRUE(start);
    RouteResult route(RouteResult::kNoRoute);
    routing->CalculateRoute(route, {start, Point(kMainEast)}, nullptr, nullptr, 0);
    ASSERT_EQ(route.code, RouteResult::kCalculated);
    RoutePtr walk = route.route->NewFromStart();
    ASSERT_TRUE(walk->IsValid());
    EXPECT_GE(walk->GetCurrent()->shape.size(), 2u);
}

TEST_F(OnboardServerImplTest, ADriveOffTheRouteFiresPositionsAdvicesAndARecalculation) {
    OnboardServerPtr server = Create();
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->OpenMap(kTownMap.c_str()));
    ServerRecorder recorder(*server);
    // The route comes down Mill Lane from where the drive begins and turns west along Main
    // Street; the drive comes down Mill Lane too, but turns east.
    const GeoPointF driveStart{13.41f, 52.5098f};
    RouteResult route(RouteResult::kNoRoute);
    server->CalculateRouteFromPoints(route, At(driveStart), Point(kMainWest), 0, nullptr, -1);
    ASSERT_EQ(route.code, RouteResult::kCalculated);
    ASSERT_TRUE(recorder.WaitFor("route", 1));
    AdvicePtr current;
    server->GetCurrentPosition(current);
    EXPECT_FALSE(current); // no matched position yet

    GpsReceiverPtr receiver;
    server->GetGPSReceiver(receiver);
    std::size_t matched = 0;
    ASSERT_TRUE(
        FeedDrive(*receiver, {driveStart, kMillLane, GeoPointF{13.4140f, 52.50f}}, matched));
    // One position per matched fix, once the server has handled what it was given.
    ASSERT_TRUE(recorder.WaitFor("position", matched));
    ASSERT_TRUE(recorder.WaitFor("finished", 1));
    receiver->stop();
    EXPECT_EQ(recorder.Count("position"), matched);

    const std::vector<std::string> order = recorder.Order();
    const auto started = std::find(order.begin(), order.end(), "started");
    ASSERT_NE(started, order.end());
    // The turn was announced far, near and at hand while the car approached it; the new
    // route came between recalculation started and finished.
    EXPECT_EQ(std::count(order.begin(), started, "advice"), 3);
    const std::string turn = std::to_string(AdviceKind::Right) + " Turn right into Main Street";
    const std::vector<std::string> advices = recorder.Advices();
    ASSERT_GE(advices.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(advices.begin(), advices.begin() + 3),
              std::vector<std::string>(3, turn));
    const auto finished = std::find(started, order.end(), "finished");
    ASSERT_NE(finished, order.end());
    EXPECT_NE(std::find(started, finished, "route"), finished);
    EXPECT_TRUE(recorder.AllOnOneWorkerThread());
    server->GetCurrentPosition(current);
    EXPECT_TRUE(current);
}

TEST_F(OnboardServerImplTest, ADriveAlongTheRouteIsAdvisedWithTheTurnsAndStreetsOfTheMap) {
    OnboardServerPtr server = Create();
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->OpenMap(kTownMap.c_str()));
    ServerRecorder recorder(*server);
    // East along Main Street, left into Mill Lane, left into Church Walk and along it to a
    // destination the engine places on it.
    const GeoPointF start{13.402f, 52.50f};
    const GeoPointF target{13.407f, 52.51f};
    RoutingEnginePtr routing;
    server->GetRoutingEngine(routing);
    RoutePointPtr destination;
    routing->CreateRoutePointAt(destination, &target, nullptr);
    ASSERT_TRUE(destination);
    RouteResult route(RouteResult::kNoRoute);
    server->CalculateRouteFromPoints(route, At(start), destination, 0, nullptr, -1);
    ASSERT_EQ(route.code, RouteResult::kCalculated);
    ASSERT_TRUE(recorder.WaitFor("route", 1));

    GpsReceiverPtr receiver;
    server->GetGPSReceiver(receiver);
    std::size_t matched = 0;
    ASSERT_TRUE(FeedDrive(*receiver, {start, kMillLane, kMillNorth, target}, matched));
    ASSERT_TRUE(recorder.WaitFor("position", matched));
    receiver->stop();

    // A fix every 10 m: every announcement is heard once, within its distance of the manoeuvre:
    // far, near and at hand for each turn, then near and at hand for the arrival, which
    // follows the last turn closer than the far announcement's distance.
    using SD = SpokenDistances;
    const std::string mill = std::to_string(AdviceKind::Left) + " Turn left into Mill Lane";
    const std::string church = std::to_string(AdviceKind::Left) + " Turn left into Church Walk";
    const std::string arrival = std::to_string(AdviceKind::Arrival) + " Destination reached@";
    struct Heard {
        std::string advice;
        std::int32_t beyond; // metres from the manoeuvre: more than this
        std::int32_t within; // and at most this
    };
    const std::vector<Heard> expected = {{mill, SD::kNear, SD::kFar},
                                         {mill, SD::kAtHand, SD::kNear},
                                         {mill, -1, SD::kAtHand},
                                         {church, SD::kNear, SD::kFar},
                                         {church, SD::kAtHand, SD::kNear},
                                         {church, -1, SD::kAtHand},
                                         {arrival, SD::kArrived, SD::kNear},
                                         {arrival, -1, SD::kArrived}};
    const std::vector<std::string> advices = recorder.Advices();
    const std::vector<std::int32_t> distances = recorder.AdviceDistances();
    ASSERT_EQ(advices.size(), expected.size()) << ::testing::PrintToString(advices);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(advices[i], expected[i].advice);
        EXPECT_GT(distances[i], expected[i].beyond);
        EXPECT_LE(distances[i], expected[i].within);
    }
    // The drive stays on the route: nothing is calculated again.
    EXPECT_EQ(recorder.Count("started"), 0u);
    EXPECT_TRUE(recorder.AllOnOneWorkerThread());
}

TEST_F(OnboardServerImplTest, ShutsDownWhileTheWorkerThreadIsBusy) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        OnboardServerPtr server = Create();
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->OpenMap(kTownMap.c_str()));
        RouteResult route(RouteResult::kNoRoute);
        server->CalculateRouteFromPoints(route, At(kMainWest), Point(kMillNorth), 0, nullptr, -1);
        ASSERT_EQ(route.code, RouteResult::kCalculated);
        ServerRecorder* recorder = new ServerRecorder(*server);
        WriteDrive({GeoPointF{13.4005f, 52.50f}, GeoPointF{13.4140f, 52.50f}});
        GpsReceiverPtr receiver;
        server->GetGPSReceiver(receiver);
        receiver->setMode(2);
        receiver->openReplayFile(kDrive);
        receiver->setReplayRate(0.0f);
        ASSERT_TRUE(recorder->WaitFor("position", static_cast<std::size_t>(round + 1)));
        delete recorder; // a subscriber that goes while events are being fired
        receiver = GpsReceiverPtr();
        server = OnboardServerPtr(); // must not hang, nor touch the freed server
    }
}

} // namespace
