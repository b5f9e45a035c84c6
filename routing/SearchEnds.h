#pragma once
// The ends of a route search: the start and the target usually lie inside a link, so the
// link's usable ends become the first queue entries, with the cost of the piece of the link
// between the placed point and that end. Also the start marks the backward search looks for
// and the case of start and target on the same link.
//
// End link l leads from the end crossing C (the crossing found for the point) to its far
// crossing F. The forward search leaves the start: F is used when l may be travelled along,
// C when against (never with the start flag). The backward search reaches the target: F is
// used when l may be travelled against, C when along.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/CrossingRef.h"
#include "navlib/records/RoutePointCandidate.h"
#include "routing/CrossingTable.h"
#include "routing/LinkCost.h"
#include "routing/SearchOutcome.h"
#include "routing/SearchQueue.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

class Crossing;
class LinkIterator;
class RoutingGraph;

// The working stores of one search, one of each per section.
struct SearchStores {
    static constexpr int kSections = 3;
    struct StartMark {
        std::uint16_t page;
        std::uint16_t offset;
        std::uint16_t link; // the start link's number at that crossing
    };

    CrossingTable tables[kSections];
    SearchQueue queues[kSections];
    std::vector<StartMark> startMarks;
    bool sameLink = false;

    // Page budgets by the graph's section count: the top section may hold twice its
    // crossings, the lower ones 384 and 512 (a quarter of that in pages). Clears the queues.
    void Reset(const RoutingGraph& graph);
    // Fresh tables for the forward search below the top section, which keeps the backward
    // marks it meets (section 2 unused below a top section 1 shrinks to one page); clears
    // the queues. The forward seeding runs on them.
    void ResetForward(const RoutingGraph& graph, std::int32_t top);
};

class SearchEnds {
public:
    struct EndLink {
        float length = 0.0f;
        std::uint32_t costClass = 0;
    };

    SearchEnds(RoutingGraph& graph, const LinkCost& cost, SearchStores& stores,
               std::uint32_t linkMode, bool startFlag);

    // Seeds the forward search from the start (on the tables of SearchStores::ResetForward).
    SearchOutcome SeedForward(Crossing& startCrossing, const RoutePointCandidate& start,
                              const RoutePointCandidate& target);
    // Marks the usable ends of the start link for the backward search, then seeds the
    // backward search from the target.
    SearchOutcome SeedBackward(Crossing& startCrossing, const RoutePointCandidate& start,
                               Crossing& targetCrossing, const RoutePointCandidate& target);
    // Cost from a start mark at crossing x (the start link is its link j) to the start's
    // placed point, over the piece of the start link on x's side; 0 without a start link.
    float StartPartCost(Crossing& x, std::uint32_t j, const RoutePointCandidate& start) const;
    // The direction code of the crossing's link with this id (its first link for -1) differs
    // between the mode 1 and the mode 2 view, or the link is open in mode 1 and missing in
    // mode 2.
    bool DirectionsDiffer(Crossing& x, std::uint32_t linkId) const;
    // Crossing positions (page, offset as stored, ordered byte by byte) around an end whose
    // links differ by mode: walked over mode 2 links up to the first crossings with an
    // ordinary road, at most 100 steps.
    using AreaKey = std::array<std::uint8_t, 4>;
    std::set<AreaKey> CollectEndArea(Crossing& end) const;
    static AreaKey KeyOf(const CrossingRef& ref);
    // Whether the vehicle profile restricts the ends to such areas.
    static bool ProfileUsesEndAreas(std::int32_t profile);

    // The outcome for an end link refused by its direction code, by its road class.
    static SearchOutcome EndLinkRefusal(std::uint32_t costClass, bool isStart);

    // The top section the backward seeding resolves the near reference in (0 to 2).
    void SetTopSection(std::int32_t top);
    // Where the backward search in the top section first passes the start: the crossing of
    // the start's counterpart there, found near the start crossing, or without a counterpart
    // the top section's crossing nearest to it. Set by SeedBackward.
    struct NearReference {
        bool found = false;
        GeoPointF point{0.0f, 0.0f}; // the start crossing's coordinates
        CrossingRef crossing{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
    };
    const NearReference& Near() const { return near_; }
    // The link the near reference is resolved with: the start's link in section 0; in a
    // higher section a link of the border twin of the start crossing (or else of the start
    // link's far crossing), the last one in section 1, the first in section 2; kNoCounterpart
    // when neither crossing reaches that section.
    static constexpr std::uint32_t kNoCounterpart = 0xFFFFFFFE;
    std::uint32_t CounterpartLink(Crossing& startCrossing, const RoutePointCandidate& start);

    const EndLink& StartLink() const { return startLink_; }
    const EndLink& TargetLink() const { return targetLink_; }

private:
    struct Usable {
        bool far;
        bool near;
    };
    Usable UsableEnds(std::uint32_t direction, std::uint32_t access, std::uint32_t roadClass,
                      bool backward) const;
    SearchOutcome Seed(const CrossingRef& at, std::int32_t number, std::uint32_t entryLink,
                       float cost);
    float PieceCost(float length, float speed) const;
    bool Closed(const LinkIterator& link, std::uint32_t direction) const;
    // Gives a seeded end the start bit too (start and target on one link).
    void MarkAsStart(std::uint16_t section, std::int32_t number);
    void ResolveNearReference(Crossing& startCrossing, const RoutePointCandidate& start);

    RoutingGraph& graph_;
    const LinkCost& cost_;
    SearchStores& stores_;
    std::uint32_t mode_;
    bool startFlag_;
    EndLink startLink_;
    EndLink targetLink_;
    std::int32_t top_ = 0;
    NearReference near_;
};
