#include "routing/SearchPathHistory.h"

#include "navlib/records/RecordPos.h"
#include "routing/CrossingTable.h"
#include "routing/RoutingGraph.h"

bool SearchPathHistory::MoveTo(const CrossingRef& ref) {
    if (!current_) {
        current_ = graph_.OpenCrossing(ref);
        return static_cast<bool>(current_);
    }
    return current_->MoveTo(ref);
}

void SearchPathHistory::CopyMark() {
    const std::int32_t number = current_ ? current_->GetNumber() : -1;
    CrossingMark* mark =
        number < 0 ? CrossingTable::Sentinel() : table_.Lookup(static_cast<std::uint32_t>(number));
    // A crossing without a real mark ends the path here.
    mark_ = mark == CrossingTable::Sentinel() ? CrossingMark{} : *mark;
}

void SearchPathHistory::SetAnchor(const CrossingRef& ref) {
    anchor_ = ref;
    unsettled_ = false;
    if (!MoveTo(ref)) {
        mark_ = CrossingMark{};
        return;
    }
    CopyMark();
}

void SearchPathHistory::Settle() const {
    if (unsettled_) {
        // The history is the search's own object: reading it may stand it on its anchor.
        const_cast<SearchPathHistory*>(this)->SetAnchor(anchor_);
    }
}

std::uint32_t SearchPathHistory::Current() const {
    Settle();
    return mark_.EntryLink();
}

void SearchPathHistory::StepBack() {
    Settle();
    if (!current_ || mark_.EntryLink() > 15) {
        return;
    }
    links_ = graph_.OpenAllLinks(*current_, static_cast<std::uint8_t>(mark_.EntryLink()), 0);
    if (!links_ || !links_->IsValid()) {
        mark_ = CrossingMark{};
        return;
    }
    if (!current_->MoveTo(links_->GetTargetRef())) {
        mark_ = CrossingMark{};
        return;
    }
    CopyMark();
}

bool SearchPathHistory::IsValid() const {
    Settle();
    return anchor_.page != RecordPos::kNoPage && mark_.EntryLink() <= 15;
}

void SearchPathHistory::Rewind() {
    if (anchor_.page != RecordPos::kNoPage) {
        SetAnchor(anchor_);
    }
}
