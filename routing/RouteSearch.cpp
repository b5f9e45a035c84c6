#include "routing/RouteSearch.h"

#include "framework/geo/GeoMath.h"
#include "platform/kernel/Kernel.h"
#include "routing/GraphPosition.h"
#include "routing/RoutePageFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
constexpr std::uint32_t kPlaceholderLink = 0xFFFFFFFF;
constexpr float kFirstRadius = 2000.0f;
constexpr float kSecondRadius = 5000.0f;
// The single-section backward run ends this many crossings after it took a start mark, or
// after this many crossings in all.
constexpr std::int32_t kAfterStartMark = 100;
constexpr std::int32_t kBackwardLimit = 5000;
// The single-section forward run ends this many crossings after its first meeting candidate.
constexpr std::int32_t kForwardAfterMeet = 25;
// The share of the straight-line distance the bound of the goal-directed top run counts: link
// lengths are whole metres in steps and may fall a little short of the distance between
// their crossings' coordinates.
constexpr float kBoundShare = 0.9f;
constexpr std::uint16_t kStartsManoeuvre = 4; // link flag: the first road of a manoeuvre

bool SamePoint(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

double Distance(const GeoPointF& a, const GeoPointF& b) {
    return FlatDistance(a, b.x, b.y);
}

std::uint32_t DefaultClock() {
    return GetTickCount();
}

} // namespace

RouteSearch::RouteSearch(Clock clock) : clock_(clock ? std::move(clock) : Clock(DefaultClock)) {
    cache_.startCrossing = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
    cache_.targetCrossing = cache_.startCrossing;
    const RoutePointCandidate none{{FLT_MAX, FLT_MAX}, {FLT_MAX, FLT_MAX}, kNoObject, 0.0f, 0};
    cache_.start = none;
    cache_.target = none;
    route_ = RouteElementsPtr(new RouteElements());
}

RouteSearch::~RouteSearch() = default;

void RouteSearch::SetGraph(const RoutingGraphPtr& graph) {
    if (!(graph == graph_)) {
        current_.release();
        twin_.release();
        for (auto& h : history_) {
            h.reset();
        }
        firstSegments_.clear();
        graph_ = graph;
    }
    cache_.firstPhase = true;
}

bool RouteSearch::SameCandidate(const RoutePointCandidate& a, const RoutePointCandidate& b) {
    return a.placedPoint.x == b.placedPoint.x && a.placedPoint.y == b.placedPoint.y &&
           a.referencePoint.x == b.referencePoint.x && a.referencePoint.y == b.referencePoint.y &&
           a.distanceAlong == b.distanceAlong && a.objectId == b.objectId &&
           a.viaRadius == b.viaRadius;
}

void RouteSearch::ParamsFromCalculationParameters(RoutingParameters& out,
                                                  const RouteCalculationParameters& in) {
    RoutingParameters p;
    p.routeType = in.mode;
    p.vehicleProfile = in.profileFlag;
    p.preferenceFactors[5] = in.weightA;
    for (int i = 0; i < 8; ++i) {
        p.preferenceLevels[i] = in.reservedA[i];
        p.preferenceLevels[8 + i] = in.reservedB[i];
        if (in.speedsB[i] != 0) {
            p.classSpeeds[i] = static_cast<float>(static_cast<std::int16_t>(in.speedsB[i]));
        }
        if (in.speedsA[i] != 0) {
            p.classSpeeds[8 + i] = static_cast<float>(static_cast<std::int16_t>(in.speedsA[i]));
        }
    }
    p.preferenceLevels[16] = in.valueC;
    p.preferenceLevels[17] = in.valueD;
    p.mixedWeight = in.weightB;
    p.BuildCostTable();
    out = p;
}

void RouteSearch::CalculationParametersFromParams(RouteCalculationParameters& out,
                                                  const RoutingParameters& in) {
    RouteCalculationParameters p(1, 1);
    p.mode = in.routeType;
    p.profileFlag = in.vehicleProfile;
    p.weightA = in.preferenceFactors[5];
    // Levels outside 0..5 count as the nearest valid level.
    auto factorOf = [&in](std::int32_t level) {
        return static_cast<std::int32_t>(in.preferenceFactors[std::clamp(level, 0, 5)]);
    };
    for (int i = 0; i < 8; ++i) {
        p.reservedA[i] = factorOf(in.preferenceLevels[i]);
        p.reservedB[i] = factorOf(in.preferenceLevels[8 + i]);
        p.speedsB[i] = static_cast<std::uint16_t>(static_cast<std::int32_t>(in.classSpeeds[i]));
        p.speedsA[i] = static_cast<std::uint16_t>(static_cast<std::int32_t>(in.classSpeeds[8 + i]));
    }
    p.valueC = factorOf(in.preferenceLevels[16]);
    p.valueD = factorOf(in.preferenceLevels[17]);
    p.weightB = in.mixedWeight;
    out = p;
}

std::int32_t RouteSearch::TopSection(float distance) const {
    const std::uint16_t sections = graph_ ? graph_->GetSectionCount() : 0;
    if (distance < kSection1Distance || sections < 2) {
        return 0;
    }
    if (distance < kSection2Distance || (distance < 80000.0f && parameters_.costTable[0] == 10) ||
        sections < 3) {
        return 1;
    }
    return 2;
}

bool RouteSearch::ReuseTest(std::int32_t top, float distance) const {
    return !cache_.firstPhase && top != 0 && top == cache_.topSection && keptResult_ &&
           std::memcmp(&parameters_, &cache_.parameters, sizeof(RoutingParameters)) == 0 &&
           SameCandidate(target_, cache_.target) && distance <= 1.2f * cache_.distance &&
           distance >= kSection1Distance;
}

bool RouteSearch::SameTailCrossing(const CrossingRef& a, const CrossingRef& b) {
    return a.page == b.page && a.offset == b.offset && a.section == b.section && a.aux == b.aux;
}

void RouteSearch::ResetCache(float distance) {
    cache_.firstPhase = true;
    cache_.tail = BackwardCache::Tail{};
    cache_.saved[0].Free();
    cache_.saved[1].Free();
    cache_.distance = distance;
    static constexpr float kThresholds[4][4] = {{150.0f, 600.0f, 500.0f, 500.0f},
                                                {120.0f, 600.0f, 300.0f, 300.0f},
                                                {100.0f, 400.0f, 200.0f, 200.0f},
                                                {120.0f, 400.0f, 300.0f, 300.0f}};
    const std::int32_t set = parameters_.thresholdSet >= 0 && parameters_.thresholdSet <= 2
                                 ? parameters_.thresholdSet
                                 : 3;
    std::copy(kThresholds[set], kThresholds[set] + 4, cache_.thresholds);
    cache_.resultValid = false;
    keptResult_ = false;
}

void RouteSearch::SaveFirstPhase() {
    cache_.firstPhase = false;
    cache_.progress = lastProgress_;
    cache_.parameters = parameters_;
    cache_.topSection = top_;
    cache_.target = target_;
    // The backward marks below the top section move to the saved tables; the live tables
    // take the forward marks next and keep their budgets. The top section's table keeps its
    // backward marks: the forward search meets them there.
    const std::int32_t moved = std::max(top_, 1);
    for (std::int32_t t = 0; t < moved && t < 2; ++t) {
        CrossingTable& live = stores_.tables[t];
        const std::uint32_t budget = live.PageBudget() * 4u;
        const std::uint32_t crossings = live.CrossingCount();
        live.HandOver(cache_.saved[t]);
        live.Init(budget, crossings);
    }
}

std::uint32_t RouteSearch::LinkMode() const {
    return SearchEnds::ProfileUsesEndAreas(parameters_.vehicleProfile)
               ? 2u
               : static_cast<std::uint32_t>(parameters_.vehicleProfile);
}

std::uint32_t RouteSearch::EndAreaMode(bool backward) const {
    if (current_ && current_->SectionIndex() == 0) {
        const SearchEnds::AreaKey key = SearchEnds::KeyOf(current_->GetRef());
        if ((backward && targetArea_.count(key) != 0) || startArea_.count(key) != 0) {
            return 2;
        }
    }
    return static_cast<std::uint32_t>(parameters_.vehicleProfile);
}

bool RouteSearch::PlaceEnd(const RoutePointCandidate& end, CrossingRef& out) {
    GraphPosition position;
    position.queryPoint = end.objectId != kNoObject ? end.referencePoint : end.placedPoint;
    position.searchRadius = kFirstRadius;
    position.linkWord = end.objectId;
    if (!graph_->ResolveCrossing(position)) {
        position.searchRadius = kSecondRadius;
        if (!graph_->ResolveCrossing(position)) {
            return false;
        }
    }
    out = position.crossing;
    return true;
}

std::int32_t RouteSearch::Calculate(const RoutePointCandidate& start,
                                    const RoutePointCandidate& target,
                                    const RouteSearchRequest& request) {
    lock_.Enter();
    // The pages the run pinned go back to the caches when it ends.
    struct Unlock {
        CountedCriticalSection& lock;
        PageMemo& memo;
        ~Unlock() {
            memo.Clear();
            lock.Leave();
        }
    } unlock{lock_, memo_};

    reused_ = false;
    backwardSteps_ = 0;
    forwardStepsTotal_ = 0;
    // Only a run that finds a route leaves a result; whether the one before did still counts
    // for reusing its backward tree.
    keptResult_ = cache_.resultValid;
    cache_.resultValid = false;
    // A new block: routes handed out for the previous run keep walking theirs.
    route_ = RouteElementsPtr(new RouteElements());
    built_ = false;
    if (SameCandidate(start, target)) {
        return static_cast<std::int32_t>(SearchOutcome::SameEnds);
    }
    if (!graph_ || graph_->GetSectionCount() == 0) {
        return static_cast<std::int32_t>(SearchOutcome::StartNotPlaced);
    }
    liveSpeeds_ = request.liveSpeedFlag != 0;
    startFlag_ = request.startFlag != 0;
    stores_.startMarks.clear();
    if (observer_ != nullptr) {
        observer_->SetProgress(1);
    }
    // The cost of the run before serves while the parameters are the same: its costs per
    // metre and least cost per metre are already worked out.
    if (!cost_ || costLive_ != liveSpeeds_ ||
        std::memcmp(&costParameters_, &parameters_, sizeof(RoutingParameters)) != 0) {
        cost_ = std::make_unique<LinkCost>(parameters_, liveSpeeds_);
        cost_->HoldParameters();
        costParameters_ = parameters_;
        costLive_ = liveSpeeds_;
    }
    ends_ = std::make_unique<SearchEnds>(*graph_, *cost_, stores_, LinkMode(), startFlag_);

    const float d = static_cast<float>(Distance(start.placedPoint, target.placedPoint));
    target_ = target;
    const bool reusable = request.reuseFlag != 0 && ReuseTest(TopSection(d), d);
    graph_->SetCacheShares(TopSection(d) != 2, reusable);

    CrossingRef startRef;
    if (!PlaceEnd(start, startRef)) {
        return static_cast<std::int32_t>(SearchOutcome::StartNotPlaced);
    }
    CrossingPtr startCrossing = graph_->OpenCrossing(startRef);
    if (!startCrossing || !startCrossing->IsValid()) {
        return static_cast<std::int32_t>(SearchOutcome::StartNotPlaced);
    }
    cache_.startCrossing = startCrossing->GetRef();
    startArea_.clear();
    targetArea_.clear();
    if (SearchEnds::ProfileUsesEndAreas(parameters_.vehicleProfile) &&
        ends_->DirectionsDiffer(*startCrossing, start.objectId)) {
        startArea_ = ends_->CollectEndArea(*startCrossing);
    }

    // The kept target crossing serves only the very candidate it was placed for.
    CrossingRef targetRef;
    if (SameCandidate(target, placedTarget_) && cache_.targetCrossing.page != RecordPos::kNoPage) {
        targetRef = cache_.targetCrossing;
    } else if (!PlaceEnd(target, targetRef)) {
        return static_cast<std::int32_t>(SearchOutcome::TargetNotPlaced);
    }
    zones_.SelectCorridor(start.placedPoint.x, start.placedPoint.y, target.placedPoint.x,
                          target.placedPoint.y);
    CrossingPtr targetCrossing = graph_->OpenCrossing(targetRef);
    if (!targetCrossing || !targetCrossing->IsValid()) {
        return static_cast<std::int32_t>(SearchOutcome::TargetNotPlaced);
    }
    cache_.targetCrossing = targetCrossing->GetRef();
    placedTarget_ = target;
    if (SearchEnds::ProfileUsesEndAreas(parameters_.vehicleProfile) &&
        ends_->DirectionsDiffer(*targetCrossing, target.objectId)) {
        targetArea_ = ends_->CollectEndArea(*targetCrossing);
    }

    const float d2 = static_cast<float>(
        Distance(startCrossing->GetCoordinates(), targetCrossing->GetCoordinates()));
    estimate_ = std::max(cost_->CostEstimate(d2), 1.0f);
    lastProgress_ = 1;
    lastPoll_ = clock_();
    cache_.start = start;
    start_ = start;
    stores_.sameLink = false;
    top_ = TopSection(d2);
    met_ = false;
    restartTop_ = -1;
    for (auto& h : history_) {
        h.reset();
    }

    // A search over the coarser sections that finds no route runs again one section lower:
    // a route the detailed section holds must not be lost for want of a meeting above.
    for (;;) {
        met_ = false;
        // The backward phase, again with a lower top section when it could not finish.
        for (;;) {
            if (request.reuseFlag == 0 || !ReuseTest(top_, d2)) {
                ResetCache(d2);
                stores_.Reset(*graph_);
                backwardTransitions_.clear();
                forwardTransitions_.clear();
                if (restartTop_ >= 0) {
                    top_ = restartTop_;
                }
                ends_->SetTopSection(top_);
                const SearchOutcome seeded =
                    ends_->SeedBackward(*startCrossing, start, *targetCrossing, target);
                if (seeded != SearchOutcome::Seeded) {
                    return static_cast<std::int32_t>(seeded);
                }
                SetNearReference();
            }
            cache_.target = target;
            forwardTransitions_.clear();
            if (!cache_.firstPhase) {
                reused_ = true;
                if (observer_ != nullptr) {
                    lastProgress_ = std::min(cache_.progress, 80);
                    observer_->SetProgress(lastProgress_);
                }
                break;
            }
            std::int32_t r = kDone;
            if (top_ == 0) {
                r = RunSingle(false);
                stores_.queues[0].Clear();
            } else {
                DirectTopRun(startCrossing->GetCoordinates());
                r = Climb(false, false);
                if (r == kClimbed) {
                    r = RunTop(false);
                    if (r == kEmpty) {
                        r = static_cast<std::int32_t>(SearchOutcome::TopSectionFailed);
                    }
                }
                boundPerMetre_ = 0.0f;
            }
            if (r == kOtherSide ||
                r == static_cast<std::int32_t>(SearchOutcome::TopSectionFailed) ||
                (r == kEmpty && top_ > 0)) {
                for (SearchQueue& q : stores_.queues) {
                    q.Clear();
                }
                restartTop_ = top_ - 1;
                if (restartTop_ < 0) {
                    return static_cast<std::int32_t>(SearchOutcome::TopSectionFailed);
                }
                continue;
            }
            if (r == kEmpty) {
                return static_cast<std::int32_t>(SearchOutcome::NoRoute);
            }
            if (r == kCancelled) {
                return static_cast<std::int32_t>(SearchOutcome::Cancelled);
            }
            if (r == kRefused) {
                return static_cast<std::int32_t>(SearchOutcome::TableFull);
            }
            SaveFirstPhase();
            break;
        }

        // The forward phase, on fresh tables below the top section.
        startCrossing = graph_->OpenCrossing(cache_.startCrossing);
        if (!startCrossing || !startCrossing->IsValid()) {
            return static_cast<std::int32_t>(SearchOutcome::StartNotPlaced);
        }
        stores_.ResetForward(*graph_, top_);
        const SearchOutcome seeded = ends_->SeedForward(*startCrossing, start, target);
        if (seeded != SearchOutcome::Seeded) {
            return static_cast<std::int32_t>(seeded);
        }
        std::int32_t r = kDone;
        if (top_ == 0) {
            r = RunSingle(true);
            stores_.queues[0].Clear();
        } else {
            r = Climb(true, true);
            if (r == kClimbed) {
                r = BestTopMeet() ? kDone : kEmpty;
            }
        }
        if (r == kEmpty && top_ > 0) {
            for (SearchQueue& q : stores_.queues) {
                q.Clear();
            }
            cache_.firstPhase = true;
            restartTop_ = top_ - 1;
            continue;
        }
        if (r == kEmpty) {
            r = static_cast<std::int32_t>(SearchOutcome::NoRoute);
        } else if (r == kRefused) {
            r = static_cast<std::int32_t>(SearchOutcome::ForwardTableFull);
        }
        if (observer_ != nullptr) {
            observer_->SetProgress(97);
        }
        if (r == kDone) {
            cache_.resultValid = true;
            return static_cast<std::int32_t>(SearchOutcome::Found);
        }
        return r;
    }
}

bool RouteSearch::Poll() {
    if (observer_ == nullptr) {
        return true;
    }
    const std::uint32_t now = clock_();
    if (now - lastPoll_ <= kPollInterval) {
        return true;
    }
    lastPoll_ = now;
    if (observer_->IsCancelled()) {
        return false;
    }
    const auto p = static_cast<std::int32_t>(key_ / estimate_ * 100.0f);
    if (p > lastProgress_) {
        lastProgress_ = p;
        observer_->SetProgress(std::min(p, 97));
    }
    return true;
}

std::int32_t RouteSearch::Take(bool forward, const QueueEntry& entry, std::uint16_t s,
                               bool meeting) {
    key_ = entry.cost;
    rank_ = entry.cost + entry.bound;
    if (!current_) {
        current_ = graph_->OpenCrossing(entry.crossing);
    } else {
        current_->MoveTo(entry.crossing, memo_);
    }
    if (!current_ || !current_->IsValid()) {
        mark_ = CrossingTable::Sentinel();
        return kRefused;
    }
    mark_ = stores_.tables[s].Lookup(entry.crossingNumber);
    if (mark_ == CrossingTable::Sentinel()) {
        return kRefused;
    }
    mark_->Set(forward ? CrossingMark::kForward : CrossingMark::kBackward);
    mark_->SetCost(key_);
    ++(forward ? forwardStepsTotal_ : backwardSteps_);
    if (meeting && mark_->Has(forward ? CrossingMark::kBackward : CrossingMark::kForward)) {
        meet_ = current_->GetRef();
        meetTime_ = clock_();
        met_ = true;
    }
    return kContinue;
}

std::int32_t RouteSearch::RunSingle(bool forward) {
    SearchQueue& queue = stores_.queues[0];
    if (queue.IsEmpty()) {
        return kEmpty;
    }
    candidates_ = 0;
    bestTotal_ = FLT_MAX;
    found_ = false;
    meetLinkId_ = 0xFFFFFFFF;
    forwardSteps_ = 0;
    meet_ = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
    CrossingTable& saved = cache_.saved[0];
    liveEntries_ = LiveEntries();
    while (!queue.IsEmpty()) {
        const QueueEntry entry = queue.PopMin();
        if (Take(forward, entry, 0, false) != kContinue) {
            return kRefused;
        }
        if (!forward) {
            ++candidates_;
            if (mark_->Has(CrossingMark::kForward)) {
                found_ = true;
            }
            if ((found_ && candidates_ > kAfterStartMark) || candidates_ > kBackwardLimit) {
                return kDone;
            }
        } else {
            ++forwardSteps_;
            if (forwardSteps_ == 1 && stores_.sameLink) {
                meet_ = current_->GetRef();
                meetLinkId_ = 0xFFFFFFFF;
                ++candidates_;
                return kDone;
            }
            CrossingMark* back = saved.Lookup(entry.crossingNumber);
            if (back != CrossingTable::Sentinel() && back->Has(CrossingMark::kBackward) &&
                Joinable(*back)) {
                if (back->Has(CrossingMark::kRoot)) {
                    found_ = true;
                    if (forwardSteps_ == 1) {
                        meet_ = current_->GetRef();
                        meetLinkId_ = 0xFFFFFFFF;
                        ++candidates_;
                        return kDone;
                    }
                }
                const float total = mark_->Cost() + back->Cost();
                if (total <= bestTotal_ &&
                    CrossingMeetCheck(*current_, mark_->EntryLink(), back->EntryLink())) {
                    bestTotal_ = total;
                    meetLinkId_ = 0xFFFFFFFF;
                    meet_ = current_->GetRef();
                    ++candidates_;
                }
            }
            if ((found_ || forwardSteps_ > kForwardAfterMeet) && candidates_ > 0) {
                return kDone;
            }
        }
        if (Expand(forward, 0, forward) == kRefused) {
            return kRefused;
        }
        if (!forward && !Poll()) {
            return kCancelled;
        }
    }
    // A forward run that met the backward tree has its route even when it never reached a
    // root of that tree before its queue ran out. A backward tree that never took a start
    // mark may still be met: a ban over several roads can keep it from the start's own
    // crossing while the forward search reaches the tree further on.
    if (!forward) {
        return kDone;
    }
    return found_ || candidates_ > 0 ? kDone : kEmpty;
}

std::int32_t RouteSearch::Expand(bool forward, std::uint16_t s, bool linkMeets) {
    std::unique_ptr<SearchPathHistory>& history = history_[s];
    if (!history) {
        history = std::make_unique<SearchPathHistory>(*graph_, stores_.tables[s]);
    }
    const CrossingRef here = current_->GetRef();
    history->SetAnchor(*current_);
    if (s + 1 == graph_->GetSectionCount() && !zones_.IsPageAllowed(here.page)) {
        return kContinue;
    }
    const std::uint8_t own = forward ? CrossingMark::kForward : CrossingMark::kBackward;
    const std::uint8_t other = forward ? CrossingMark::kBackward : CrossingMark::kForward;
    const std::uint32_t mode = LinkMode();
    const std::uint32_t entryLink = mark_->EntryLink();
    std::uint32_t entryCostClass = LinkCost::kNoEntryLink;
    if (parameters_.routeType == 2 && entryLink != CrossingMark::kNoLink) {
        const LinkIterator entry(LinkIterator::InPlace{}, *current_,
                                 static_cast<std::uint8_t>(entryLink), mode);
        if (entry.IsValid()) {
            entryCostClass = entry.GetCostClass();
        }
    }
    const bool extras = current_->HasExtras();
    SearchQueue& queue = stores_.queues[s];
    CrossingTable& table = stores_.tables[s];
    const float key = key_;
    const bool live = liveEntries_;
    // Read once: the stores the loop makes through the marks could alias any member.
    const bool singleSection = top_ == 0;
    const bool bounded = s == top_;
    // The iterators of the hot paths live on the stack and read the crossing's record in
    // place: one allocation per expanded crossing was a good part of the search's time.
    LinkIterator links(LinkIterator::InPlace{}, *current_, forward,
                       static_cast<std::uint8_t>(entryLink), mode, history.get());
    links.SetMemo(&memo_);
    for (LinkIterator* it = &links; it->IsValid(); it->Next()) {
        float c = 0.0f;
        if (!live && !extras) {
            c = cost_->PlainCost(it->GetCostClass(), static_cast<float>(it->GetLength()),
                                 entryCostClass, !forward);
        } else {
            LinkCost::Link link;
            link.costClass = it->GetCostClass();
            link.length = static_cast<float>(it->GetLength());
            const SpeedByte* entry =
                live ? graph_->GetLinkSpeedEntry(*it, forward ? 1 : 2) : nullptr;
            link.liveEntry = entry != nullptr ? &entry->value : nullptr;
            link.modeRestricted = extras && ends_->DirectionsDiffer(*current_, it->GetLinkId());
            link.entryCostClass = entryCostClass;
            link.backward = !forward;
            c = cost_->Cost(link);
        }
        // Without an extra block no link has an access value.
        if (c == LinkCost::kUnusable || (extras && it->GetAccessValue() == 2)) {
            continue;
        }
        const std::int32_t number = it->GetTargetNumber();
        if (number < 0) {
            return kRefused;
        }
        CrossingMark* far = table.Lookup(static_cast<std::uint32_t>(number));
        if (far == CrossingTable::Sentinel()) {
            return kRefused;
        }
        if (far->Has(own)) {
            if (linkMeets) {
                LinkMeetCheck(*current_, *it, c);
            }
            continue;
        }
        if (!singleSection && far->Has(other)) {
            return kOtherSide;
        }
        float n = key + c;
        const CrossingRef target = it->GetTargetRef();
        if (singleSection && far->Has(other) && start_.objectId != kNoObject) {
            bool skip = false;
            for (const SearchStores::StartMark& s : stores_.startMarks) {
                if (s.page != target.page || s.offset != target.offset) {
                    continue;
                }
                CrossingPtr x = graph_->OpenCrossing(target);
                if (!x || !x->IsValid()) {
                    break;
                }
                if (x->IsTurnProhibited(s.link, it->GetReverseLinkNumber())) {
                    skip = true;
                } else {
                    n += ends_->StartPartCost(*x, s.link, start_);
                }
                break;
            }
            if (skip) {
                continue;
            }
        }
        const std::uint32_t id = far->EntryId();
        const bool waiting = id != 0 && id <= queue.Capacity() && queue.Entry(id).heapIndex != 0 &&
                             queue.Entry(id).crossingNumber == static_cast<std::uint32_t>(number);
        if (!waiting) {
            QueueEntry entry;
            entry.crossing = target;
            entry.crossingNumber = static_cast<std::uint32_t>(number);
            entry.cost = n;
            entry.bound = bounded ? Bound(entry.crossingNumber) : 0.0f;
            const std::uint32_t pushed = queue.Push(entry);
            if (pushed == 0) {
                return kRefused;
            }
            far->SetEntryId(pushed);
            far->SetEntryLink(it->GetReverseLinkNumber());
        } else if (queue.Entry(id).cost > n) {
            QueueEntry& entry = queue.Entry(id);
            entry.cost = n;
            far->SetEntryLink(it->GetReverseLinkNumber());
            queue.DecreaseKey(entry.heapIndex);
        }
    }
    return kContinue;
}

void RouteSearch::DirectTopRun(const GeoPointF& start) {
    boundPerMetre_ = 0.0f;
    const auto top = static_cast<std::uint16_t>(top_);
    boundFile_ = graph_->SectionFile(top);
    SepEntry probe;
    if (boundFile_ == nullptr || !boundFile_->GetSepEntry(0, probe) ||
        (liveSpeeds_ && graph_->LinkSpeeds().Count(top) != 0)) {
        return;
    }
    // A degree of longitude is shortest furthest from the equator: the metric that takes it
    // there never counts more than a road between two crossings of the section covers.
    const GeoRectF r = graph_->GetSectionRect(top);
    const float lat =
        std::min(89.0f, std::max({std::fabs(r.y0), std::fabs(r.y1), std::fabs(start.y)}));
    boundLonScale_ = std::cos(static_cast<double>(lat) * geo::kDegreesToRadians) *
                     geo::kDegreesToRadians * geo::kEarthRadius;
    boundPoint_ = start;
    boundPerMetre_ = kBoundShare * cost_->LeastCostPerMetre();
}

float RouteSearch::Bound(std::uint32_t number) const {
    SepEntry at;
    if (boundPerMetre_ == 0.0f || !boundFile_->GetSepEntry(number, at)) {
        return 0.0f;
    }
    const double dx = static_cast<double>(at.x - boundPoint_.x) * boundLonScale_;
    const double dy =
        static_cast<double>(at.y - boundPoint_.y) * geo::kDegreesToRadians * geo::kEarthRadius;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy)) * boundPerMetre_;
}

bool RouteSearch::NearlyExhausted(std::uint16_t s) const {
    // A budget that holds every page of the section never runs out. Read literally, the rule
    // would count the table of a small top section (a budget of one or two pages) as nearly
    // exhausted from its first page on and stop the top run at once.
    const CrossingTable& t = stores_.tables[s];
    return t.PageBudget() < t.PageCount() && static_cast<std::int32_t>(t.PageBudget()) - 1 <=
                                                 static_cast<std::int32_t>(t.PagesUsed());
}

std::uint32_t RouteSearch::MapEntryLink(Crossing& lower, Crossing& twin) {
    const std::uint32_t e = mark_->EntryLink();
    if (e == CrossingMark::kNoLink) {
        return CrossingMark::kNoLink;
    }
    // Only a section with street attributes has cost classes with bit 2048.
    if (parameters_.routingFactors[18] == 1.0f && graph_->HasStreetAttributes()) {
        for (LinkIterator it(LinkIterator::InPlace{}, lower, 0, 2); it.IsValid(); it.Next()) {
            if ((it.GetCostClass() & 2048) != 0) {
                return CrossingMark::kNoLink;
            }
        }
    }
    const LinkIterator entry(LinkIterator::InPlace{}, lower, static_cast<std::uint8_t>(e), 0);
    if (!entry.IsValid()) {
        return CrossingMark::kNoLink;
    }
    const std::uint32_t k = entry.GetCostClass();
    const std::uint32_t d = entry.GetDirection();
    const std::uint32_t length = entry.GetLength();
    const std::uint32_t id = entry.GetLinkId();
    const bool entryMerged = entry.IsMergedLink();
    std::uint32_t result = CrossingMark::kNoLink;
    bool matched = false;
    LinkIterator links(LinkIterator::InPlace{}, twin, 0, 0);
    // IsMergedLink, with the section's first merged id read once.
    const std::uint32_t mergedStart = graph_->OptimizationStart(twin.SectionIndex());
    for (LinkIterator* u = &links; u->IsValid(); u->Next()) {
        bool corresponds = false;
        const std::uint32_t uid = u->GetLinkId();
        const bool isMerged = uid != 0xFFFFFFFF && mergedStart != 0xFFFFFFFF && uid >= mergedStart;
        if (!isMerged || entryMerged) {
            corresponds = u->GetCostClass() == k && u->GetDirection() == d &&
                          u->GetLength() == length && (!matched || uid == id);
        } else {
            // A merged link stands for e only when it leaves the twin the way e leaves the
            // lower crossing: e is its first segment, so both reach the same crossing next.
            // A segment further along the chain leaves some other crossing.
            auto known = firstSegments_.find(uid);
            if (known == firstSegments_.end()) {
                known = firstSegments_.emplace(uid, graph_->MapMergedLink(uid)).first;
            }
            corresponds = known->second == id;
        }
        if (corresponds) {
            result = u->GetLinkNumber();
            matched = true;
        }
    }
    return result;
}

const CrossingRef* RouteSearch::Below(const Transitions& transitions, const CrossingRef& ref) {
    // A run hands up a few hundred crossings at most, and the route reads this once a
    // section: a search from the back is cheaper than keeping a tree at every hand-up.
    for (auto it = transitions.rbegin(); it != transitions.rend(); ++it) {
        const CrossingRef& up = it->first;
        if (up.section == ref.section && up.page == ref.page && up.offset == ref.offset) {
            return &it->second;
        }
    }
    return nullptr;
}

bool RouteSearch::StopRule(std::uint16_t s, bool climbing) {
    if (top_ == 0) {
        return false;
    }
    if (climbing) {
        if (NearlyExhausted(s)) {
            return handedUp_ >= 1;
        }
        const std::size_t i = s == 0 ? 0 : 1;
        if (static_cast<float>(expansions_) <= cache_.thresholds[2 + i]) {
            return false;
        }
        if (handedUp_ > 200) {
            return true;
        }
        if (key_ <= cache_.thresholds[i]) {
            return false;
        }
        return handedUp_ > 30;
    }
    if (current_ && current_->GetRef().page == nearPage_ && nearUntriggered_) {
        const double d = Distance(current_->GetCoordinates(), nearPoint_);
        nearLimit_ = key_ + 1000.0f;
        if (d < 10000.0) {
            if (nearLimit_ > 2000.0f) {
                stopFactor_ = 1.03f;
            } else if (nearLimit_ > 1000.0f) {
                stopFactor_ = 1.05f;
            }
            nearUntriggered_ = false;
        }
    }
    if (stores_.queues[s].IsEmpty()) {
        return nearLimit_ >= 0.0f;
    }
    if (nearUntriggered_) {
        return false;
    }
    // Goal-directed, every crossing whose cost and bound stay within the limit was taken.
    return NearlyExhausted(s) || rank_ > stopFactor_ * nearLimit_;
}

std::int32_t RouteSearch::ClimbStep(bool forward, std::uint16_t s, std::uint16_t next) {
    const QueueEntry entry = stores_.queues[s].PopMin();
    takenNumber_ = entry.crossingNumber;
    const bool marked = Take(forward, entry, s, true) == kContinue;
    // A crossing Take marked stands valid.
    if (!marked && (!current_ || !current_->IsValid())) {
        return kSkipped;
    }
    if (!marked) {
        // The table has no room for the crossing: it still goes up (so that a full table
        // makes the search climb), on a mark of its own instead of the table's shared
        // sentinel, and is not expanded.
        scratchMark_ = CrossingMark{};
        mark_ = &scratchMark_;
        const std::int32_t r = ClimbStep(forward, s, next, entry);
        return r == kContinue ? kSkipped : r;
    }
    return ClimbStep(forward, s, next, entry);
}

std::int32_t RouteSearch::ClimbStep(bool forward, std::uint16_t s, std::uint16_t next,
                                    const QueueEntry& entry) {
    // Most crossings have no twin: without one the step only climbs on a nearly full table,
    // and every test before the twin's would answer kContinue as well.
    const RecordPos twinAt = current_->GetBorderTwin();
    if (twinAt.IsNone() && !(handedUp_ > 0 && NearlyExhausted(s))) {
        return kContinue;
    }
    if (current_->HasTurnTable()) {
        return kContinue;
    }
    const std::uint32_t entryLink = mark_->EntryLink();
    // The entry link's flag word, read in place: 0 beyond the record's links.
    if (entryLink != CrossingMark::kNoLink &&
        (RoutePageFile::LinkFlags(current_->Record(), entryLink) & kStartsManoeuvre) != 0) {
        int starting = 0;
        for (LinkIterator it(LinkIterator::InPlace{}, *current_, 0, 0); it.IsValid(); it.Next()) {
            starting += it.StartsManoeuvre() ? 1 : 0;
        }
        if (starting > 1) {
            return kContinue;
        }
    }
    if (!twinAt.IsNone()) {
        const CrossingRef ref =
            CrossingRef::At(twinAt, static_cast<std::uint16_t>(current_->SectionIndex() + 1));
        if (!twin_) {
            twin_ = graph_->OpenCrossing(ref);
        } else {
            twin_->MoveTo(ref);
        }
    }
    Crossing* twin = twinAt.IsNone() ? nullptr : twin_.get();
    if (twin == nullptr || !twin->IsValid() || twin->GetNumber() < 0) {
        return handedUp_ > 0 && NearlyExhausted(s) ? kClimbed : kContinue;
    }
    if (CrossingExtrasPtr extras = current_->GetExtras()) {
        if (!extras->ListA().empty() || !extras->ListB().empty()) {
            return kContinue;
        }
    }
    CrossingMark* upper =
        stores_.tables[next].Lookup(static_cast<std::uint32_t>(twin->GetNumber()));
    if (upper == CrossingTable::Sentinel()) {
        return kRefused;
    }
    const std::uint8_t own = forward ? CrossingMark::kForward : CrossingMark::kBackward;
    const std::uint8_t other = forward ? CrossingMark::kBackward : CrossingMark::kForward;
    const bool upperHadOwn = upper->Has(own);
    upper->Set(own);
    // The entry link in the coarser section, looked up only where it is used.
    std::uint32_t mappedLink = CrossingMark::kNoLink;
    bool mappedKnown = false;
    const auto mapped = [&] {
        if (!mappedKnown) {
            mappedLink = MapEntryLink(*current_, *twin);
            mappedKnown = true;
        }
        return mappedLink;
    };
    if (atTop_) {
        if (!upper->Has(other)) {
            return kContinue;
        }
        bool handUp = false;
        if (upper->EntryLink() == CrossingMark::kNoLink) {
            CrossingMark* savedMark =
                s < 2 ? cache_.saved[s].Lookup(entry.crossingNumber) : CrossingTable::Sentinel();
            handUp = savedMark != CrossingTable::Sentinel() &&
                     savedMark->EntryLink() != CrossingMark::kNoLink &&
                     savedMark->EntryLink() != entryLink;
        }
        if (!handUp && mapped() != CrossingMark::kNoLink && mapped() != upper->EntryLink()) {
            handUp = true;
        }
        if (!handUp) {
            return kContinue;
        }
        QueueEntry up;
        up.crossing = twin->GetRef();
        up.crossingNumber = static_cast<std::uint32_t>(twin->GetNumber());
        up.cost = key_;
        if (stores_.queues[next].Push(up) == 0) {
            return kRefused;
        }
    } else {
        SearchQueue& queue = stores_.queues[next];
        const std::uint32_t id = upper->EntryId();
        const bool waiting =
            upperHadOwn && id != 0 && id <= queue.Capacity() && queue.Entry(id).heapIndex != 0 &&
            queue.Entry(id).crossingNumber == static_cast<std::uint32_t>(twin->GetNumber());
        if (upperHadOwn && !waiting) {
            return kContinue; // already taken in the coarser section
        }
        if (waiting) {
            // Handed up before: only a cheaper way in replaces the waiting entry.
            QueueEntry& held = queue.Entry(id);
            if (key_ < held.cost) {
                held.cost = key_;
                if (!upper->Has(other)) {
                    upper->SetEntryLink(mapped());
                }
                queue.DecreaseKey(held.heapIndex);
                (forward ? forwardTransitions_ : backwardTransitions_)
                    .emplace_back(twin->GetRef(), current_->GetRef());
            }
            return kContinue;
        }
        QueueEntry up;
        up.crossing = twin->GetRef();
        up.crossingNumber = static_cast<std::uint32_t>(twin->GetNumber());
        up.cost = key_;
        up.bound = next == top_ ? Bound(up.crossingNumber) : 0.0f;
        if (!upper->Has(other)) {
            upper->SetEntryLink(mapped());
        }
        const std::uint32_t pushed = queue.Push(up);
        if (pushed == 0) {
            return kRefused;
        }
        upper->SetEntryId(pushed);
        upper->Set(CrossingMark::kRoot);
    }
    (forward ? forwardTransitions_ : backwardTransitions_)
        .emplace_back(twin->GetRef(), current_->GetRef());
    ++handedUp_;
    return StopRule(s, true) ? kClimbed : kContinue;
}

std::int32_t RouteSearch::Climb(bool forward, bool aware) {
    std::uint16_t s = 0;
    std::uint16_t next = 1;
    if (stores_.queues[s].IsEmpty()) {
        return kEmpty;
    }
    handedUp_ = 0;
    expansions_ = 0;
    atTop_ = aware && next == top_;
    liveEntries_ = LiveEntries();
    bool meets = false; // the forward climb took a crossing of the backward tree
    float best = FLT_MAX;
    CrossingRef meet;
    for (;;) {
        const std::int32_t r = ClimbStep(forward, s, next);
        if (r == kRefused) {
            return kRefused;
        }
        if (forward && s == 0 && r != kSkipped) {
            CrossingMark* back = cache_.saved[0].Lookup(takenNumber_);
            if (back != CrossingTable::Sentinel() && back->Has(CrossingMark::kBackward) &&
                Joinable(*back) && key_ + back->Cost() < best &&
                CrossingMeetCheck(*current_, mark_->EntryLink(), back->EntryLink())) {
                best = key_ + back->Cost();
                meet = current_->GetRef();
                meets = true;
            }
        }
        if (r == kContinue) {
            const std::int32_t e = Expand(forward, s, false);
            if (e == kRefused) {
                return kRefused;
            }
            ++expansions_;
            if (e == kOtherSide) {
                return kOtherSide;
            }
        }
        // A section that runs dry before its stop rule holds hands on to what the coarser
        // section already holds: those crossings lead on, or are where the trees meet.
        const bool dry =
            stores_.queues[s].IsEmpty() && next <= top_ && !stores_.queues[next].IsEmpty();
        if (forward && s == 0 && meets && stores_.queues[s].IsEmpty()) {
            // The forward search took every crossing it can reach in the detailed section:
            // its cheapest meeting with the backward tree there is the route.
            top_ = 0;
            meet_ = meet;
            meetLinkId_ = 0xFFFFFFFF;
            return kDone;
        }
        if (r == kClimbed || dry) {
            stores_.queues[s].Clear();
            s = next;
            ++next;
            handedUp_ = 0;
            expansions_ = 0;
            atTop_ = aware && next == top_;
            if (top_ < next) {
                return kClimbed;
            }
        }
        if (stores_.queues[s].IsEmpty()) {
            return kEmpty;
        }
        if (!Poll()) {
            return kCancelled;
        }
    }
}

std::int32_t RouteSearch::RunTop(bool forward) {
    const auto s = static_cast<std::uint16_t>(top_);
    SearchQueue& queue = stores_.queues[s];
    if (queue.IsEmpty()) {
        return kEmpty;
    }
    liveEntries_ = LiveEntries();
    for (;;) {
        const QueueEntry entry = queue.PopMin();
        std::int32_t r = Take(forward, entry, s, true);
        if (StopRule(s, false)) {
            return kDone;
        }
        if (met_ && clock_() - meetTime_ > 100) {
            return kDone;
        }
        if (r == kContinue) {
            r = Expand(forward, s, false);
        }
        if (r == kRefused) {
            return kRefused;
        }
        if (!Poll()) {
            return kCancelled;
        }
        if (queue.IsEmpty()) {
            return kEmpty;
        }
    }
}

bool RouteSearch::BestTopMeet() {
    const auto s = static_cast<std::uint16_t>(top_);
    SearchQueue& queue = stores_.queues[s];
    bool any = false;
    float best = FLT_MAX;
    while (!queue.IsEmpty()) {
        const QueueEntry entry = queue.PopMin();
        CrossingMark* mark = stores_.tables[s].Lookup(entry.crossingNumber);
        if (mark == CrossingTable::Sentinel()) {
            return false;
        }
        if (!mark->Has(CrossingMark::kBackward)) {
            continue;
        }
        const float total = entry.cost + mark->Cost();
        if (!any || total < best) {
            best = total;
            meet_ = entry.crossing;
            any = true;
        }
    }
    return any;
}

void RouteSearch::SetNearReference() {
    nearUntriggered_ = true;
    nearLimit_ = -1.0f;
    nearPage_ = RecordPos::kNoPage;
    stopFactor_ = 1.2f;
    if (top_ == 0) {
        return;
    }
    // The seeding found the start's counterpart in the top section.
    const SearchEnds::NearReference& near = ends_->Near();
    if (near.found) {
        nearPoint_ = near.point;
        nearPage_ = near.crossing.page;
    }
}

bool RouteSearch::Joinable(const CrossingMark& back) const {
    // Arriving by the link the backward path leaves by would turn back on it; two roots (start
    // and target on one crossing) join as they are.
    return back.EntryLink() != mark_->EntryLink() ||
           (back.EntryLink() == CrossingMark::kNoLink && back.Has(CrossingMark::kRoot) &&
            mark_->Has(CrossingMark::kRoot));
}

bool RouteSearch::CanContinue(Crossing& x, std::uint32_t a, std::uint32_t b, std::uint32_t mode) {
    if (a == CrossingMark::kNoLink || b == CrossingMark::kNoLink) {
        return true;
    }
    LinkIteratorPtr link = graph_->OpenAllLinks(x, static_cast<std::uint8_t>(b), 0);
    if (!link || !link->IsValid()) {
        return false;
    }
    const std::uint32_t id = link->GetLinkId();
    for (LinkIteratorPtr it =
             graph_->OpenLinks(x, true, static_cast<std::uint8_t>(a), mode, nullptr);
         it && it->IsValid(); it->Next()) {
        if (it->GetLinkId() == id) {
            return true;
        }
    }
    return false;
}

bool RouteSearch::CrossingMeetCheck(Crossing& x, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t mode = EndAreaMode(false);
    if (a != CrossingMark::kNoLink && b != CrossingMark::kNoLink) {
        LinkIteratorPtr entry = graph_->OpenAllLinks(x, static_cast<std::uint8_t>(a), 0);
        if (entry && entry->IsValid() && entry->StartsManoeuvre()) {
            // Walk the backward path while its links start manoeuvres: a prohibited manoeuvre
            // that begins with one of them refuses the meeting.
            CrossingPtr at = graph_->OpenCrossing(x.GetRef());
            std::uint32_t link = b;
            const std::uint32_t limit = graph_->GetSectionCrossingCount(0) + 1;
            for (std::uint32_t steps = 0; at && at->IsValid() && steps < limit; ++steps) {
                LinkIteratorPtr it = graph_->OpenAllLinks(*at, static_cast<std::uint8_t>(link), 0);
                if (!it || !it->IsValid() || !it->StartsManoeuvre()) {
                    break;
                }
                if (CrossingExtrasPtr extras = at->GetExtras()) {
                    for (const ManoeuvreEntry& m : extras->ListB()) {
                        if ((m.mode == 0 || m.mode == mode) && !m.links.empty() &&
                            m.links[0] == link) {
                            return false;
                        }
                    }
                }
                CrossingMark* back = cache_.saved[0].Lookup(
                    static_cast<std::uint32_t>(std::max(at->GetNumber(), 0)));
                if (back == CrossingTable::Sentinel() || back->Has(CrossingMark::kRoot)) {
                    break;
                }
                const CrossingRef next = it->GetTargetRef();
                if (!at->MoveTo(next)) {
                    break;
                }
                CrossingMark* nextMark = cache_.saved[0].Lookup(
                    static_cast<std::uint32_t>(std::max(at->GetNumber(), 0)));
                if (nextMark == CrossingTable::Sentinel() ||
                    nextMark->EntryLink() == CrossingMark::kNoLink) {
                    break;
                }
                link = nextMark->EntryLink();
            }
        }
    }
    return CanContinue(x, a, b, LinkMode()) && JoinKeepsManoeuvres(x, a, b, true);
}

bool RouteSearch::JoinKeepsManoeuvres(Crossing& at, std::uint32_t arriving, std::uint32_t leaving,
                                      bool anchorIsJoin) {
    // The joined path seen from the join: the links the forward path arrived by, newest
    // first, then the backward path's crossings with the links it leaves them by. A
    // prohibited manoeuvre over several roads that spans the join is in neither tree alone.
    constexpr std::size_t kLongest = 8;
    if (arriving == CrossingMark::kNoLink || leaving == CrossingMark::kNoLink) {
        return true;
    }
    // The forward path back from the join, up to its root (where the start link is the
    // way the path arrived).
    std::vector<std::uint32_t> arrived{arriving};
    CrossingTable& table = stores_.tables[0];
    CrossingPtr c = graph_->OpenCrossing(anchorIsJoin ? at.GetRef() : current_->GetRef());
    bool counted = anchorIsJoin; // the join's own entry link is `arriving`
    while (c && c->IsValid() && c->GetNumber() >= 0 && arrived.size() < kLongest) {
        CrossingMark* m = table.Lookup(static_cast<std::uint32_t>(c->GetNumber()));
        if (m == CrossingTable::Sentinel() || m->EntryLink() == CrossingMark::kNoLink) {
            break;
        }
        if (!counted) {
            arrived.push_back(m->EntryLink());
        }
        counted = false;
        LinkIteratorPtr back =
            graph_->OpenAllLinks(*c, static_cast<std::uint8_t>(m->EntryLink()), 0);
        if (m->Has(CrossingMark::kRoot) || !back || !back->IsValid() ||
            !c->MoveTo(back->GetTargetRef())) {
            break;
        }
    }

    const std::uint32_t mode = LinkMode();
    CrossingPtr z = graph_->OpenCrossing(at.GetRef());
    std::uint32_t leave = leaving;
    for (std::size_t k = 0; z && z->IsValid() && k + 1 < kLongest; ++k) {
        if (CrossingExtrasPtr extras = z->GetExtras()) {
            for (const ManoeuvreEntry& m : extras->ListB()) {
                // Manoeuvres that end before the join were seen by the backward search.
                if (m.links.size() < k + 2 || m.links[0] != leave ||
                    m.links.size() > arrived.size() + 1 ||
                    !LinkIterator::ManoeuvreApplies(m.mode, mode)) {
                    continue;
                }
                if (std::equal(m.links.begin() + 1, m.links.end(), arrived.begin())) {
                    return false;
                }
            }
        }
        CrossingMark* back =
            z->GetNumber() < 0 ? CrossingTable::Sentinel()
                               : cache_.saved[0].Lookup(static_cast<std::uint32_t>(z->GetNumber()));
        if (back == CrossingTable::Sentinel() || back->Has(CrossingMark::kRoot)) {
            break;
        }
        LinkIteratorPtr link = graph_->OpenAllLinks(*z, static_cast<std::uint8_t>(leave), 0);
        if (!link || !link->IsValid()) {
            break;
        }
        arrived.insert(arrived.begin(), link->GetReverseLinkNumber());
        if (!z->MoveTo(link->GetTargetRef()) || z->GetNumber() < 0) {
            break;
        }
        CrossingMark* next = cache_.saved[0].Lookup(static_cast<std::uint32_t>(z->GetNumber()));
        if (next == CrossingTable::Sentinel() || next->EntryLink() == CrossingMark::kNoLink) {
            break;
        }
        leave = next->EntryLink();
    }
    return true;
}

void RouteSearch::LinkMeetCheck(Crossing& x, LinkIterator& link, float linkCost) {
    const std::int32_t number = link.GetTargetNumber();
    if (number < 0) {
        return;
    }
    CrossingMark* back = cache_.saved[0].Lookup(static_cast<std::uint32_t>(number));
    const std::uint32_t r = link.GetReverseLinkNumber();
    if (back == CrossingTable::Sentinel() || !back->Has(CrossingMark::kBackward) ||
        back->EntryLink() == r) {
        return;
    }
    if (back->Has(CrossingMark::kRoot)) {
        found_ = true;
    }
    const float total = mark_->Cost() + back->Cost() + linkCost;
    if (total > bestTotal_) {
        return;
    }
    CrossingPtr y = graph_->OpenCrossing(link.GetTargetRef());
    if (!y || !y->IsValid()) {
        return;
    }
    LinkIteratorPtr atY = graph_->OpenAllLinks(*y, static_cast<std::uint8_t>(r), 0);
    LinkIteratorPtr backAtY =
        back->EntryLink() != CrossingMark::kNoLink
            ? graph_->OpenAllLinks(*y, static_cast<std::uint8_t>(back->EntryLink()), 0)
            : LinkIteratorPtr();
    if (atY && atY->IsValid() && atY->StartsManoeuvre() && backAtY && backAtY->IsValid() &&
        backAtY->StartsManoeuvre()) {
        return;
    }
    if (!CanContinue(*y, r, back->EntryLink(), LinkMode()) ||
        !JoinKeepsManoeuvres(*y, r, back->EntryLink(), false)) {
        return;
    }
    bestTotal_ = total;
    meet_ = x.GetRef();
    meetLinkId_ = link.GetLinkId();
    ++candidates_;
    meetFar_ = y->GetRef();
    MakeRouteElement(meetLinkElement_, link.GetLinkId(), static_cast<float>(link.GetLength()),
                     FlagBytes(link.GetCostClass(), link.GetDirection()), x.GetCoordinates(),
                     cost_->BaseSpeed(link.GetCostClass(), false));
    meetLinkElement_.crossing = x.GetRef();
}

std::uint16_t RouteSearch::FlagBytes(std::uint32_t costClass, std::uint32_t direction) {
    const std::uint32_t low = costClass & 0xFF;
    const std::uint32_t high = (direction & 3) | (((costClass >> 8) & 0xF) << 3);
    return static_cast<std::uint16_t>(low | (high << 8));
}

RouteElement RouteSearch::Placeholder(const GeoPointF& at, float length) const {
    RouteElement e;
    MakeRouteElement(e, kPlaceholderLink, length, 0xFFFF, at, 1.0f);
    return e;
}

std::int32_t RouteSearch::TraceTree(std::vector<RouteElement>& out, CrossingRef& p,
                                    CrossingTable& table, bool forward) {
    CrossingPtr h = graph_->OpenCrossing(p);
    if (!h || !h->IsValid() || h->GetNumber() < 0) {
        return 0;
    }
    CrossingMark* mark = table.Lookup(static_cast<std::uint32_t>(h->GetNumber()));
    if (mark == CrossingTable::Sentinel()) {
        return 0;
    }
    if (mark->Has(CrossingMark::kRoot)) {
        // A root has no way on in its own section: the section below continues the route.
        if (forward || top_ == 0) {
            out.push_back(Placeholder(h->GetCoordinates(), 1.0f));
        }
        return 1;
    }
    if (mark->EntryLink() == CrossingMark::kNoLink) {
        return 0;
    }
    // The iterators read their crossing's record in place, and the crossing reached moves
    // on from link to link: one crossing and no iterator is made per element. A move to the
    // page the crossing stands on already skips only a lookup of the page read last.
    std::optional<LinkIterator> it;
    it.emplace(LinkIterator::InPlace{}, *h, static_cast<std::uint8_t>(mark->EntryLink()), 0);
    CrossingPtr g;
    // Every crossing appears at most once on a tree path.
    const std::uint32_t limit = table.CrossingCount() + 1;
    for (std::uint32_t steps = 0; it->IsValid() && steps < limit; ++steps) {
        if (!g) {
            g = graph_->OpenCrossing(it->GetTargetRef());
        } else {
            g->MoveTo(it->GetTargetRef());
        }
        if (!g || !g->IsValid() || g->GetNumber() < 0) {
            break;
        }
        RouteElement e;
        std::uint32_t id = it->GetLinkId();
        GeoPointF point = h->GetCoordinates();
        CrossingRef at = h->GetRef();
        if (forward) {
            const LinkIterator back(LinkIterator::InPlace{}, *g,
                                    static_cast<std::uint8_t>(it->GetReverseLinkNumber()), 0);
            if (back.IsValid()) {
                id = back.GetLinkId();
            }
            point = g->GetCoordinates();
            at = g->GetRef();
        }
        if (!forward && top_ > 0 && tailLinks_.count(id) != 0) {
            const std::vector<RouteElement>& tail = cache_.tail.elements;
            auto from = std::find_if(tail.begin(), tail.end(),
                                     [id](const RouteElement& t) { return t.linkId == id; });
            const std::vector<RouteElement> rest(from, tail.end());
            out.insert(out.end(), rest.begin(), rest.end());
            p = h->GetRef();
            return 2;
        }
        const float length = static_cast<float>(it->GetLength());
        const std::uint32_t k = it->GetCostClass();
        MakeRouteElement(e, id, length, FlagBytes(k, it->GetDirection()), point,
                         cost_->BaseSpeed(k, false));
        e.crossing = at;
        out.push_back(e);
        totalLength_ += length;
        totalHours_ += length / cost_->BaseSpeed(k, false) * 0.001f;
        CrossingMark* next = table.Lookup(static_cast<std::uint32_t>(g->GetNumber()));
        it.reset(); // it reads h's record
        h->MoveTo(*g);
        if (next == CrossingTable::Sentinel() || next->Has(CrossingMark::kRoot)) {
            mark = next;
            break;
        }
        if (next->EntryLink() == CrossingMark::kNoLink) {
            p = h->GetRef();
            return 0;
        }
        mark = next;
        it.emplace(LinkIterator::InPlace{}, *h, static_cast<std::uint8_t>(next->EntryLink()), 0);
    }
    p = h->GetRef();
    if (mark != CrossingTable::Sentinel() && mark->Has(CrossingMark::kRoot) &&
        h->SectionIndex() == 0 && mark->Cost() > 0.001f) {
        out.push_back(Placeholder(h->GetCoordinates(), mark->Cost()));
    }
    return 1;
}

void RouteSearch::BuildRoute(RouteElements& route) {
    std::vector<RouteElement>& r = route.elements;
    r.clear();
    totalHours_ = 0.0f;
    totalLength_ = 0.0f;
    if (stores_.sameLink) {
        r.push_back(StartLinkElement(start_.referencePoint));
    } else if (top_ == 0) {
        std::vector<RouteElement> forwardPart;
        CrossingRef p = meet_;
        TraceTree(forwardPart, p, stores_.tables[0], true);
        // The forward part runs from the meeting back to the start.
        r.insert(r.begin(), forwardPart.rbegin(), forwardPart.rend());
        std::vector<RouteElement> backwardPart;
        CrossingRef q = meet_;
        if (meetLinkId_ != 0xFFFFFFFF) {
            backwardPart.push_back(meetLinkElement_);
            q = meetFar_;
        }
        TraceTree(backwardPart, q, cache_.saved[0], false);
        r.insert(r.end(), backwardPart.begin(), backwardPart.end());
        CompleteEnds(r);
    } else {
        // Down the forward transitions from the meeting to the start, each section's part in
        // front of the parts above it.
        CrossingRef p = meet_;
        for (int guard = 0; guard < SearchStores::kSections; ++guard) {
            const CrossingRef* down = Below(forwardTransitions_, p);
            if (down == nullptr) {
                break;
            }
            p = *down;
            if (p.section >= SearchStores::kSections) {
                break;
            }
            std::vector<RouteElement> part;
            TraceTree(part, p, stores_.tables[p.section], true);
            r.insert(r.begin(), part.rbegin(), part.rend());
        }
        // The backward tree from the meeting in the top section, then down its transitions
        // through the saved lower sections to the target. The backward part of the previous
        // route lies on the same kept tree: a meeting at the same crossing takes it whole, a
        // trace that reaches one of its links takes the rest of it from there.
        tailUsed_ = false;
        const BackwardCache::Tail& tail = cache_.tail;
        if (!tail.elements.empty() && SameTailCrossing(tail.meet, meet_)) {
            r.insert(r.end(), tail.elements.begin(), tail.elements.end());
            tailUsed_ = true;
        } else {
            tailLinks_.clear();
            for (const RouteElement& e : tail.elements) {
                if (e.linkId != kPlaceholderLink) {
                    tailLinks_.insert(e.linkId);
                }
            }
            std::vector<RouteElement> backward;
            CrossingRef q = meet_;
            std::int32_t traced = TraceTree(backward, q, stores_.tables[top_], false);
            for (int guard = 0; traced != 2 && guard < SearchStores::kSections; ++guard) {
                const CrossingRef* down = Below(backwardTransitions_, q);
                if (down == nullptr) {
                    break;
                }
                q = *down;
                if (q.section >= 2) {
                    break;
                }
                traced = TraceTree(backward, q, cache_.saved[q.section], false);
            }
            tailUsed_ = traced == 2;
            cache_.tail.meet = meet_;
            cache_.tail.elements = backward;
            r.insert(r.end(), backward.begin(), backward.end());
        }
        CompleteEnds(r);
    }
    route.target = target_.placedPoint;
    graph_->ExpandRoute(route);
    Recount(r);
}

void RouteSearch::CompleteEnds(std::vector<RouteElement>& r) {
    const float startLength = ends_->StartLink().length;
    if (start_.objectId != kNoObject && !r.empty() && r.front().linkId == kPlaceholderLink) {
        r.front().linkId = start_.objectId;
        if (r.size() > 1 && r[1].linkId == r.front().linkId) {
            r.erase(r.begin());
        }
        const RouteElement s = StartLinkElement(start_.referencePoint);
        RouteElement& first = r.front();
        first.flags[0] = s.flags[0];
        first.flags[1] = s.flags[1];
        const float length = SamePoint(first.startPoint, start_.referencePoint)
                                 ? start_.distanceAlong
                                 : startLength - start_.distanceAlong;
        first.length = std::max(1, static_cast<std::int32_t>(length));
        first.startPoint = start_.placedPoint;
        first.crossing = cache_.startCrossing;
    }
    if (target_.objectId != kNoObject && !r.empty() && r.back().linkId == kPlaceholderLink) {
        if (target_.objectId == start_.objectId && r.size() < 3) {
            r.pop_back();
        } else {
            RouteElement& last = r.back();
            last.linkId = target_.objectId;
            const std::uint16_t flags = FlagBytes(ends_->TargetLink().costClass, 0);
            last.flags[0] = static_cast<std::uint8_t>(flags);
            last.flags[1] = static_cast<std::uint8_t>(flags >> 8);
            const float length = SamePoint(last.startPoint, target_.referencePoint)
                                     ? target_.distanceAlong
                                     : ends_->TargetLink().length - target_.distanceAlong;
            last.length = std::max(1, static_cast<std::int32_t>(length));
        }
    }
}

RouteElement RouteSearch::StartLinkElement(const GeoPointF& p) {
    RouteElement e;
    GraphPosition position;
    position.queryPoint = p;
    position.linkWord = start_.objectId;
    position.searchRadius = kSecondRadius;
    position.section = 0;
    if (!graph_->ResolveCrossing(position)) {
        return e;
    }
    CrossingPtr crossing = graph_->OpenCrossing(position.crossing);
    if (!crossing || !crossing->IsValid()) {
        return e;
    }
    for (LinkIteratorPtr it = graph_->OpenAllLinks(*crossing, 0, 0); it && it->IsValid();
         it->Next()) {
        if (it->GetLinkId() != start_.objectId) {
            continue;
        }
        const float s = cost_->BaseSpeed(it->GetCostClass(), false);
        const float linkLength = ends_->StartLink().length;
        float length = SamePoint(p, start_.referencePoint) ? start_.distanceAlong
                                                           : linkLength - start_.distanceAlong;
        if (stores_.sameLink) {
            length = Distance(start_.referencePoint, target_.referencePoint) < 5.0
                         ? std::fabs(target_.distanceAlong - start_.distanceAlong)
                         : std::fabs(linkLength - start_.distanceAlong - target_.distanceAlong);
        }
        length = std::max(length, 1.0f);
        MakeRouteElement(e, start_.objectId, length,
                         FlagBytes(it->GetCostClass(), it->GetDirection()), start_.placedPoint, s);
        e.crossing = crossing->GetRef();
        return e;
    }
    return e;
}

void RouteSearch::Recount(const std::vector<RouteElement>& route) {
    double length = 0.0;
    double seconds = 0.0;
    for (const RouteElement& e : route) {
        length += e.length;
        seconds += e.travelTime;
    }
    totalLength_ = static_cast<float>(length);
    totalHours_ = static_cast<float>(seconds * 0.000277778);
}

RouteElementsPtr RouteSearch::GetRoute(std::int32_t mode) {
    if (mode == 4) {
        cache_.resultValid = false;
        for (CrossingTable& t : stores_.tables) {
            t.Free();
        }
        for (CrossingTable& t : cache_.saved) {
            t.Free();
        }
        for (SearchQueue& q : stores_.queues) {
            q.Clear();
        }
        Transitions().swap(forwardTransitions_);
        Transitions().swap(backwardTransitions_);
        cache_.firstPhase = true;
        return route_;
    }
    if (!cache_.resultValid) {
        route_->elements.clear();
        stores_.startMarks.clear();
        startArea_.clear();
        targetArea_.clear();
        return route_;
    }
    if (!built_) {
        BuildRoute(*route_);
        built_ = true;
    }
    return route_;
}

float RouteSearch::GetTotalHours() {
    if (!cache_.resultValid) {
        return -1.0f;
    }
    GetRoute();
    return totalHours_;
}

float RouteSearch::GetTotalLength() {
    if (!cache_.resultValid) {
        return -1.0f;
    }
    GetRoute();
    return totalLength_;
}
