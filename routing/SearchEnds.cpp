#include "routing/SearchEnds.h"

#include "framework/geo/GeoMath.h"
#include "routing/Crossing.h"
#include "routing/GraphPosition.h"
#include "routing/LinkIterator.h"
#include "routing/RoutingGraph.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
constexpr std::uint32_t kFreeClass = 24;
// Reference points closer than this count as the same shape start.
constexpr double kSameReference = 5.0;

std::uint32_t BudgetOfTop(const RoutingGraph& graph, std::uint16_t section) {
    // Twice the section's crossings, in the page units Init divides by four.
    return static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(graph.GetSectionCrossingCount(section)) * 8 / 512);
}

double ReferenceDistance(const RoutePointCandidate& a, const RoutePointCandidate& b) {
    return FlatDistance(a.referencePoint, b.referencePoint.x, b.referencePoint.y);
}

} // namespace

void SearchStores::Reset(const RoutingGraph& graph) {
    for (SearchQueue& queue : queues) {
        queue.Clear();
    }
    const std::uint16_t n = graph.GetSectionCount();
    if (n == 0) {
        return;
    }
    const std::uint32_t lower[2] = {384, 512};
    for (std::uint16_t s = 0; s < kSections; ++s) {
        if (s >= n) {
            tables[s].Init(0, 0);
        } else if (s + 1 == n) {
            tables[s].Init(BudgetOfTop(graph, s), graph.GetSectionCrossingCount(s));
        } else {
            tables[s].Init(lower[s], graph.GetSectionCrossingCount(s));
        }
    }
}

SearchEnds::SearchEnds(RoutingGraph& graph, const LinkCost& cost, SearchStores& stores,
                       std::uint32_t linkMode, bool startFlag)
    : graph_(graph), cost_(cost), stores_(stores), mode_(linkMode), startFlag_(startFlag) {}

SearchOutcome SearchEnds::EndLinkRefusal(std::uint32_t costClass, bool isStart) {
    const std::uint32_t roadClass = costClass & 31;
    if (roadClass == kFreeClass) {
        return isStart ? SearchOutcome::StartFreeUnusable : SearchOutcome::TargetFreeUnusable;
    }
    if (roadClass == 26 || roadClass == 28) {
        return isStart ? SearchOutcome::StartFerryUnusable : SearchOutcome::TargetFerryUnusable;
    }
    return isStart ? SearchOutcome::StartUnusable : SearchOutcome::TargetUnusable;
}

SearchEnds::Usable SearchEnds::UsableEnds(std::uint32_t d, std::uint32_t a, std::uint32_t roadClass,
                                          bool backward) const {
    const bool free = d == 0 && roadClass == kFreeClass;
    const bool along = d == 1 || d == 2 || free;
    const bool against = d == 3 || d == 2 || free;
    const bool farAccess = a == 0 || a == 1;
    const bool nearAccess = a == 0 || a == 2;
    if (backward) {
        return Usable{against && farAccess, along && nearAccess};
    }
    return Usable{along && farAccess, against && nearAccess && !startFlag_};
}

float SearchEnds::PieceCost(float length, float speed) const {
    if (speed == 0.0f) {
        return 0.0f;
    }
    return cost_.PartCost(std::max(length, 1.0f), speed);
}

bool SearchEnds::Closed(const LinkIterator& link, std::uint32_t direction) const {
    const SpeedByte* entry = graph_.GetLinkSpeedEntry(link, direction);
    return cost_.IsLinkClosed(link.GetCostClass(), entry ? &entry->value : nullptr);
}

void SearchEnds::MarkAsStart(std::uint16_t section, std::int32_t number) {
    if (number < 0 || section >= SearchStores::kSections) {
        return;
    }
    CrossingMark* mark = stores_.tables[section].Lookup(static_cast<std::uint32_t>(number));
    if (mark != CrossingTable::Sentinel()) {
        mark->Set(CrossingMark::kForward);
    }
}

SearchOutcome SearchEnds::Seed(const CrossingRef& at, std::int32_t number, std::uint32_t entryLink,
                               float cost) {
    if (number < 0 || at.section >= SearchStores::kSections) {
        return SearchOutcome::TableFull;
    }
    CrossingTable& table = stores_.tables[at.section];
    SearchQueue& queue = stores_.queues[at.section];
    CrossingMark* mark = table.Lookup(static_cast<std::uint32_t>(number));
    if (mark == CrossingTable::Sentinel()) {
        return SearchOutcome::TableFull;
    }
    // Both ends of a loop are one crossing: it keeps the cheaper seed.
    if (mark->EntryId() != 0) {
        QueueEntry& waiting = queue.Entry(mark->EntryId());
        if (waiting.heapIndex != 0 &&
            waiting.crossingNumber == static_cast<std::uint32_t>(number)) {
            if (cost < waiting.cost) {
                waiting.cost = cost;
                mark->SetEntryLink(entryLink);
                queue.DecreaseKey(waiting.heapIndex);
            }
            return SearchOutcome::Seeded;
        }
    }
    QueueEntry entry;
    entry.crossing = at;
    entry.crossingNumber = static_cast<std::uint32_t>(number);
    entry.cost = cost;
    const std::uint32_t id = queue.Push(entry);
    if (id == 0) {
        return SearchOutcome::TableFull;
    }
    mark->SetEntryId(id);
    mark->SetEntryLink(entryLink);
    mark->Set(CrossingMark::kRoot);
    return SearchOutcome::Seeded;
}

void SearchStores::ResetForward(const RoutingGraph& graph, std::int32_t top) {
    for (SearchQueue& queue : queues) {
        queue.Clear();
    }
    auto fresh = [&](std::uint16_t s) {
        tables[s].Init(static_cast<std::uint32_t>(tables[s].PageBudget()) * 4u,
                       graph.GetSectionCrossingCount(s));
    };
    fresh(0);
    if (top == 2) {
        fresh(1);
    } else if (top == 1) {
        tables[2].Init(0, graph.GetSectionCrossingCount(2));
    }
}

SearchOutcome SearchEnds::SeedForward(Crossing& startCrossing, const RoutePointCandidate& start,
                                      const RoutePointCandidate& target) {
    if (start.objectId == kNoObject) {
        return Seed(startCrossing.GetRef(), startCrossing.GetNumber(), CrossingMark::kNoLink, 0.0f);
    }
    bool matched = false;
    bool seeded = false;
    std::optional<SearchOutcome> closure;
    for (LinkIteratorPtr it = graph_.OpenAllLinks(startCrossing, 0, mode_); it && it->IsValid();
         it->Next()) {
        if (it->GetLinkId() != start.objectId) {
            continue;
        }
        matched = true;
        const std::uint32_t d = it->GetDirection();
        const std::uint32_t k = it->GetCostClass();
        const CrossingRef farRef = it->GetTargetRef();
        if (startFlag_) {
            CrossingPtr far = graph_.OpenCrossing(farRef);
            if (far && far->GetLinkCount() == 1) {
                return SearchOutcome::DeadEndStart;
            }
        }
        if (d > 3 || (d == 0 && (k & 31) != kFreeClass)) {
            return EndLinkRefusal(k, true);
        }
        const auto length = static_cast<float>(it->GetLength());
        startLink_ = EndLink{length, k};
        const Usable usable = UsableEnds(d, it->GetAccessValue(), k & 31, false);
        const double r = ReferenceDistance(start, target);
        const bool sameObject = start.objectId == target.objectId;

        bool farSeeded = false;
        if (usable.far) {
            if (Closed(*it, 1)) {
                closure = SearchOutcome::StartClosed;
            } else {
                const SpeedByte* entry = graph_.GetLinkSpeedEntry(*it, 1);
                const float s = cost_.LinkSpeed(k, entry ? &entry->value : nullptr, true);
                const SearchOutcome o =
                    Seed(farRef, it->GetTargetNumber(), it->GetReverseLinkNumber(),
                         PieceCost(length - start.distanceAlong, s));
                if (o != SearchOutcome::Seeded) {
                    return o;
                }
                seeded = farSeeded = true;
                if (sameObject &&
                    ((r < kSameReference && target.distanceAlong > start.distanceAlong) ||
                     (r >= kSameReference &&
                      length - start.distanceAlong > target.distanceAlong))) {
                    stores_.sameLink = true;
                }
            }
        }
        if (d == 1 && !farSeeded) {
            return closure.value_or(SearchOutcome::StartNoDirection);
        }
        if (usable.near) {
            if (Closed(*it, 2)) {
                closure = SearchOutcome::StartClosed;
            } else {
                const SpeedByte* entry = graph_.GetLinkSpeedEntry(*it, 2);
                const float s = cost_.LinkSpeed(k, entry ? &entry->value : nullptr, true);
                const SearchOutcome o =
                    Seed(startCrossing.GetRef(), startCrossing.GetNumber(), it->GetLinkNumber(),
                         PieceCost(start.distanceAlong, s));
                if (o != SearchOutcome::Seeded) {
                    return o;
                }
                seeded = true;
                if (sameObject &&
                    ((r < kSameReference && start.distanceAlong > target.distanceAlong) ||
                     (r >= kSameReference &&
                      length - start.distanceAlong < target.distanceAlong))) {
                    stores_.sameLink = true;
                }
            }
        } else if (!startFlag_ && !seeded) {
            return closure.value_or(SearchOutcome::StartNoDirection);
        }
    }
    if (!matched) {
        return SearchOutcome::StartLinkMissing;
    }
    if (seeded) {
        return SearchOutcome::Seeded;
    }
    return closure.value_or(SearchOutcome::StartLinkMissing);
}

SearchOutcome SearchEnds::SeedBackward(Crossing& startCrossing, const RoutePointCandidate& start,
                                       Crossing& targetCrossing,
                                       const RoutePointCandidate& target) {
    stores_.Reset(graph_);
    stores_.startMarks.clear();

    // Start marks, in section 0.
    auto markStart = [&](const CrossingRef& at, std::int32_t number, std::uint32_t link) -> bool {
        CrossingMark* mark = number < 0
                                 ? CrossingTable::Sentinel()
                                 : stores_.tables[0].Lookup(static_cast<std::uint32_t>(number));
        if (mark == CrossingTable::Sentinel()) {
            return false;
        }
        mark->Set(CrossingMark::kForward);
        stores_.startMarks.push_back(
            SearchStores::StartMark{at.page, at.offset, static_cast<std::uint16_t>(link)});
        return true;
    };
    if (start.objectId == kNoObject) {
        if (!markStart(startCrossing.GetRef(), startCrossing.GetNumber(), CrossingMark::kNoLink)) {
            return SearchOutcome::TableFull;
        }
    } else {
        bool matched = false;
        bool marked = false;
        bool closed = false;
        std::uint32_t direction = 0;
        for (LinkIteratorPtr it = graph_.OpenAllLinks(startCrossing, 0, mode_); it && it->IsValid();
             it->Next()) {
            if (it->GetLinkId() != start.objectId) {
                continue;
            }
            matched = true;
            const std::uint32_t d = it->GetDirection();
            const std::uint32_t k = it->GetCostClass();
            direction = d;
            if (startFlag_) {
                CrossingPtr far = graph_.OpenCrossing(it->GetTargetRef());
                if (far && far->GetLinkCount() == 1) {
                    return SearchOutcome::DeadEndStart;
                }
            }
            if (d > 3 || (d == 0 && (k & 31) != kFreeClass)) {
                return EndLinkRefusal(k, true);
            }
            startLink_ = EndLink{static_cast<float>(it->GetLength()), k};
            const Usable usable = UsableEnds(d, it->GetAccessValue(), k & 31, false);
            if (usable.far) {
                if (Closed(*it, 1)) {
                    closed = true;
                } else if (!markStart(it->GetTargetRef(), it->GetTargetNumber(),
                                      it->GetReverseLinkNumber())) {
                    return SearchOutcome::TableFull;
                } else {
                    marked = true;
                }
            }
            if (usable.near) {
                if (Closed(*it, 2)) {
                    closed = true;
                } else if (!markStart(startCrossing.GetRef(), startCrossing.GetNumber(),
                                      it->GetLinkNumber())) {
                    return SearchOutcome::TableFull;
                } else {
                    marked = true;
                }
            }
        }
        if (!matched) {
            return SearchOutcome::StartLinkMissing;
        }
        if (!marked) {
            if (closed) {
                return SearchOutcome::StartClosed;
            }
            return startFlag_ && direction != 1 ? SearchOutcome::StartLinkMissing
                                                : SearchOutcome::StartNoDirection;
        }
    }

    ResolveNearReference(startCrossing, start);

    // The target's ends seed the backward search.
    if (target.objectId == kNoObject) {
        return Seed(targetCrossing.GetRef(), targetCrossing.GetNumber(), CrossingMark::kNoLink,
                    0.0f);
    }
    bool matched = false;
    bool seeded = false;
    bool closed = false;
    const double r = ReferenceDistance(start, target);
    const bool sameObject = start.objectId == target.objectId;
    for (LinkIteratorPtr it = graph_.OpenAllLinks(targetCrossing, 0, mode_); it && it->IsValid();
         it->Next()) {
        if (it->GetLinkId() != target.objectId) {
            continue;
        }
        matched = true;
        const std::uint32_t d = it->GetDirection();
        const std::uint32_t k = it->GetCostClass();
        if (d > 3 || (d == 0 && (k & 31) != kFreeClass)) {
            return EndLinkRefusal(k, false);
        }
        const auto length = static_cast<float>(it->GetLength());
        targetLink_ = EndLink{length, k};
        const Usable usable = UsableEnds(d, it->GetAccessValue(), k & 31, true);
        const float startAlong = start.distanceAlong;
        const float targetAlong = target.distanceAlong;
        if (usable.far) {
            // Arriving against the link: the road as seen from its far crossing.
            const CrossingRef farRef = it->GetTargetRef();
            CrossingPtr far = graph_.OpenCrossing(farRef);
            LinkIteratorPtr back =
                far ? graph_.OpenAllLinks(
                          *far, static_cast<std::uint8_t>(it->GetReverseLinkNumber()), mode_)
                    : LinkIteratorPtr();
            if (back && back->IsValid() && Closed(*back, 1)) {
                closed = true;
            } else {
                const SpeedByte* entry =
                    back && back->IsValid() ? graph_.GetLinkSpeedEntry(*back, 1) : nullptr;
                const float s = cost_.LinkSpeed(k, entry ? &entry->value : nullptr, true);
                const SearchOutcome o =
                    Seed(farRef, it->GetTargetNumber(), it->GetReverseLinkNumber(),
                         PieceCost(length - targetAlong, s));
                if (o != SearchOutcome::Seeded) {
                    return o;
                }
                seeded = true;
                if (sameObject && d == 3 &&
                    ((r < kSameReference && startAlong > targetAlong) ||
                     (r >= kSameReference && length - startAlong > targetAlong))) {
                    MarkAsStart(farRef.section, it->GetTargetNumber());
                }
            }
        }
        if (usable.near) {
            if (Closed(*it, 1)) {
                closed = true;
            } else {
                const SpeedByte* entry = graph_.GetLinkSpeedEntry(*it, 1);
                const float s = cost_.LinkSpeed(k, entry ? &entry->value : nullptr, true);
                const SearchOutcome o = Seed(targetCrossing.GetRef(), targetCrossing.GetNumber(),
                                             it->GetLinkNumber(), PieceCost(targetAlong, s));
                if (o != SearchOutcome::Seeded) {
                    return o;
                }
                seeded = true;
                if (sameObject && d == 1 &&
                    ((r < kSameReference && startAlong < targetAlong) ||
                     (r >= kSameReference && length - startAlong < targetAlong))) {
                    MarkAsStart(targetCrossing.SectionIndex(), targetCrossing.GetNumber());
                }
            }
        }
    }
    if (!matched) {
        return SearchOutcome::TargetLinkMissing;
    }
    if (!seeded) {
        return closed ? SearchOutcome::TargetClosed : SearchOutcome::TargetNoDirection;
    }
    return SearchOutcome::Seeded;
}

float SearchEnds::StartPartCost(Crossing& x, std::uint32_t j,
                                const RoutePointCandidate& start) const {
    if (start.objectId == kNoObject) {
        return 0.0f;
    }
    LinkIteratorPtr link = graph_.OpenAllLinks(x, static_cast<std::uint8_t>(j), 0);
    if (!link || !link->IsValid()) {
        return 0.0f;
    }
    CrossingPtr far = graph_.OpenCrossing(link->GetTargetRef());
    const GeoPointF ref = start.referencePoint;
    const double d1 = FlatDistance(x.GetCoordinates(), ref.x, ref.y);
    const double d2 = far ? FlatDistance(far->GetCoordinates(), ref.x, ref.y) : d1;
    const float piece = d1 < d2 ? start.distanceAlong : startLink_.length - start.distanceAlong;
    const float s = cost_.BaseSpeed(link->GetCostClass(), true);
    if (s == 0.0f) {
        return 0.0f;
    }
    return cost_.PartCost(piece, s);
}

bool SearchEnds::DirectionsDiffer(Crossing& x, std::uint32_t linkId) const {
    auto code = [&](std::uint32_t mode, bool& found) -> std::uint32_t {
        found = false;
        for (LinkIteratorPtr it = graph_.OpenAllLinks(x, 0, mode); it && it->IsValid();
             it->Next()) {
            if (linkId == kNoObject || it->GetLinkId() == linkId) {
                found = true;
                return it->GetDirection();
            }
        }
        return 0;
    };
    bool found1 = false, found2 = false;
    const std::uint32_t code1 = code(1, found1);
    const std::uint32_t code2 = code(2, found2);
    if (linkId == kNoObject) {
        return code1 != code2;
    }
    if (found1 && found2) {
        return code1 != code2;
    }
    return found1 && code1 != 0;
}

SearchEnds::AreaKey SearchEnds::KeyOf(const CrossingRef& ref) {
    return AreaKey{static_cast<std::uint8_t>(ref.page), static_cast<std::uint8_t>(ref.page >> 8),
                   static_cast<std::uint8_t>(ref.offset),
                   static_cast<std::uint8_t>(ref.offset >> 8)};
}

bool SearchEnds::ProfileUsesEndAreas(std::int32_t profile) {
    switch (profile) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

std::set<SearchEnds::AreaKey> SearchEnds::CollectEndArea(Crossing& end) const {
    std::set<AreaKey> area, visited;
    std::map<AreaKey, CrossingRef> work; // ordered like the area, with the position to open
    work.emplace(KeyOf(end.GetRef()), end.GetRef());
    int steps = 0;
    while (!work.empty() && steps < 100) {
        const auto first = work.begin();
        const AreaKey key = first->first;
        const CrossingRef ref = first->second;
        CrossingPtr x = graph_.OpenCrossing(ref);
        if (x) {
            for (LinkIteratorPtr it = graph_.OpenAllLinks(*x, 0, 2); it && it->IsValid();
                 it->Next()) {
                const CrossingRef farRef = it->GetTargetRef();
                if (it->GetDirection() == 0 || visited.count(KeyOf(farRef)) != 0) {
                    continue;
                }
                if (!DirectionsDiffer(*x, it->GetLinkId())) {
                    area.insert(key);
                    break;
                }
                work.emplace(KeyOf(farRef), farRef);
                area.insert(key);
                ++steps;
            }
        }
        visited.insert(key);
        work.erase(key);
    }
    return area;
}

void SearchEnds::SetTopSection(std::int32_t top) {
    top_ = std::clamp<std::int32_t>(top, 0, SearchStores::kSections - 1);
}

std::uint32_t SearchEnds::CounterpartLink(Crossing& startCrossing,
                                          const RoutePointCandidate& start) {
    if (top_ == 0) {
        return start.objectId;
    }
    // The same place in the top section: the start crossing's border twin, climbed once more
    // for section 2, or else that of the start link's far crossing.
    auto climb = [&](const Crossing& from) {
        CrossingPtr at = graph_.OpenBorderTwin(from);
        while (at && at->IsValid() && at->SectionIndex() < top_) {
            at = graph_.OpenBorderTwin(*at);
        }
        return at && at->IsValid() && at->SectionIndex() == top_ ? at : CrossingPtr();
    };
    CrossingPtr twin = climb(startCrossing);
    if (!twin && start.objectId != kNoObject) {
        for (LinkIteratorPtr it = graph_.OpenAllLinks(startCrossing, 0, 0); it && it->IsValid();
             it->Next()) {
            if (it->GetLinkId() == start.objectId) {
                if (CrossingPtr far = graph_.OpenCrossing(it->GetTargetRef())) {
                    twin = climb(*far);
                }
                break;
            }
        }
    }
    if (!twin) {
        return kNoCounterpart;
    }
    std::uint32_t id = kNoCounterpart;
    for (LinkIteratorPtr it = graph_.OpenAllLinks(*twin, 0, 0); it && it->IsValid(); it->Next()) {
        id = it->GetLinkId();
        if (top_ == 2) {
            break; // the first link's id in section 2, the last one's in section 1
        }
    }
    return id;
}

void SearchEnds::ResolveNearReference(Crossing& startCrossing, const RoutePointCandidate& start) {
    near_ = NearReference{};
    GraphPosition position;
    position.queryPoint = startCrossing.GetCoordinates();
    position.searchRadius = 100000.0f;
    position.section = static_cast<std::uint16_t>(top_);
    position.linkWord = CounterpartLink(startCrossing, start);
    if (position.linkWord == kNoCounterpart) {
        // Without a reference the top run could never stop on its own and would always
        // start again one section lower; a start away from the main roads takes the top
        // section's crossing nearest to it instead.
        position.linkWord = 0xFFFFFFFF;
    }
    if (graph_.ResolveCrossing(position)) {
        near_.found = true;
        near_.point = startCrossing.GetCoordinates();
        near_.crossing = position.crossing;
    }
}
