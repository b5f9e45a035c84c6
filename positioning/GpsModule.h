#pragma once
// The module through which the GPS receiver reaches the map matcher: it owns the matcher,
// serialises every call to it with one lock, keeps the newest matched position, copies the
// matched data out for clients, checks weight sets and resets the matcher when the map data
// behind it changes.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/IErrorInfo.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/records/GPSFix.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/Route.h"
#include "positioning/MapMatcher.h"
#include "positioning/MatchPosition.h"
#include "positioning/MatchWeights.h"
#include "positioning/MatchedData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RoadObjectSource;
class RoutingGraph;

class GpsModule {
public:
    static constexpr const wchar_t* kVersion = L"5.2.3";
    // Weight sets whose three weights sum outside this range are refused.
    static constexpr double kMinWeightSum = 0.98;
    static constexpr double kMaxWeightSum = 1.02;

    // Without road objects there is no matcher: every operation does nothing and answers
    // 0 or false. Both must outlive the module (or be replaced first). The module listens
    // to the road objects' map data changes until it is destroyed.
    GpsModule(RoadObjectSource* roads, RoutingGraph* graph);
    virtual ~GpsModule();
    GpsModule(const GpsModule&) = delete;
    GpsModule& operator=(const GpsModule&) = delete;

    virtual const wchar_t* GetVersion() const { return kVersion; }
    virtual IErrorInfo* GetLastModuleError() const { return nullptr; }
    virtual std::int32_t ProcessFixes(const std::vector<GPSFix>& fixes);
    // Copies the newest position under the module lock, so that a copy never mixes two
    // batches of the fix worker.
    virtual void GetPosition(GPSPosition& out);
    virtual int GetMatchedData(MatchedData& out);
    // The matcher keeps the route until the next one replaces it; no further reference
    // is taken.
    virtual void SetRoute(const RoutePtr& route);
    virtual void SetRoutingGraph(RoutingGraph* graph);
    virtual void SetIgnoreOneWay(std::uint8_t ignore);
    virtual void LoadMatcherSettings(const std::wstring& path);
    virtual bool SetWeights(int index, const MatchWeights& weights);

    // The map data behind the road objects changed: the matcher starts afresh.
    void OnMapDataChanged();

    bool HasMatcher() const { return matcher_ != nullptr; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    vexo::ConnectionList connections_;
    RoadObjectSource* roads_ = nullptr;
    std::unique_ptr<MapMatcher> matcher_;
    GPSPosition position_;
    MatchPosition latest_;
    CountedCriticalSection lock_;
};

using GpsModulePtr = vexo::RefCntPtr<GpsModule, vexo::MTModel>;

// Empty when the module cannot be allocated.
GpsModulePtr CreateGpsModule(RoadObjectSource* roads);
GpsModulePtr CreateGpsModuleEx(RoadObjectSource* roads, RoutingGraph* graph);
