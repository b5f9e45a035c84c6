#pragma once
// The route search's path history over one section: from an anchor crossing it steps back
// along the entry links its crossing marks recorded, so that the link iterators can test
// manoeuvres over several roads against the path built so far.

#include "navlib/records/CrossingRef.h"
#include "routing/Crossing.h"
#include "routing/CrossingMark.h"
#include "routing/LinkIterator.h"
#include "routing/PathHistory.h"

class CrossingTable;
class RoutingGraph;

class SearchPathHistory : public PathHistory {
public:
    SearchPathHistory(RoutingGraph& graph, CrossingTable& table) : graph_(graph), table_(table) {}

    // Stands on the crossing and copies its mark; the anchor Rewind returns to.
    void SetAnchor(const CrossingRef& ref);
    // The same, at a crossing already read. The history stands there only once it is read:
    // most expansions never ask for it.
    void SetAnchor(const Crossing& at) {
        anchor_ = at.GetRef();
        unsettled_ = true;
    }

    void StepBack() override;
    bool IsValid() const override;
    void Rewind() override;
    std::uint32_t Current() const override;
    PendingManoeuvres& Pending() override { return pending_; }

private:
    bool MoveTo(const CrossingRef& ref);
    void CopyMark();
    // Stands on the anchor SetAnchor named, if it has not yet.
    void Settle() const;

    RoutingGraph& graph_;
    CrossingTable& table_;
    CrossingMark mark_;
    CrossingPtr current_;
    CrossingRef anchor_;
    bool unsettled_ = false;
    LinkIteratorPtr links_;
    PendingManoeuvres pending_;
};
