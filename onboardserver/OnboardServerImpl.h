#pragma once
// The onboard navigation server. It takes the map dataset and its retrieval engine, or the map
// drawer whose most detailed level then serves as the retrieval engine, and owns
// the engine modules of the open map: the street index, the routing engine with the map's
// route data, the GPS receiver (matching on the map's roads), the traffic message store and, on
// first use, the RDS data source.
//
// A worker thread of the server handles what the modules report: each matched fix is fired
// as a position, drives the guidance of the active route (new advices) and, when the car has
// left the route, a recalculation to the route's destination (recalculation started, new
// route, recalculation finished); traffic messages on the active route are fired as route
// collisions and, when they go, as collisions removed. Route calculations asked for by a
// caller run on the caller's thread; their new route is fired on the worker thread.
//
// The server configuration ("\Windows\Quorin.ini", or the file the registry value
// "Configuration file" under HKEY_LOCAL_MACHINE\Software\Quorin names) keeps the map to open
// ([Map] Path) and the folder of the map databases ([Map] DatabaseFolder, "\Maps" when
// absent) and the GPS settings file ([GPS] Settings). Activating a database writes its map as
// [Map] Path.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/WorkerThread.h"
#include "guidance/AdviceAnnouncer.h"
#include "guidance/AdviceBuilder.h"
#include "guidance/RouteStep.h"
#include "mapdata/dataset/MapDataset.h"
#include "maprender/IMapDrawer.h"
#include "onboardserver/IDatabaseOwner.h"
#include "onboardserver/IOnboardServer.h"
#include "onboardserver/LinkStreetNames.h"
#include "onboardserver/geometry/Item16.h"
#include "positioning/MapDatasetRoads.h"
#include "routing/MapDatasetRouteAccess.h"
#include "routing/RoutingGraph.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class OnboardServerImpl : public Onboard::IOnboardServer, public IDatabaseOwner {
public:
    static constexpr const wchar_t* kConfigurationFile = L"\\Windows\\Quorin.ini";
    static constexpr const wchar_t* kConfigurationKey = L"Software\\Quorin";
    static constexpr const wchar_t* kConfigurationValue = L"Configuration file";
    static constexpr const wchar_t* kDefaultDatabaseFolder = L"\\Maps";
    static constexpr const wchar_t* kRouteDataName = L"Route.rd";
    // A matched position further than this from every line of the active route (metres) has
    // left the route.
    static constexpr double kOffRouteDistance = 50.0;

    OnboardServerImpl(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                      const MapDatasetPtr& datasets);
    // Opening a map opens it in the drawer as well, and the retrieval engine is the drawer's
    // dataset of its most detailed level from then on.
    OnboardServerImpl(const vexo::IntfPtr<IMapDrawer>& drawer, const MapDatasetPtr& datasets);
    // Stops the worker thread (a recalculation it runs is cancelled), the GPS receiver and
    // the traffic data source before the modules go.
    ~OnboardServerImpl() override;
    OnboardServerImpl(const OnboardServerImpl&) = delete;
    OnboardServerImpl& operator=(const OnboardServerImpl&) = delete;

    // False when the worker thread or a module could not be made.
    bool Start();

    bool OpenMap(const wchar_t* name) override;
    void GetDatabaseList(DatabaseListPtr& out, bool rescan) override;
    void GetRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& out) override;
    void GetStreetIndex(StreetIndexPtr& out) override;
    void GetRoutingEngine(RoutingEnginePtr& out) override;
    void GetGPSReceiver(GpsReceiverPtr& out) override;
    void GetTMCMessageStore(TMCMessageStorePtr& out) override;
    void GetTMCDataSource(RDSDataSourcePtr& out) override;
    std::uint32_t GetGuidanceStatus() override;
    void SetAdviceSettings(const AdviceSettings& settings) override;
    void CalculateRoute(RouteResult& out, const GPSPosition& position,
                        const std::list<RoutePointPtr>& points, std::uint8_t flag,
                        std::uint32_t& outValue, IRouteProgress* observer,
                        std::int32_t mode) override;
    void CalculateRouteFromPoints(RouteResult& out, const GPSPosition& position,
                                  const RoutePointPtr& destination, std::uint8_t flag,
                                  IRouteProgress* observer, std::int32_t mode) override;
    void ClearRoute() override;
    void GetCurrentPosition(AdvicePtr& out) override;
    void GetAdvices(AdvicePtr& out, IRouteProgress* observer, std::int32_t value) override;
    std::int32_t SetTMCRouteMode(std::int32_t mode) override;
    std::int32_t QueryTMCRouteState(std::uint32_t messageId) override;
    std::int32_t ForwardTMCRequest(std::uint32_t messageId) override;

    bool ActivateDatabase(const std::wstring& path) override;

    // The configuration file in use.
    std::wstring ConfigurationPath() const;

    // Event sources of the modules (their threads).
    void OnReceiverPosition(const GPSPosition* position);
    void OnMessageAdded(const DecodedTMCMessage* message);
    void OnMessageRemoved(const DecodedTMCMessage* message);
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    // The speed a traffic message gives the roads of its location while it lasts, and which
    // way along them.
    struct TrafficSpeed {
        bool limit = false; // a speed limit in km/h (0 closes the road), else a factor in %
        std::uint8_t value = 100;
        std::vector<Item16> elements; // the location's elements with their direction codes
    };
    struct Job {
        enum Kind { Position, Recalculation, NewRoute, MessageOnRoute, MessageGone } kind;
        GPSPosition position;
        std::uint32_t messageId = 0;
        TrafficSpeed speed;                       // of a message: its location and speed
        RouteResult route{RouteResult::kNoRoute}; // of a new route
    };
    class Cancelling;

    static DWORD WorkerMain(LPVOID self);
    void RunWorker();
    void Post(Job job);
    void HandlePosition(const GPSPosition& position);
    void HandleMessage(const Job& job);
    // From the position to the active route's destination, on the worker thread.
    void Recalculate(const GPSPosition& from);
    // Makes the result the active route with its guidance (server lock).
    void Install(const RouteResult& result, const RoutePointPtr& destination);
    // Metres from the point to the nearest line of the active route (server lock).
    double DistanceToRoute(const GeoPointF& point) const;
    // Whether the active route drives on one of the location's road objects (server lock).
    bool OnRoute(const std::vector<Item16>& roads) const;
    static TrafficSpeed SpeedOf(const DecodedTMCMessage& message);
    // The routing links of a message's location as speed override records (server lock).
    std::vector<Item16> OverrideLinks(const TrafficSpeed& speed) const;
    // Takes the overrides of the messages out of the routing engine.
    void ClearOverrides(const std::vector<std::vector<Item16>>& links);
    static GeoPointF PositionOf(const GPSPosition& position);
    // The receiver names the matched road by its map object; the routing engine places a
    // start on a link of its network. The position on the object's link nearest to the
    // match; unchanged when the route data do not tie links to map objects.
    GPSPosition OnLink(const GPSPosition& position) const;
    void Scan();

    vexo::ConnectionList connections_;
    vexo::IntfPtr<IMapDrawer> drawer_;
    MapDatasetPtr datasets_;
    std::unique_ptr<MapDatasetRoads> roads_;
    // The routing engine's view of the map, and the street names of route links; both over
    // the server's dataset.
    MapDatasetRouteAccess* routeAccess_ = nullptr; // held by routeMap_
    RouteMapAccessPtr routeMap_;
    MapLinkAdapterPtr linkAdapter_;
    std::unique_ptr<LinkStreetNames> streetNames_;

    // Modules and the open map (server lock).
    mutable CountedCriticalSection lock_;
    std::wstring mapPath_;
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrieval_;
    StreetIndexPtr streetIndex_;
    RoutingGraphPtr graph_; // the engine's network, which the receiver's matcher walks
    RoutingEnginePtr routing_;
    GpsReceiverPtr receiver_;
    TMCMessageStorePtr store_;
    RDSDataSourcePtr source_;
    DatabaseListPtr databases_;
    std::vector<DatabaseEntryPtr> entries_; // every entry handed out, detached at the end
    AdviceSettings adviceSettings_;
    std::uint32_t guidanceStatus_ = 0;

    // The active route and its guidance (server lock).
    RouteResult route_{RouteResult::kNoRoute};
    RoutePointPtr destination_;
    RouteSteps steps_;
    AdviceBuilderPtr builder_;
    std::unique_ptr<AdviceAnnouncer> announcer_;
    GPSPosition lastMatched_;
    bool matched_ = false;
    std::atomic<std::int32_t> tmcMode_{0}; // read on the store's threads
    std::set<std::uint32_t> collisions_;   // messages reported on the route
    std::set<std::uint32_t> ignored_;      // messages the driver rejected
    // The speed overrides installed in the routing engine, by message.
    std::map<std::uint32_t, std::vector<Item16>> overrides_;

    // Calculations are serialised: the engine keeps one recalculation search and one network.
    CountedCriticalSection routingLock_;

    // The worker thread and its queue (queue lock).
    CountedCriticalSection queueLock_;
    std::deque<Job> queue_;
    HANDLE wake_ = nullptr;
    WorkerThread worker_;
    std::atomic<bool> stopping_{false};
};
