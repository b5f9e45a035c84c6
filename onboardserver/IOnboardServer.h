#pragma once
// The onboard navigation server as the navigation library sees it: the engine modules of the
// open map, route calculation and guidance over them, and the events it fires on its worker
// thread.

#include "addressindex/StreetIndexModule.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "guidance/IAdvice.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/RouteResult.h"
#include "onboardserver/AdviceSettings.h"
#include "onboardserver/DatabaseList.h"
#include "positioning/GpsReceiver.h"
#include "routing/IRouteProgress.h"
#include "routing/RoutingEngine.h"
#include "traffic/RDSDataSource.h"
#include "traffic/TMCMessageStore.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>

using TMCMessageStorePtr = vexo::RefCntPtr<TMCMessageStore, vexo::MTModel>;
using RDSDataSourcePtr = vexo::RefCntPtr<RDSDataSource, vexo::MTModel>;

namespace Onboard {

class IOnboardServer {
public:
    // A notification code and a text a listener may rewrite.
    using Notification = std::pair<std::uint32_t, std::wstring*>;
    // The value passed with recalculation started, and 0.
    using RecalculationStart = std::pair<std::uint32_t, std::uint32_t>;

    virtual ~IOnboardServer() = default;

    // Opens the map at the path; with null the map of the server configuration.
    virtual bool OpenMap(const wchar_t* name) = 0;
    // The map databases of the database folder, scanned when absent or when rescan is set.
    virtual void GetDatabaseList(DatabaseListPtr& out, bool rescan) = 0;

    virtual void GetRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& out) = 0;
    virtual void GetStreetIndex(StreetIndexPtr& out) = 0;
    virtual void GetRoutingEngine(RoutingEnginePtr& out) = 0;
    virtual void GetGPSReceiver(GpsReceiverPtr& out) = 0;
    virtual void GetTMCMessageStore(TMCMessageStorePtr& out) = 0;
    // Made on first use.
    virtual void GetTMCDataSource(RDSDataSourcePtr& out) = 0;

    virtual std::uint32_t GetGuidanceStatus() = 0;
    virtual void SetAdviceSettings(const AdviceSettings& settings) = 0;

    // The active route from the position through the points, in order. The flag is the
    // routing engine's start flag (leave the position only in its direction of travel); the
    // value receives the engine's leg index: the place of the last leg's start in the list
    // that begins with the position.
    virtual void CalculateRoute(RouteResult& out, const GPSPosition& position,
                                const std::list<RoutePointPtr>& points, std::uint8_t flag,
                                std::uint32_t& outValue, IRouteProgress* observer,
                                std::int32_t mode) = 0;
    // The active route from the position to one destination.
    virtual void CalculateRouteFromPoints(RouteResult& out, const GPSPosition& position,
                                          const RoutePointPtr& destination, std::uint8_t flag,
                                          IRouteProgress* observer, std::int32_t mode) = 0;
    // The route becomes an empty result (code 1) and guidance stops.
    virtual void ClearRoute() = 0;
    // The advices of the current route from the current matched position; empty without a
    // route or a matched position.
    virtual void GetCurrentPosition(AdvicePtr& out) = 0;
    // The advices of the current route from its start.
    virtual void GetAdvices(AdvicePtr& out, IRouteProgress* observer, std::int32_t value) = 0;

    // Traffic messages on the route: the mode (0 stops the checks), the driver's answer to a
    // collision (accepted: the route is calculated anew; rejected: the message is ignored).
    virtual std::int32_t SetTMCRouteMode(std::int32_t mode) = 0;
    virtual std::int32_t QueryTMCRouteState(std::uint32_t messageId) = 0;
    virtual std::int32_t ForwardTMCRequest(std::uint32_t messageId) = 0;

    // Fired on the server's worker thread. The notification asks the listeners for a text
    // (its code says which; they rewrite the text); nothing the server does asks one yet.
    vexo::EventPublisher<Notification> notificationEvent;
    vexo::EventPublisher<AdvicePtr> newAdviceEvent;
    vexo::EventPublisher<const GPSPosition*> positionEvent;
    vexo::EventPublisher<const RouteResult*> newRouteEvent;
    vexo::EventPublisher<RecalculationStart> recalculationStartedEvent;
    vexo::EventPublisher<void> recalculationFinishedEvent;
    vexo::EventPublisher<std::uint32_t> routeCollisionEvent;
    vexo::EventPublisher<std::uint32_t> collisionRemovedEvent;
};

} // namespace Onboard

using OnboardServerPtr = vexo::RefCntPtr<Onboard::IOnboardServer, vexo::MTModel>;
