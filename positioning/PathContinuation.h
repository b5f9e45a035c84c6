#pragma once
// The ways the vehicle can continue from the road it was last matched on: every branch over
// the routing graph's crossings up to 100 m ahead and two junctions deep. The candidate
// choice prefers segments on these paths; the paths are rebuilt only as the vehicle nears
// their ends.
//
// The matcher speaks map objects, the graph links. A road object reaches its links through
// the graph's segment-to-object index, a link its object through the graph's link adapter;
// a link that covers only a piece of its object (the object runs through further crossings)
// takes the piece of the object's points between the link's two crossings. A graph without
// that index names each road by its object id, both directions of the road by id and id + 1.

#include "framework/geo/GeoPointF.h"
#include "positioning/RoadObjectSource.h"
#include "positioning/SegmentRef.h"

#include <cstdint>
#include <vector>

class MetricFrame;
class RoutingGraph;
class SegmentArea;

class PathContinuation {
public:
    using Path = std::vector<SegmentRef>;

    static constexpr std::int32_t kLengthLimit = 100; // metres
    static constexpr std::int32_t kDepthLimit = 2;    // junctions
    static constexpr float kSearchRadius = 5.0f;      // metres around a node point
    static constexpr std::uint32_t kTransportMode = 1;
    static constexpr std::uint32_t kClosedDirection = 3;
    // Bound on the branches one rebuild follows; far above what 100 m and two junctions need.
    static constexpr std::int32_t kMaxBranches = 256;

    // The graph and the road source may be null: no paths are built then.
    PathContinuation(RoutingGraph* graph, RoadObjectSource* roads, const MetricFrame& frame)
        : graph_(graph), roads_(roads), frame_(frame) {}

    void SetGraph(RoutingGraph* graph) { graph_ = graph; }
    const std::vector<Path>& Paths() const { return paths_; }
    void Clear() { paths_.clear(); }

    // After a segment query found segments: keeps the paths (appending their segments to the
    // area) while the vehicle is more than 3 seconds at its speed and 20 m from their nearest
    // end, else rebuilds them from the previous match. Nothing happens for a dead-reckoned
    // fix, without a previous match or a graph, or with one-way restrictions ignored.
    void Decide(bool satelliteFix, const SegmentRef& previous, const GeoPointF& previousPoint,
                const GeoPointF& fixPoint, std::int32_t speed, bool ignoreOneWay,
                SegmentArea& area);

    // Whether the paths stay: r = the nearer of fix and previous point to the nearest path
    // end, above 3 s at the speed and above 20 m, and the first path not starting at the
    // previous segment's end.
    static bool KeepPaths(const std::vector<Path>& paths, const SegmentRef& previous,
                          const GeoPointF& previousPoint, const GeoPointF& fixPoint,
                          std::int32_t speed, const MetricFrame& frame);

    // Builds the paths from the previous segment; the previous point tells how far along its
    // road the vehicle already is.
    void Rebuild(const SegmentRef& previous, const GeoPointF& previousPoint, SegmentArea& area);

    // Whether a segment with this road id and these end points (either way) is on a path.
    bool OnPath(const SegmentRef& s) const;
    // For each path, the start and end point of each of its segments in order.
    void PathsAsPoints(std::vector<std::vector<GeoPointF>>& out) const;

    // Great-circle metres from the point's projection onto the nearest piece to the end.
    static float RemainingLength(const GeoPointF& p, const std::vector<GeoPointF>& points);

private:
    static constexpr std::uint32_t kNoLink = 0xFFFFFFFF;

    struct ChainEntry {
        bool forward = true;
        RoadObject object; // the whole object, or the piece of it that the link covers
        std::int32_t length = 0;
        std::uint32_t link = kNoLink; // the road's link (even id); none for the first entry
    };
    // The link ids of a road object in the graph, ordered for a crossing at its far end in
    // the direction of travel first.
    std::vector<std::uint32_t> LinksOf(std::int32_t objectId, bool forward) const;
    // Narrows the first entry to the piece of its object that holds the previous segment,
    // when the object runs through further crossings.
    void StartPiece(const SegmentRef& previous, ChainEntry& first) const;
    // The map object of a link; -1 when none.
    std::int32_t ObjectOfLink(std::uint32_t linkId) const;
    // The next chain entry for a link leaving the crossing at the node; false when its road
    // cannot be had (missing: the map data has no such object).
    bool EntryForLink(std::uint32_t linkId, std::int32_t object, const GeoPointF& node,
                      const GeoPointF& target, ChainEntry& out, bool& missing) const;
    static float Reach(const std::vector<Path>& paths, const GeoPointF& point,
                       const MetricFrame& frame);
    bool Extend(const GeoPointF& node, std::int32_t length, std::int32_t depth,
                const std::vector<ChainEntry>& chain, SegmentArea& area);
    void Finish(const std::vector<ChainEntry>& chain, const SegmentRef& start, SegmentArea& area);

    RoutingGraph* graph_;
    RoadObjectSource* roads_;
    const MetricFrame& frame_;
    std::vector<Path> paths_;
    SegmentRef pathStart_;
    std::int32_t branches_ = 0;
    bool missingRoad_ = false;
};
