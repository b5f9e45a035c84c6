#pragma once
// A server as the navigation library's managers see it, with only the modules a test gives
// it (a GPS receiver, a message store and its RDS data source) and its traffic answers
// recorded. Everything else answers nothing.

#include "onboardserver/IOnboardServer.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

class StubOnboardServer : public Onboard::IOnboardServer {
public:
    bool OpenMap(const wchar_t*) override { return false; }
    void GetDatabaseList(DatabaseListPtr&, bool) override {}
    void GetRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& out) override {
        out.reset();
    }
    void GetStreetIndex(StreetIndexPtr&) override {}
    void GetRoutingEngine(RoutingEnginePtr&) override {}
    void GetGPSReceiver(GpsReceiverPtr& out) override { out = receiver; }
    void GetTMCMessageStore(TMCMessageStorePtr& out) override { out = store; }
    void GetTMCDataSource(RDSDataSourcePtr& out) override { out = source; }
    std::uint32_t GetGuidanceStatus() override { return 0; }
    void SetAdviceSettings(const AdviceSettings&) override {}
    void CalculateRoute(RouteResult&, const GPSPosition&, const std::list<RoutePointPtr>&,
                        std::uint8_t, std::uint32_t&, IRouteProgress*, std::int32_t) override {}
    void CalculateRouteFromPoints(RouteResult&, const GPSPosition&, const RoutePointPtr&,
                                  std::uint8_t, IRouteProgress*, std::int32_t) override {}
    void ClearRoute() override {}
    void GetCurrentPosition(AdvicePtr&) override {}
    void GetAdvices(AdvicePtr&, IRouteProgress*, std::int32_t) override {}
    std::int32_t SetTMCRouteMode(std::int32_t mode) override {
        std::lock_guard<std::mutex> lock(mutex_);
        modes.push_back(mode);
        return 1;
    }
    std::int32_t QueryTMCRouteState(std::uint32_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        accepted.push_back(id);
        return 1;
    }
    std::int32_t ForwardTMCRequest(std::uint32_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        rejected.push_back(id);
        return 1;
    }

    GpsReceiverPtr receiver;
    TMCMessageStorePtr store;
    RDSDataSourcePtr source;
    // The traffic calls, in order. Read them once the calls are over.
    std::vector<std::int32_t> modes;
    std::vector<std::uint32_t> accepted;
    std::vector<std::uint32_t> rejected;

private:
    std::mutex mutex_;
};
