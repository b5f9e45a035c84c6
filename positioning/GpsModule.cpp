#include "positioning/GpsModule.h"

#include "framework/core/CriticalSectionGuard.h"

#include <new>

GpsModule::GpsModule(RoadObjectSource* roads, RoutingGraph* graph) {
    if (roads != nullptr) {
        matcher_ = std::make_unique<MapMatcher>(roads, graph);
        roads_ = roads;
        roads_->mapDataChangedEvent.connect(this, &GpsModule::OnMapDataChanged);
    }
}

GpsModule::~GpsModule() {
    // Outside the lock: disconnecting waits for a running handler, which takes the lock.
    if (roads_ != nullptr) {
        roads_->mapDataChangedEvent.disconnect(this);
    }
    CriticalSectionGuard guard(lock_);
    matcher_.reset();
}

std::int32_t GpsModule::ProcessFixes(const std::vector<GPSFix>& fixes) {
    CriticalSectionGuard guard(lock_);
    if (!matcher_) {
        return 0;
    }
    const int result = matcher_->ProcessFixes(fixes);
    matcher_->GetPosition(position_);
    matcher_->GetLatestPosition(latest_);
    return result;
}

void GpsModule::GetPosition(GPSPosition& out) {
    CriticalSectionGuard guard(lock_);
    out = position_;
}

int GpsModule::GetMatchedData(MatchedData& out) {
    CriticalSectionGuard guard(lock_);
    if (!matcher_) {
        return 0;
    }
    out.position = position_;
    matcher_->GetPaths(out.paths);
    for (const MatchCandidate& c : latest_.candidates) {
        out.candidates.emplace_back(c);
    }
    return 1;
}

void GpsModule::SetRoute(const RoutePtr& route) {
    CriticalSectionGuard guard(lock_);
    if (matcher_) {
        matcher_->SetRoute(route);
    }
}

void GpsModule::SetRoutingGraph(RoutingGraph* graph) {
    CriticalSectionGuard guard(lock_);
    if (matcher_) {
        matcher_->SetRoutingGraph(graph);
    }
}

void GpsModule::SetIgnoreOneWay(std::uint8_t ignore) {
    CriticalSectionGuard guard(lock_);
    if (matcher_) {
        matcher_->SetIgnoreOneWay(ignore);
    }
}

void GpsModule::LoadMatcherSettings(const std::wstring& path) {
    CriticalSectionGuard guard(lock_);
    if (matcher_) {
        matcher_->LoadSettings(path);
    }
}

bool GpsModule::SetWeights(int index, const MatchWeights& weights) {
    // Summed in float in this order, compared in double.
    float sum = weights.routeBonus + weights.distanceWeight;
    sum = sum + weights.headingWeight;
    const double s = sum;
    CriticalSectionGuard guard(lock_);
    if (s < kMinWeightSum || s > kMaxWeightSum || !matcher_) {
        return false;
    }
    matcher_->SetWeights(index, weights);
    return true;
}

void GpsModule::OnMapDataChanged() {
    CriticalSectionGuard guard(lock_);
    if (matcher_) {
        matcher_->Reset();
    }
}

GpsModulePtr CreateGpsModule(RoadObjectSource* roads) {
    return CreateGpsModuleEx(roads, nullptr);
}

GpsModulePtr CreateGpsModuleEx(RoadObjectSource* roads, RoutingGraph* graph) {
    GpsModule* module = new (std::nothrow) GpsModule(roads, graph);
    return GpsModulePtr(module);
}
