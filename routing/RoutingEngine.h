#pragma once
// The routing engine module: calculates routes on the route data of one map. It opens the
// map's route data and routing network, keeps the calculation parameters, runs route searches
// leg by leg between route points (also through several points and from a GPS position when
// the driver left the route), keeps the link speed overrides that traffic information puts on
// roads, makes route points from map objects and positions, and answers attribute queries of
// map objects.
//
// Every leg's search outcome becomes a result code and the thread's module error record.
// Map objects (attribute words, shapes, roads near a point) are reached through the map
// access the engine is given; without one, points cannot be placed on objects and routes
// carry no shapes.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/RouteCalculationParameters.h"
#include "navlib/records/RouteResult.h"
#include "routing/IRouteProgress.h"
#include "routing/MapLinkAdapter.h"
#include "routing/RouteLog.h"
#include "routing/RouteMapAccess.h"
#include "routing/RoutePointFactory.h"
#include "routing/RouteSearch.h"
#include "routing/RoutingGraph.h"
#include "routing/SpeedOverride.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class RoutingEngine {
public:
    // Result codes of the engine's own, besides those of the outcome table.
    enum ResultCode : std::int32_t {
        kCancelled = 0,
        kUnusablePoints = 1, // fewer than two usable points, or no usable target candidate
        kStartUnusable = 2,
        kTargetUnusable = 3,
        kSameEnds = 5, // a route is still built
        kNoRouteData = 6,
        kCalculated = 8,
        kNoRoute = 14,
    };

    // One row of the outcome table: a search outcome's module error and result code.
    struct OutcomeRow {
        std::uint32_t error;
        ErrorSeverity severity;
        std::int32_t result;
    };
    static OutcomeRow TranslateOutcome(std::int32_t outcome);

    // Whether a recalculated route's travel time (seconds) exceeds the route before by more
    // than its margin: 300 s from an hour, 240 s from half an hour, else 180 s; never for a
    // negative previous time.
    static bool TakesMuchLonger(std::int32_t time, std::int32_t previousTime);

    using Retrieval = vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>;

    // The retrieval handle is cloned and may be empty. The map access answers the map-object
    // questions; the link adapter is handed to every routing network the engine opens. The
    // clock serves the searches (the platform's tick count when empty).
    explicit RoutingEngine(const Retrieval& retrieval,
                           const RouteMapAccessPtr& map = RouteMapAccessPtr(),
                           const MapLinkAdapterPtr& adapter = MapLinkAdapterPtr(),
                           RouteSearch::Clock clock = RouteSearch::Clock());
    virtual ~RoutingEngine();
    RoutingEngine(const RoutingEngine&) = delete;
    RoutingEngine& operator=(const RoutingEngine&) = delete;

    virtual const wchar_t* GetVersion() const;
    virtual IErrorInfo* GetLastModuleError() const;
    // Opens the route data of a map: its settings file (".rd"/".RD") or a map container
    // (".map"). Overrides already installed follow the new network.
    virtual bool OpenRouteData(const wchar_t* path);
    virtual bool IsOpen() const;
    virtual void Close();
    // From the position to the target, first leaving the start only in its direction of
    // travel; calculated again without that when it fails or (with reuse) takes much longer
    // than the route before (previousTime, seconds).
    virtual void RecalculateRoute(RouteResult& out, const GPSPosition& position,
                                  RoutePointPtr target, std::uint8_t reuse,
                                  IRouteProgress* observer, std::int32_t previousTime);
    // One route from the first point through the others to the last. legIndex receives the
    // position in the list of the start point of the last leg calculated.
    virtual void CalculateRoute(RouteResult& out, std::list<RoutePointPtr> points,
                                std::int32_t* legIndex, IRouteProgress* observer,
                                std::uint8_t startFlag);
    // One result per pair of neighbouring points.
    virtual void CalculateLegs(std::list<RouteResult>& out, std::list<RoutePointPtr> points);
    virtual void CalculateLeg(RouteResult& out, RoutePointPtr start, RoutePointPtr target,
                              IRouteProgress* observer);
    // The first location of the street result for the house number (none or 0: the street).
    virtual void CreateRoutePointFromAddress(RoutePointPtr& out, SearchResultPtr result,
                                             const std::uint32_t* houseNumber);
    // Takes over the walk and deletes it when done.
    virtual void CreateRoutePointFromObjects(RoutePointPtr& out, ObjectIdIteratorPtr objects);
    virtual void CreateRoutePointAt(RoutePointPtr& out, const GeoPointF* point,
                                    const std::uint32_t* objectId);
    virtual void CreateRoutePointOnObject(RoutePointPtr& out, const std::uint32_t* objectId);
    // Copies the whole block.
    virtual void SetCalculationParameters(const RouteCalculationParameters* parameters);
    virtual const RouteCalculationParameters* GetCalculationParameters() const;
    // Who sets an override: traffic messages (the server) or the driver's blocked sections.
    // The engine keeps one override per owner and link list; setting the same links again
    // rewrites that owner's byte, clearing lifts only that owner's override.
    static constexpr std::uint32_t kTrafficOwner = 0;
    static constexpr std::uint32_t kDriverOwner = 1;
    virtual bool SetSpeedLimitOnLinks(const std::vector<Item16>& links, std::uint8_t speed,
                                      std::uint32_t owner = kTrafficOwner);
    virtual bool SetSpeedFactorOnLinks(const std::vector<Item16>& links, std::uint8_t factor,
                                       std::uint32_t owner = kTrafficOwner);
    virtual bool ClearSpeedOverride(const std::vector<Item16>& links,
                                    std::uint32_t owner = kTrafficOwner);
    // The map object's attribute word, with the road bits of its routing link where the
    // network holds one; 0 for an object the map does not hold.
    virtual void GetLinkAttributes(std::uint32_t& out, std::uint32_t objectId);
    virtual void GetRoutingGraph(RoutingGraphPtr& out) const;
    // The map object of a route element's link; -1 when the link adapter knows none (or the
    // engine has no adapter).
    virtual std::int32_t GetLinkObject(std::uint32_t linkId) const;

    // The overrides currently kept (for inspection).
    const std::list<SpeedOverride>& SpeedOverrides() const { return overrides_; }

private:
    RouteResult LegStep(RouteSearch& search, const RoutePointPtr& start,
                        const RoutePointCandidate& from, const RoutePointPtr& target,
                        const RoutePointCandidate& to, RouteSearchRequest request,
                        IRouteProgress* observer);
    bool PrepareSearch(RouteSearch& search) const;
    RouteResult CalculatePass(std::vector<RoutePointPtr>& points, std::vector<std::size_t>& origin,
                              std::int32_t* legIndex, IRouteProgress* observer,
                              std::uint8_t startFlag, bool secondPass, std::uint32_t& progress,
                              std::vector<RouteElement>& elementsOut);
    // The end point shared by the shapes of two elements' objects; (-1, -1) when none.
    GeoPointF JointPoint(const RouteElement& a, const RouteElement& b);
    bool LinkRefs(const std::vector<Item16>& links, std::vector<LinkRef>& out,
                  bool& directed) const;
    bool SetOverride(const std::vector<Item16>& links, std::uint8_t value, bool cap,
                     std::uint32_t owner);
    std::list<SpeedOverride>::iterator FindOverride(const std::vector<LinkRef>& links,
                                                    bool directed, std::uint32_t owner);
    // Puts every kept override into the network just opened; entries that do not fit it
    // are dropped.
    void InstallOverrides();

    Retrieval retrieval_;
    RouteMapAccessPtr map_;
    MapLinkAdapterPtr adapter_;
    RouteSearch::Clock clock_;
    RoutePointFactory points_;
    RoutingGraphPtr graph_;
    RouteSearchPtr recalculation_;
    RouteLog log_;
    std::wstring mapPath_;
    RouteCalculationParameters parameters_{1, 1};
    CountedCriticalSection lock_;
    std::list<SpeedOverride> overrides_;
    std::uint8_t open_ = 0;
};

using RoutingEnginePtr = vexo::RefCntPtr<RoutingEngine, vexo::MTModel>;

// A new engine on a clone of the retrieval handle; empty when it cannot be made.
void CreateRoutingEngine(RoutingEnginePtr& out, const RoutingEngine::Retrieval& retrieval,
                         const RouteMapAccessPtr& map = RouteMapAccessPtr(),
                         const MapLinkAdapterPtr& adapter = MapLinkAdapterPtr());
