#pragma once
// One route calculator over one routing graph: a label-setting search backward from the
// target, then forward from the start until it meets the backward tree, and the route built
// from the two trees as a vector of route elements with its length and travel time.
//
// The backward tree stays after a run. Each built route is a new element block: routes
// handed out for an earlier run keep theirs while a later run builds its own.
//
// The graph's sections form a hierarchy: both searches start in the detailed section and
// climb to coarser ones once they have moved far enough, meeting in the highest section the
// distance calls for. The time the search may take after the trees meet and the progress
// polls are measured on the clock it is given, so that tests decide them.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/records/CrossingRef.h"
#include "navlib/records/RouteCalculationParameters.h"
#include "navlib/records/RoutePointCandidate.h"
#include "routing/Crossing.h"
#include "routing/IRouteProgress.h"
#include "routing/LinkCost.h"
#include "routing/LinkIterator.h"
#include "routing/PageMemo.h"
#include "routing/RouteElement.h"
#include "routing/RouteSearchRequest.h"
#include "routing/RoutingGraph.h"
#include "routing/RoutingParameters.h"
#include "routing/SearchEnds.h"
#include "routing/SearchOutcome.h"
#include "routing/SearchPathHistory.h"
#include "routing/ZoneTables.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class RouteSearch {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<std::uint32_t()>;

    // Straight-line distances (metres) from which the search would climb to sections 1 and 2.
    static constexpr float kSection1Distance = 5000.0f;
    static constexpr float kSection2Distance = 40000.0f;
    static constexpr std::uint32_t kPollInterval = 200; // ms between progress polls

    // With no clock, the platform's tick count.
    explicit RouteSearch(Clock clock = Clock());
    ~RouteSearch();
    RouteSearch(const RouteSearch&) = delete;
    RouteSearch& operator=(const RouteSearch&) = delete;

    // The outcome of the run (SearchOutcome values; Found when a route was found).
    std::int32_t Calculate(const RoutePointCandidate& start, const RoutePointCandidate& target,
                           const RouteSearchRequest& request);
    // The route of the last successful run, built on first use; an empty block after a failed
    // run. Mode 4 frees the search's memory instead and answers the block as it is.
    RouteElementsPtr GetRoute(std::int32_t mode = 0);
    // Hours and metres of the built route (built first); -1.0 without a valid result.
    float GetTotalHours();
    float GetTotalLength();
    void SetParams(const RoutingParameters& parameters) { parameters_ = parameters; }
    const RoutingParameters* GetParams() const { return &parameters_; }
    RoutingParameters* GetParams() { return &parameters_; }
    void SetObserver(IRouteProgress* observer) { observer_ = observer; }
    IRouteProgress* GetObserver() const { return observer_; }
    // Another graph drops the kept backward tree.
    void SetGraph(const RoutingGraphPtr& graph);
    void GetGraph(RoutingGraphPtr& out) const { out = graph_; }
    bool LoadZones(const wchar_t* mapPath) { return zones_.LoadZones(mapPath); }

    // The cost parameters a caller's calculation parameters stand for: the defaults with the
    // route type, vehicle profile, class speeds (0 keeps the default) and preference levels,
    // preference factor 5 and the mixed weight taken over; the routing factors stay 1.0.
    static void ParamsFromCalculationParameters(RoutingParameters& out,
                                                const RouteCalculationParameters& in);
    // The other way: the level words receive the preference factor of each level (its
    // integer part), the speeds the class speeds truncated.
    static void CalculationParametersFromParams(RouteCalculationParameters& out,
                                                const RoutingParameters& in);

    // The highest section a route over the straight-line distance would use.
    std::int32_t TopSection(float distance) const;
    // The highest section the last run's searches used.
    std::int32_t UsedTopSection() const { return top_; }
    // Whether the last run used the kept backward tree instead of searching it again.
    bool ReusedBackwardTree() const { return reused_; }
    // Whether the last built route took the backward part of the route before it.
    bool TailReused() const { return tailUsed_; }
    // Crossings taken from the queues by the last run's phases.
    std::uint32_t BackwardSteps() const { return backwardSteps_; }
    std::uint32_t ForwardSteps() const { return forwardStepsTotal_; }

private:
    enum Step : std::int32_t {
        kCancelled = 0,
        kEmpty = 1,
        kDone = 6,
        kContinue = 7,
        kSkipped = 8, // a climbing step that took a crossing it could not mark
        kOtherSide = 9,
        kRefused = 10,
        kClimbed = 15,
    };

    struct BackwardCache {
        bool firstPhase = true; // no usable backward tree is held
        bool resultValid = false;
        CrossingTable saved[2];
        RoutingParameters parameters;
        std::int32_t topSection = 0;
        RoutePointCandidate start;
        RoutePointCandidate target;
        float distance = 0.0f;
        float thresholds[4] = {80.0f, 200.0f, 3.0f, 3.0f};
        std::int32_t progress = 0; // reported when the first phase ended
        CrossingRef startCrossing;
        CrossingRef targetCrossing;
        // The backward part of the last route built on the kept tree, before the target end
        // was completed.
        struct Tail {
            CrossingRef meet{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
            std::vector<RouteElement> elements;
        } tail;
    };

    static bool SameTailCrossing(const CrossingRef& a, const CrossingRef& b);
    static bool SameCandidate(const RoutePointCandidate& a, const RoutePointCandidate& b);
    bool ReuseTest(std::int32_t top, float distance) const;
    void ResetCache(float distance);
    void SaveFirstPhase();
    bool PlaceEnd(const RoutePointCandidate& end, CrossingRef& out);
    std::uint32_t LinkMode() const;
    std::uint32_t EndAreaMode(bool backward) const;

    // Where each hand-up came from: the crossing in the coarser section and the one below it,
    // in the order they were handed up. A later hand-up of the same crossing stands for it.
    using Transitions = std::vector<std::pair<CrossingRef, CrossingRef>>;
    // The crossing below the one handed up last at ref; null when none was.
    static const CrossingRef* Below(const Transitions& transitions, const CrossingRef& ref);

    std::int32_t RunSingle(bool forward);
    std::int32_t Take(bool forward, const QueueEntry& entry, std::uint16_t s, bool meeting);
    std::int32_t Expand(bool forward, std::uint16_t s, bool linkMeets);
    std::int32_t ClimbStep(bool forward, std::uint16_t s, std::uint16_t next);
    // The steps after the crossing was taken.
    std::int32_t ClimbStep(bool forward, std::uint16_t s, std::uint16_t next,
                           const QueueEntry& entry);
    std::int32_t Climb(bool forward, bool aware);
    bool StopRule(std::uint16_t s, bool climbing);
    std::int32_t RunTop(bool forward);
    bool BestTopMeet();
    std::uint32_t MapEntryLink(Crossing& lower, Crossing& twin);
    bool NearlyExhausted(std::uint16_t s) const;
    // The backward phase is goal-directed in the top section: a crossing waits there with a
    // lower bound of the cost between the start and it, from the straight-line distance at
    // the cheapest cost per metre. Without crossing coordinates, or with live speed entries
    // in the section (they may raise a speed), the bound stays 0.
    void DirectTopRun(const GeoPointF& start);
    float Bound(std::uint32_t number) const;
    void SetNearReference();
    bool CrossingMeetCheck(Crossing& x, std::uint32_t a, std::uint32_t b);
    void LinkMeetCheck(Crossing& x, LinkIterator& link, float linkCost);
    // Whether the current forward mark may meet the backward mark of its crossing.
    bool Joinable(const CrossingMark& back) const;
    bool CanContinue(Crossing& x, std::uint32_t a, std::uint32_t b, std::uint32_t mode);
    bool JoinKeepsManoeuvres(Crossing& at, std::uint32_t arriving, std::uint32_t leaving,
                             bool anchorIsJoin);
    bool Poll();
    // Whether the expansions read the graph's live speed entries; worked out once per run.
    bool LiveEntries() const { return liveSpeeds_ && !graph_->LinkSpeeds().IsEmpty(); }

    void BuildRoute(RouteElements& route);
    std::int32_t TraceTree(std::vector<RouteElement>& out, CrossingRef& p, CrossingTable& table,
                           bool forward);
    RouteElement StartLinkElement(const GeoPointF& p);
    void CompleteEnds(std::vector<RouteElement>& route);
    void Recount(const std::vector<RouteElement>& route);
    RouteElement Placeholder(const GeoPointF& at, float length) const;
    static std::uint16_t FlagBytes(std::uint32_t costClass, std::uint32_t direction);

    Clock clock_;
    RoutingGraphPtr graph_;
    ZoneTables zones_;
    SearchStores stores_;
    RoutingParameters parameters_;
    IRouteProgress* observer_ = nullptr;
    std::unique_ptr<LinkCost> cost_;
    RoutingParameters costParameters_; // what cost_ was made for
    bool costLive_ = false;
    std::unique_ptr<SearchEnds> ends_;
    std::unique_ptr<SearchPathHistory> history_[SearchStores::kSections];
    // The first segment of each merged link met while climbing, by merged id: reading the
    // chain from the graph's index every time costs more than the rest of the climb.
    std::unordered_map<std::uint32_t, std::uint32_t> firstSegments_;
    RouteElementsPtr route_;
    bool built_ = false;
    BackwardCache cache_;

    RoutePointCandidate start_;
    RoutePointCandidate target_;
    // The candidate the kept target crossing was placed for.
    RoutePointCandidate placedTarget_{{FLT_MAX, FLT_MAX}, {FLT_MAX, FLT_MAX}, 0xFFFFFFFF, 0.0f, 0};
    PageMemo memo_; // the pages the running calculation read last
    CrossingPtr current_;
    CrossingPtr twin_; // the climbing crossing's twin in the coarser section, reused
    CrossingMark* mark_ = nullptr;
    CrossingMark scratchMark_; // stands in for a mark the table refused while climbing
    float key_ = 0.0f;
    std::uint32_t takenNumber_ = 0; // the crossing number of the climbing step's entry
    float rank_ = 0.0f;             // key and bound of the crossing taken last
    float boundPerMetre_ = 0.0f;    // 0: the top run goes by cost alone
    double boundLonScale_ = 0.0;    // metres per degree of longitude, the least in the section
    GeoPointF boundPoint_{0.0f, 0.0f};
    RoutePageFile* boundFile_ = nullptr;
    float estimate_ = 1.0f;
    std::int32_t lastProgress_ = 0;
    std::uint32_t lastPoll_ = 0;
    std::int32_t top_ = 0;
    bool liveSpeeds_ = true;
    bool liveEntries_ = false; // LiveEntries of the running phase
    bool startFlag_ = false;
    bool reused_ = false;
    bool keptResult_ = false; // the run before this one found a route
    float totalHours_ = 0.0f;
    float totalLength_ = 0.0f;
    std::set<SearchEnds::AreaKey> startArea_;
    std::set<SearchEnds::AreaKey> targetArea_;

    // Climbing and meeting.
    Transitions forwardTransitions_;
    Transitions backwardTransitions_;
    std::int32_t handedUp_ = 0;
    std::uint32_t expansions_ = 0;
    bool atTop_ = false;
    bool met_ = false;
    std::uint32_t meetTime_ = 0;
    std::int32_t restartTop_ = -1;
    bool nearUntriggered_ = true;
    float nearLimit_ = -1.0f;
    std::uint16_t nearPage_ = RecordPos::kNoPage;
    GeoPointF nearPoint_{0.0f, 0.0f};
    float stopFactor_ = 1.2f;

    // The single-section run.
    float bestTotal_ = 0.0f;
    std::int32_t candidates_ = 0;
    bool found_ = false;
    std::uint32_t meetLinkId_ = 0xFFFFFFFF;
    CrossingRef meet_;
    CrossingRef meetFar_;
    RouteElement meetLinkElement_;
    bool tailUsed_ = false;
    std::set<std::uint32_t> tailLinks_;
    std::int32_t forwardSteps_ = 0;
    std::uint32_t backwardSteps_ = 0;
    std::uint32_t forwardStepsTotal_ = 0;

    CountedCriticalSection lock_;
};

using RouteSearchPtr = vexo::RefCntPtr<RouteSearch, vexo::MTModel>;
