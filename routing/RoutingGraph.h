#pragma once
// The routing network of one opened route data set: up to three sections (levels of the road
// hierarchy), each a page file of crossing records, with the index files that tie links to
// map objects. It opens crossings and link iterators and answers questions about its
// sections; it performs no search. LoadRouteData fills it.
//
// Crossings and link iterators keep pointers to the graph: they are released before it.

#include "framework/geo/GeoRectF.h"
#include "framework/storage/SfsMount.h"
#include "mapdata/index/IndexFile.h"
#include "routing/Crossing.h"
#include "routing/CrossingRef.h"
#include "routing/GraphPosition.h"
#include "routing/LinkIterator.h"
#include "routing/LinkSpeedTable.h"
#include "routing/MapLinkAdapter.h"
#include "routing/RouteDataStream.h"
#include "routing/RoutePageFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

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

    // The page file of a section; null beyond the count.
    RoutePageFile* SectionFile(std::uint16_t section) const;

private:
    friend class RouteDataLoader;

    void DeleteSections();
    // The two crossings of a crossing-to-street entry; false when the entry lies outside
    // the file.
    bool ReadCrossingToStreet(std::uint32_t index, RecordPos& first, RecordPos& second);

    // Positions the iterator on the crossing's link with the id; null when there is none.
    LinkIteratorPtr LinkWithId(const Crossing& crossing, std::uint32_t linkId);
    bool ChangeLinkSpeed(const Crossing& crossing, std::uint32_t linkId, const SpeedBytePtr& speed,
                         const SpeedByte* removed, std::uint32_t direction, bool adding);

    IndexFile segmentToObject_;
    LinkSpeedTable speeds_;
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
