#pragma once
// The routing network of one opened route data set: up to three sections (levels of the road
// hierarchy), each a page file of crossing records, with the index files that tie links to
// map objects. It opens crossings and link iterators and answers questions about its
// sections; it performs no search. LoadRouteData fills it.
//
// Crossings and link iterators keep pointers to the graph: they are released before it.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoRectF.h"
#include "framework/storage/SfsMount.h"
#include "mapdata/index/IndexFile.h"
#include "navlib/records/CrossingRef.h"
#include "navlib/records/JunctionLink.h"
#include "routing/Crossing.h"
#include "routing/GraphPosition.h"
#include "routing/LinkIterator.h"
#include "routing/LinkSpeedTable.h"
#include "routing/MapLinkAdapter.h"
#include "routing/RouteDataStream.h"
#include "routing/RouteElement.h"
#include "routing/RoutePageFile.h"
#include "routing/SpeedOverride.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PathHistory;

class RoutingGraph {
public:
    static constexpr std::uint16_t kMaxSections = 8;

    RoutingGraph();
    ~RoutingGraph();
    RoutingGraph(const RoutingGraph&) = delete;
    RoutingGraph& operator=(const RoutingGraph&) = delete;

    // A crossing standing on the position; null for a section beyond the count. The crossing
    // has no record when the position lies at or beyond its section's end.
    CrossingPtr OpenCrossing(const CrossingRef& ref);
    // A crossing that walks the crossings of one section inside the area.
    CrossingPtr QueryArea(const GeoRectF& area, std::uint16_t section);
    // The same crossing in the next section; null without the border flag.
    CrossingPtr OpenBorderTwin(const Crossing& crossing);
    // Places the position's query point on a crossing: in section 0 with a crossing-to-street
    // file, the nearer of the two crossings of the link word's entry; otherwise the nearest
    // crossing carrying the link word, searched in squares of 500 m, then 1500 m, 5500 m ...
    // up to the search radius. False, with a module error, when none is found.
    bool ResolveCrossing(GraphPosition& position);
    // Resolves the point with the link id (radius 100 m) in the section and moves the held
    // crossing there, or opens one; true when the holder then holds a crossing.
    bool LocateCrossing(CrossingPtr& holder, const GeoPointF& point, std::uint32_t linkId,
                        std::uint16_t section);

    // A junction of a route: reached over link L, left over link M.
    struct JunctionRecord {
        GeoPointF point{0.0f, 0.0f};
        CrossingRef crossing{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
        std::uint32_t arrivingLink = 0;
        std::uint32_t outgoingLink = 0;
        CrossingRef target;
        std::vector<JunctionLink> allowed;   // the turn from L into them is allowed
        std::vector<JunctionLink> forbidden; // it is not
    };
    // Fills the junction's target (M's far crossing) and appends its other links to the two
    // lists; finds the junction first when its page is 65535. False when it cannot be found
    // or L does not arrive there.
    bool GetJunctionLinks(JunctionRecord& junction, std::uint32_t mode);

    struct PointRecord {
        GeoPointF first{0.0f, 0.0f};
        GeoPointF second{0.0f, 0.0f};
        std::uint32_t linkId = 0xFFFFFFFF;
        std::uint32_t flags = 0;
    };
    // Link id -1: the nearest crossing of section 0 with a link that is not blocked, written
    // into both points. Otherwise: whether a crossing near the second point carries the link
    // and that link is not blocked.
    bool FindOpenCrossing(PointRecord& point);
    // Every link id the segment-to-object index holds for the object, each followed by the
    // same road the other way (id + 1).
    void GetObjectLinks(std::vector<std::uint32_t>& links, std::uint32_t objectId) const;
    // The map object whose links the segment-to-object index lists with this link (either
    // direction of the road); -1 when the index holds the link under no object.
    std::int32_t GetLinkObject(std::uint32_t linkId) const;
    // Whether the segment-to-object index is open: links then name their map objects
    // through it, otherwise a plain link id is the map object id.
    bool HasSegmentToObjectIndex() const { return segmentToObject_.IsOpen(); }
    // The position (page x 65536 + offset) of the crossing of the object's link in the
    // section; -2 (and true) when the object has no link there.
    bool GetObjectLinkPosition(std::uint32_t objectId, std::uint16_t section,
                               std::int32_t& position);
    // The crossing and the attribute bits of the object's link in section 0.
    bool GetLinkAttributes(std::uint32_t objectId, const GeoPointF& point, JunctionLink& link);

    // Redistributes the cache budget over the sections; answers the section count.
    std::uint16_t SetCacheShares(bool lowerLevels, bool reuse);

    GeoRectF GetSectionRect(std::uint16_t section) const;
    std::uint16_t GetSectionCount() const { return count_; }
    std::uint32_t GetSectionCrossingCount(std::uint16_t section) const;
    bool HasStreetAttributes() const { return streetAttributes_; }
    MapLinkAdapterPtr GetLinkAdapter() const { return adapter_; }
    // The first link id that stands for a merged chain; 0xFFFFFFFF for none.
    std::uint32_t OptimizationStart(std::uint16_t section) const;
    // Whether the object-to-segment index is open (state 1; 3 otherwise).
    std::int32_t ObjectToSegmentState() const { return objectToSegmentState_; }
    bool HasCrossingToStreetFile() const { return crossingToStreet_ != nullptr; }

    // Link iterators: forward or backward with the rules of the mode, or every link.
    LinkIteratorPtr OpenLinks(const Crossing& crossing, bool forward, std::uint8_t entryLink,
                              std::uint32_t mode, PathHistory* history);
    LinkIteratorPtr OpenAllLinks(const Crossing& crossing, std::uint8_t firstLink,
                                 std::uint32_t mode);

    // Attaches the speed byte to the crossing's link with this id and, under the road's other
    // end, to the same road taken the other way (direction 1 there becomes 2 and the other
    // way round); false when the crossing has no such link.
    bool InstallLinkSpeed(const Crossing& crossing, std::uint32_t linkId, const SpeedBytePtr& speed,
                          std::uint32_t direction);
    // The same entries taken away again; false when the crossing has no such link.
    bool UninstallLinkSpeed(const Crossing& crossing, std::uint32_t linkId, const SpeedByte* speed);
    // Takes every entry of the speed byte out of the table, whatever links can be resolved:
    // a cleared override leaves nothing behind.
    std::size_t ClearLinkSpeed(const SpeedByte* speed) { return speeds_.RemoveEverywhere(speed); }
    // The strongest override of the iterator's link for travel in direction 0, 1 or 2.
    const SpeedByte* GetLinkSpeedEntry(const LinkIterator& link, std::uint32_t direction) const {
        return speeds_.GetLinkSpeedEntry(link, direction);
    }
    const LinkSpeedTable& LinkSpeeds() const { return speeds_; }
    // Attaches the override's speed byte to every link of every section that stands for its
    // roads; false at the first road whose crossing or link cannot be found.
    bool AddLinkSpeedOverride(const SpeedOverride& entry);
    // Takes those entries away again; false at the first road that cannot be found (the
    // caller clears the byte with ClearLinkSpeed, so nothing stays behind either way).
    bool RemoveLinkSpeedOverride(const SpeedOverride& entry);
    // The route of the last expansion (the links found on it serve the overrides).
    const RouteElements& ExpandedRoute() const { return expanded_; }

    // Merged links: a chain of links of a higher section stored as one link.
    struct ChainSegment {
        std::uint32_t mergedId;
        std::uint32_t segmentId;
    };
    // The section whose optimisation start is the greatest one not above the id; -1 for none.
    std::int32_t SectionOfMergedLink(std::uint32_t id) const;
    bool IsMergedLinkId(std::uint32_t id) const { return SectionOfMergedLink(id) >= 0; }
    // The segments behind a merged id, from the object-to-segment index. An odd id (the chain
    // travelled backwards) gives the segments in reverse order, each taken the other way
    // (its id with bit 0 flipped), so that every segment leaves the crossing before it.
    std::vector<ChainSegment> ExpandLinkChain(std::uint32_t mergedId) const;
    // A merged id: its first segment, -1 for an empty chain; any other id unchanged.
    std::uint32_t MapMergedLink(std::uint32_t id) const;
    // Whether link a is b, or one of the segments of the merged link b.
    bool LinkStandsFor(std::uint32_t a, std::uint32_t b) const;
    // The far crossing of the link with this id at the crossing; none when it has no such link.
    CrossingRef FindLinkTarget(const CrossingRef& at, std::uint32_t linkId);
    // The length of the crossing's link with this id; 0 when it has none.
    std::uint32_t FindLinkLength(const Crossing& crossing, std::uint32_t linkId);
    // Appends one element per segment of the merged link, walking from the position, which
    // ends at the last crossing reached.
    void ExpandMergedLink(std::uint32_t mergedId, CrossingRef& position,
                          std::vector<RouteElement>& elements);
    // Replaces the merged links of a calculated route by the links they stand for, drops
    // elements without a link, and sets the section cache budgets for walking the route.
    // Answers 0 when a merged link yielded no element, else 1.
    int ExpandRoute(RouteElements& route);

    // The page file of a section; null beyond the count.
    RoutePageFile* SectionFile(std::uint16_t section) const {
        return section < count_ ? sections_[section].get() : nullptr;
    }

private:
    friend class RouteDataLoader;

    void DeleteSections();
    // The two crossings of a crossing-to-street entry; false when the entry lies outside
    // the file.
    bool ReadCrossingToStreet(std::uint32_t index, RecordPos& first, RecordPos& second);
    // The crossing of section 0 that carries the link: its crossing-to-street entry, or the
    // nearest record carrying it within 10 m, then 10000 m of the point.
    RecordPos FindLinkCrossing(std::uint32_t linkId, const GeoPointF& point);

    // Positions the iterator on the crossing's link with the id; null when there is none.
    LinkIteratorPtr LinkWithId(const Crossing& crossing, std::uint32_t linkId);
    bool ChangeLinkSpeed(const Crossing& crossing, std::uint32_t linkId, const SpeedBytePtr& speed,
                         const SpeedByte* removed, std::uint32_t direction, bool adding);

    IndexFile segmentToObject_;
    // The segment-to-object index the other way: (link id with bit 0 cleared, object id),
    // sorted by link; read once when the index is opened.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> linkObjects_;
    LinkSpeedTable speeds_;
    RouteElements expanded_;      // the route of the last expansion
    RouteElements overrideRoute_; // a copy of it while an override is added
    bool ChangeOverride(const SpeedOverride& entry, bool adding);
    // The crossing of the section that carries the merged link: found from its first road on
    // the route of the last expansion or near that road's shape; null when none is.
    CrossingPtr MergedLinkCrossing(std::uint32_t mergedId, std::uint16_t section);
    // Whether the road classes of the object keep their plain ids in the section.
    bool SectionCarriesClass(std::uint32_t objectId, std::uint16_t section) const;
    std::int32_t objectToSegmentState_ = 3;
    IndexFile objectToSegment_;
    std::uint16_t count_ = 0;
    std::array<std::unique_ptr<RoutePageFile>, kMaxSections> sections_;
    std::array<std::uint32_t, kMaxSections> optimizationStart_{};
    bool streetAttributes_ = false;
    MapLinkAdapterPtr adapter_;
    std::unique_ptr<RouteDataStream> crossingToStreet_;
    // Serialises reads of the crossing-to-street file: the search and the map matcher share it.
    CountedCriticalSection crossingToStreetLock_;
    SfsMount mount_;
};

// The graph as the engine, the route search and the routes it handed out share it.
using RoutingGraphPtr = vexo::RefCntPtr<RoutingGraph, vexo::MTModel>;
