#pragma once
// What the routing manager needs of a route manager and its targets: the targets in order,
// where each lies, the results stored in them and which have been reached. The route
// manager and its targets implement it.
//
// The routing manager stores results and marks targets on the server's thread while the
// user interface reads them: every such update and every read of the same state is made
// under the route manager's lock.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "navlib/records/RouteResult.h"

#include <cstdint>
#include <string>
#include <vector>

class IRouteTarget {
public:
    virtual ~IRouteTarget() = default;
    // The place to route to; false when the target has none.
    virtual bool getPosition(GeoPointF& out) = 0;
    virtual std::wstring getAddressText() = 0;
    // The points the leg to this target passes through, in order.
    virtual std::vector<IRouteTarget*> getViaTargets() = 0;
    virtual void setRouteResult(const RouteResult& result, std::uint8_t copyGeometry) = 0;
    virtual RouteResult getRouteResult() = 0;
    virtual bool isReached() = 0;
    virtual void setReached(bool reached) = 0;
};

class IRouteManager {
public:
    virtual ~IRouteManager() = default;
    virtual std::size_t getTargetCount() = 0;
    virtual IRouteTarget* getTarget(std::size_t index) = 0;
    // The first target not yet reached; null when every target is.
    virtual IRouteTarget* getNextTarget() = 0;
    virtual void markNextTargetReached() = 0;
    // Clears every target's reached flag.
    virtual void resetReached() = 0;
    virtual void notifyChanged() = 0;
    // Metres of the stored results summed; -1 when no leg has a length.
    virtual std::int32_t getTotalLength() = 0;
    virtual void clear() = 0;
    virtual CountedCriticalSection& lock() = 0;
};

using RouteManagerPtr = vexo::RefCntPtr<IRouteManager, vexo::MTModel>;
