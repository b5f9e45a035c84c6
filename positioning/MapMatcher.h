#pragma once
// Turns the batches of fixes the GPS module receives into positions on the road network:
// gathers the road segments around the newest fix in growing squares, scores them against
// heading and distance, prefers the active route and the roads reachable from the last
// match, and keeps every position in the history. Ten positions for the coming second are
// computed for each match so that the map can move the vehicle smoothly.
//
// The matcher has no lock of its own: its owner (the GPS module) serialises every call.

#include "navlib/records/GPSFix.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/Route.h"
#include "positioning/CandidateChooser.h"
#include "positioning/MapSegmentArea.h"
#include "positioning/MatchPosition.h"
#include "positioning/MatchWeights.h"
#include "positioning/MatcherSettings.h"
#include "positioning/MetricFrame.h"
#include "positioning/MotionInterpolator.h"
#include "positioning/PathContinuation.h"
#include "positioning/PositionHistory.h"
#include "positioning/RouteSegmentArea.h"
#include "positioning/SegmentArea.h"

#include <cstdint>
#include <string>
#include <vector>

class RoadObjectSource;
class RoutingGraph;

class MapMatcher {
public:
    // Side of the first query square with and without a routing graph (metres).
    static constexpr std::int32_t kAreaWithGraph = 200;
    static constexpr std::int32_t kAreaWithoutGraph = 400;
    static constexpr int kWeightSets = 3;
    // At or below this speed (km/h) the slow weight set is used.
    static constexpr std::int16_t kSlowSpeed = 9;

    // Both may be null; they must outlive the matcher (or be replaced first).
    MapMatcher(RoadObjectSource* roads, RoutingGraph* graph);
    virtual ~MapMatcher() = default;
    MapMatcher(const MapMatcher&) = delete;
    MapMatcher& operator=(const MapMatcher&) = delete;

    // 1 when the newest fix of the batch was stored as a matched position; 0 for an empty
    // batch or a newest fix at the null position.
    virtual int ProcessFixes(const std::vector<GPSFix>& fixes);
    // The newest history position as the output record; the constructor's values for an
    // empty history.
    virtual void GetPosition(GPSPosition& out);
    // The fix and candidates of the newest history position; false for an empty history.
    virtual bool GetLatestPosition(MatchPosition& out);
    // Reads section "Snaping" of the file; values out of range fall back to the defaults.
    virtual void LoadSettings(const std::wstring& path);
    // The route to follow: its segments fill the route area (a null route empties it). The
    // matcher keeps the reference until the next route replaces it.
    virtual void SetRoute(const RoutePtr& route);
    // The routing graph of the routing engine (null for none). The first square's side
    // becomes 200 m with a graph and 400 m without.
    virtual void SetRoutingGraph(RoutingGraph* graph);
    virtual void SetIgnoreOneWay(std::uint8_t ignore) { ignoreOneWay_ = ignore; }
    // Forgets the history, the segments and the paths; settings, weights, graph and the
    // interpolator's memory stay.
    virtual void Reset();
    // Copies the weights into set 0, 1 or 2; other indexes are ignored.
    virtual void SetWeights(int index, const MatchWeights& weights);

    // The start and end points of every segment of every continuation path, one vector per
    // path, appended.
    void GetPaths(std::vector<std::vector<GeoPointF>>& out) const;

    const MatcherSettings& Settings() const { return settings_; }
    const MatchWeights& ActiveWeights() const { return activeWeights_; }
    const MatchWeights& Weights(int index) const { return weights_[index]; }
    const RoutePtr& CurrentRoute() const { return route_; }
    // The side of the square the last candidate search ended with (metres).
    std::int32_t LastSquareSide() const { return lastSquareSide_; }

private:
    MatcherSettings settings_;
    MetricFrame frame_;
    PositionHistory history_;
    PathContinuation paths_;
    MapSegmentArea mapArea_;
    RouteSegmentArea routeArea_;
    std::uint8_t ignoreOneWay_ = 0;
    MotionInterpolator interpolator_;
    CandidateChooser chooser_;
    MatchWeights weights_[kWeightSets] = {MatchWeights::Moving(), MatchWeights::Slow(),
                                          MatchWeights::OneWayIgnored()};
    MatchWeights activeWeights_ = MatchWeights::Moving();
    RoutePtr route_;
    std::int32_t lastSquareSide_ = 0;
};
