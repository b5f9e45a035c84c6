/*
 * Turns route points into calculated routes on one opened routing network and keeps the speed
 * overrides laid on it. OpenRouteData comes first: it loads the graph that PrepareSearch hands to
 * a search. LegStep runs one search and wraps its elements as a route; the leg, pass and
 * recalculation methods go through it and differ in how they pick ends, retry and keep the search
 * object. CalculateRoute joins legs over via points in up to two passes. The override list
 * survives a change of graph, and one lock keeps it from changing while LegStep searches.
 */
#include "routing/RoutingEngine.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/GeoMath.h"
#include "framework/storage/ListContainerFiles.h"
#include "framework/storage/SfsMount.h"
#include "mapdata/database/MapSettingsFile.h"
#include "platform/files/Files.h"
#include "routing/CalculatedRoute.h"
#include "routing/RouteDataLoader.h"
#include "routing/RoutingErrors.h"

#include <cwctype>
#include <new>
#include <utility>

namespace {

constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
const wchar_t* const kGeneral = L"General";
// Bits of a map object's attribute word that its routing link knows better: road class and
// direction bits 0-4, 6-8, 28 and 29.
constexpr std::uint32_t kLinkAttributeBits = 0x1Fu | 0x1C0u | 0x30000000u;

// Takes what follows the last dot, so "city.old.map" gives "map". Without a dot the answer is
// empty, which neither IsMapExtension nor OpenGraph accepts.
std::wstring ExtensionOf(const std::wstring& path) {
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos) {
        return std::wstring();
    }
    return path.substr(dot + 1);
}

// The length is checked first because the three characters are indexed directly.
bool IsMapExtension(const std::wstring& extension) {
    if (extension.size() != 3) {
        return false;
    }
    return std::towlower(extension[0]) == L'm' && std::towlower(extension[1]) == L'a' &&
           std::towlower(extension[2]) == L'p';
}

// The routing network of the path, or empty: only "rd", "RD" and any case of "map" name
// route data.
RoutingGraphPtr OpenGraph(const std::wstring& path, const MapLinkAdapterPtr& adapter) {
    const std::wstring extension = ExtensionOf(path);
    if (extension != L"rd" && extension != L"RD" && !IsMapExtension(extension)) {
        return RoutingGraphPtr();
    }
    RoutingGraphPtr graph(new (std::nothrow) RoutingGraph());
    // A graph whose load fails is dropped with the local pointer, so callers see either a loaded
    // graph or a null one.
    if (!graph || !LoadRouteData(*graph, path, adapter)) {
        return RoutingGraphPtr();
    }
    return graph;
}

// A failure has no route and zero length and time, but keeps both points so that the caller can
// tell which ends the code belongs to.
RouteResult Failed(std::int32_t code, const RoutePointPtr& start, const RoutePointPtr& target) {
    return RouteResult(code, RoutePtr(), 0, 0, start, target);
}

// A null point counts as standing on no object, so callers can compare without testing the
// pointer.
std::uint32_t ObjectOf(const RoutePointPtr& point) {
    return point ? point->GetObjectId() : kNoObject;
}

// Two points stand on the same map object; points placed on no object never do.
bool SameObject(std::uint32_t a, std::uint32_t b) {
    return a == b && a != kNoObject;
}

// Exact, with no tolerance: it is meant for coordinates read from the same stored points, not for
// points that merely lie close together.
bool Equal(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

// JointPoint answers (-1, -1) when two links share no end. Both coordinates have to be -1 to count
// as that answer.
bool IsJoint(const GeoPointF& p) {
    return !(p.x == -1.0f && p.y == -1.0f);
}

} // namespace

// The outcome is the index of its row, so the rows must stay in number order and a new outcome
// goes at the end. Outcome 20 reads NoRoute with result 14; -1 and 35 lie outside the 35 rows and
// are answered as OtherOutcome with result 1.
RoutingEngine::OutcomeRow RoutingEngine::TranslateOutcome(std::int32_t outcome) {
    using namespace RoutingError;
    constexpr ErrorSeverity E = ErrorSeverity::Error;
    static const OutcomeRow kRows[] = {
        {Cancelled, ErrorSeverity::Note, 0}, // 0
        {Outcome1, E, 1},
        {Outcome2, E, 2},
        {Outcome3, E, 3},
        {Outcome4, E, 4},
        {Outcome5, E, 5},
        {RouteFound, E, 8}, // 6
        {OtherOutcome, E, 1},
        {Outcome8, E, 6},
        {Outcome9, E, 6},
        {TableFull, E, 7}, // 10
        {TableFull, E, 7},
        {Outcome12, E, 4},
        {Outcome13, E, 1},
        {Outcome14, E, 1},
        {OtherOutcome, E, 1},
        {Outcome16, E, 1},
        {StartClosed, E, 9}, // 17
        {TargetClosed, E, 10},
        {ForwardTableFull, E, 13},
        {NoRoute, E, 14}, // 20
        {StartNotPlaced, E, 2},
        {TargetNotPlaced, E, 3},
        {DeadEndStart, E, 15},
        {StartUnusable, E, 16},
        {StartFreeUnusable, E, 17},
        {StartFerryUnusable, E, 18},
        {TargetUnusable, E, 19},
        {TargetFreeUnusable, E, 20},
        {TargetFerryUnusable, E, 21},
        {SameEnds, E, 5}, // 30
        {StartNoDirection, E, 22},
        {TargetNoDirection, E, 23},
        {StartLinkMissing, E, 11},
        {TargetLinkMissing, E, 12}, // 34
    };
    if (outcome < 0 || static_cast<std::size_t>(outcome) >= sizeof kRows / sizeof kRows[0]) {
        return OutcomeRow{OtherOutcome, E, 1};
    }
    return kRows[outcome];
}

// The margin grows with the old time: 180 s below half an hour, 240 s from 1800 s and 300 s from
// 3600 s. After 2000 s, a time of 2240 s is not much longer but 2241 s is. A negative previous
// time means there is nothing to compare with.
bool RoutingEngine::TakesMuchLonger(std::int32_t time, std::int32_t previousTime) {
    if (previousTime < 0) {
        return false;
    }
    const std::int32_t margin = previousTime >= 3600 ? 300 : previousTime >= 1800 ? 240 : 180;
    return time > previousTime + margin;
}

RoutingEngine::RoutingEngine(const Retrieval& retrieval, const RouteMapAccessPtr& map,
                             const MapLinkAdapterPtr& adapter, RouteSearch::Clock clock)
    : retrieval_(retrieval), map_(map), adapter_(adapter), clock_(std::move(clock)), points_(map) {}

RoutingEngine::~RoutingEngine() {
    overrides_.clear();
    recalculation_ = RouteSearchPtr();
    graph_ = RoutingGraphPtr();
}

const wchar_t* RoutingEngine::GetVersion() const {
    return L"5.1.2";
}

IErrorInfo* RoutingEngine::GetLastModuleError() const {
    return GetThreadErrorInfo();
}

bool RoutingEngine::OpenRouteData(const wchar_t* path) {
    if (path == nullptr) {
        return false;
    }
    const std::wstring given(path);
    int writeLog = 0;
    {
        std::wstring settings = given;
        bool inContainer = false;
        bool defaults = false;
        // The mount object lives to the end of this block, so it still exists while the settings
        // are read below and is gone before the graph is opened.
        SfsMount mount;
        if (IsMapExtension(ExtensionOf(given)) &&
            GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
            std::vector<std::wstring> names;
            if (!mount.Mount(path) || !ListContainerFiles(path, names)) {
                RoutingError::Report(RoutingError::ContainerMount);
                return false;
            }
            const std::size_t cut = given.find_last_of(L"\\/");
            const std::wstring folder =
                cut == std::wstring::npos ? std::wstring() : given.substr(0, cut);
            // For a container the defaults hold until a name with ".rd" in it turns up. The first
            // such name decides; with none, no settings file is read and the log stays off.
            defaults = true;
            for (const std::wstring& name : names) {
                if (name.find(L".rd") != std::wstring::npos) {
                    // A name that would leave the map folder is not followed.
                    defaults = !ResolveMapFileName(folder, name, settings);
                    break;
                }
            }
            inContainer = true;
        }
        if (!defaults) {
            const MapSettingsFile ini(settings, inContainer);
            writeLog = ini.GetInt(kGeneral, L"RecalcWriteLogfile", 0);
            // Read like the others; nothing depends on them.
            (void)ini.GetInt(kGeneral, L"RecalcWithMessageBox", 0);
            (void)ini.GetInt(kGeneral, L"Sects", 0);
        }
    }
    mapPath_ = given;
    if (writeLog == 1) {
        log_.Open();
    }
    // This search was given the old graph by PrepareSearch. Dropping it makes the next
    // RecalculateRoute build one on the new graph.
    recalculation_ = RouteSearchPtr();
    graph_ = OpenGraph(given, adapter_);
    if (!graph_) {
        return false;
    }
    open_ = 1;
    // Overrides set while another network was open are laid on the new one. This needs graph_, so
    // it has to follow the load.
    InstallOverrides();
    return true;
}

bool RoutingEngine::IsOpen() const {
    return open_ != 0;
}

// Lets go of the graph and of the search that holds it, but keeps overrides_, which the next
// successful OpenRouteData installs again. A call while closed does nothing.
void RoutingEngine::Close() {
    if (!IsOpen()) {
        return;
    }
    graph_ = RoutingGraphPtr();
    recalculation_ = RouteSearchPtr();
    open_ = 0;
    log_.Close();
}

// Offers each kept override to the current graph, which must not be null here. One that the graph
// refuses leaves the list, after ClearLinkSpeed has taken its byte off any link that already got
// it.
void RoutingEngine::InstallOverrides() {
    CriticalSectionGuard guard(lock_);
    for (auto it = overrides_.begin(); it != overrides_.end();) {
        if (graph_->AddLinkSpeedOverride(*it)) {
            ++it;
        } else {
            graph_->ClearLinkSpeed(it->speed.get());
            // erase answers the following entry, so only the branch that keeps an entry advances
            // the iterator itself.
            it = overrides_.erase(it);
        }
    }
}

// False means that no graph is open, which callers answer with kNoRouteData. The result of
// LoadZones does not change the answer, so a search goes ahead even when no zones were loaded.
bool RoutingEngine::PrepareSearch(RouteSearch& search) const {
    if (!graph_) {
        return false;
    }
    search.SetGraph(graph_);
    search.LoadZones(mapPath_.c_str());
    return true;
}

// Runs one search between two chosen candidates and turns the outcome into a RouteResult in metres
// and seconds. The search must already have its graph from PrepareSearch.
RouteResult RoutingEngine::LegStep(RouteSearch& search, const RoutePointPtr& start,
                                   const RoutePointCandidate& from, const RoutePointPtr& target,
                                   const RoutePointCandidate& to, RouteSearchRequest request,
                                   IRouteProgress* observer) {
    // The engine's settings are laid over the search's own parameters at each step, so a call of
    // SetCalculationParameters also reaches the long-lived recalculation search the next time it
    // runs.
    RoutingParameters parameters = *search.GetParams();
    parameters.Apply(parameters_);
    // Replaces whatever the caller put into the request: the engine's parameters decide whether
    // the overrides count.
    request.liveSpeedFlag = parameters_.enabled;
    search.SetParams(parameters);
    search.SetObserver(observer);

    // Held to the end of the step. SetOverride, ClearSpeedOverride and InstallOverrides take the
    // same lock, so none of them changes the overrides while the search reads them.
    CriticalSectionGuard guard(lock_);
    const std::int32_t outcome = search.Calculate(from, to, request);
    const OutcomeRow row = TranslateOutcome(outcome);
    // Reported for success as well as failure, with the severity from the row.
    ReportModuleError(RoutingError::kModuleId, row.error, SeverityValue(row.severity), L"", L"",
                      0xFFFFFFFF);
    if (observer != nullptr) {
        observer->SetProgress(98);
    }
    if (row.result != kCalculated && row.result != kSameEnds) {
        return Failed(row.result, start, target);
    }
    const RouteElementsPtr elements = search.GetRoute();
    RoutingGraphPtr graph;
    search.GetGraph(graph);
    if (!elements) {
        return Failed(kUnusablePoints, start, target);
    }
    const std::vector<RouteElement>& e = elements->elements;
    // Set only for a GPS start, on a route of three or more elements whose second element begins
    // exactly at the candidate's reference point. The totals below then grow by twice the route's
    // current element: 1000 m with an element of 40 m become 1080 m.
    const bool turnAround = start && start->GetKind() == RoutePoint::kGpsPosition && e.size() > 2 &&
                            Equal(from.referencePoint, e[1].startPoint);
    RoutePtr route(new (std::nothrow)
                       CalculatedRoute(elements, graph, map_, parameters_.profileFlag, turnAround));
    if (!route) {
        return Failed(kUnusablePoints, start, target);
    }
    if (observer != nullptr) {
        observer->SetProgress(100);
    }
    // Identical ends are a route of nothing: no metres, no seconds.
    const bool same = row.result == kSameEnds;
    std::int32_t length = same ? 0 : static_cast<std::int32_t>(search.GetTotalLength());
    // Hours become whole seconds with the fraction cut off: 0.5 h gives 1800.
    std::int32_t time = same ? 0 : static_cast<std::int32_t>(search.GetTotalHours() * 3600.0);
    if (turnAround) {
        if (const RouteElement* first = route->GetCurrent()) {
            length += 2 * first->length;
            time += 2 * first->travelTime;
        }
    }
    return RouteResult(row.result, route, length, time, start, target);
}

// Calculates one leg with a search of its own, from the start's first candidate. A single target
// candidate goes straight to LegStep; several are tried first, and the winner is then run again
// through LegStep, which builds the result. The points are checked before the network, so an
// unusable end is reported even when no data is open.
void RoutingEngine::CalculateLeg(RouteResult& out, RoutePointPtr start, RoutePointPtr target,
                                 IRouteProgress* observer) {
    if (!start || start->GetCandidateCount() == 0) {
        out = Failed(kStartUnusable, start, target);
        return;
    }
    if (!target || target->GetCandidateCount() == 0) {
        out = Failed(kTargetUnusable, start, target);
        return;
    }
    RouteSearch search(clock_);
    if (!PrepareSearch(search)) {
        out = Failed(kNoRouteData, start, target);
        return;
    }
    RouteSearchRequest request;
    request.startFlag = 0;
    request.reuseFlag = 1;
    request.spare = 0;
    request.liveSpeedFlag = 1;
    const RoutePointCandidate& from = *start->CandidatesBegin();
    if (target->GetCandidateCount() == 1) {
        out = LegStep(search, start, from, target, *target->CandidatesBegin(), request, observer);
        return;
    }
    // Several target candidates: the shortest successful one wins, the first of equals.
    const RoutePointCandidate* winner = nullptr;
    std::uint32_t best = 0xFFFFFFFF;
    for (const RoutePointCandidate* c = target->CandidatesBegin(); c != target->CandidatesEnd();
         ++c) {
        if (search.Calculate(from, *c, request) !=
            static_cast<std::int32_t>(SearchOutcome::Found)) {
            continue;
        }
        // Whole metres are compared: 1500.9 and 1500.2 both count as 1500, so the earlier
        // candidate stays.
        const std::uint32_t length = static_cast<std::uint32_t>(search.GetTotalLength());
        if (length < best) {
            best = length;
            winner = c;
        }
    }
    if (winner == nullptr) {
        out = Failed(kUnusablePoints, start, target);
        return;
    }
    out = LegStep(search, start, from, target, *winner, request, observer);
}

// A list of n points gives n - 1 results in order. A failed leg is stored with its code and does
// not stop the legs after it, so the caller has to check each result.
void RoutingEngine::CalculateLegs(std::list<RouteResult>& out, std::list<RoutePointPtr> points) {
    if (points.size() < 2) {
        return;
    }
    auto next = points.begin();
    for (auto it = next++; next != points.end(); it = next++) {
        RouteResult leg(kUnusablePoints);
        CalculateLeg(leg, *it, *next, nullptr);
        out.push_back(leg);
    }
}

// Finds a route from a GPS position with a search object that lives on between calls, so that with
// reuse at 1 the backward tree of an earlier run can serve again. The first run leaves the start
// only in the direction of travel; if it fails, or its route takes much longer than before, a
// second run drops that limit and its result replaces the first.
void RoutingEngine::RecalculateRoute(RouteResult& out, const GPSPosition& position,
                                     RoutePointPtr target, std::uint8_t reuse,
                                     IRouteProgress* observer, std::int32_t previousTime) {
    if (!target || target->GetCandidateCount() == 0) {
        out = Failed(kTargetUnusable, RoutePointPtr(), target);
        return;
    }
    if (!recalculation_) {
        recalculation_ = RouteSearchPtr(new (std::nothrow) RouteSearch(clock_));
        if (!recalculation_) {
            out = Failed(kUnusablePoints, RoutePointPtr(), target);
            return;
        }
        PrepareSearch(*recalculation_);
    }
    if (!graph_) {
        out = Failed(kNoRouteData, RoutePointPtr(), target);
        return;
    }
    const RoutePointPtr start = points_.FromGpsPosition(position);
    if (!start || start->GetCandidateCount() == 0) {
        out = Failed(kStartUnusable, start, target);
        return;
    }
    RouteSearchRequest request;
    request.startFlag = 1;
    request.reuseFlag = reuse;
    request.spare = 0;
    request.liveSpeedFlag = 1;
    out = LegStep(*recalculation_, start, *start->CandidatesBegin(), target,
                  *target->CandidatesBegin(), request, observer);
    const std::int32_t code = out.code;
    // Cancelling counts as an answer here. A retry would start searching again right after the
    // observer asked to stop.
    bool again = code != kCancelled && code != kCalculated && code != kSameEnds;
    // The times are compared only when reuse is 1. With 1000 s before, 1180 s is kept and 1181 s
    // starts the second run.
    if (!again && reuse == 1 && code == kCalculated) {
        again = TakesMuchLonger(out.travelTime, previousTime);
    }
    if (again) {
        request.startFlag = 0;
        out = LegStep(*recalculation_, start, *start->CandidatesBegin(), target,
                      *target->CandidatesBegin(), request, observer);
    }
}

// Finds the crossing that two links share by comparing their end points in all four pairings. The
// first exact match wins, so links that touch at both ends give the earlier pairing. A link
// without a shape, or two without a common end, give (-1, -1).
GeoPointF RoutingEngine::JointPoint(const RouteElement& a, const RouteElement& b) {
    std::vector<GeoPointF> first, second;
    if (!map_ || !map_->GetShapePoints(a.linkId, first) || first.empty() ||
        !map_->GetShapePoints(b.linkId, second) || second.empty()) {
        return GeoPointF{-1.0f, -1.0f};
    }
    const GeoPointF ends[4][2] = {{first.front(), second.front()},
                                  {first.front(), second.back()},
                                  {first.back(), second.front()},
                                  {first.back(), second.back()}};
    for (const auto& pair : ends) {
        if (Equal(pair[0], pair[1])) {
            return pair[0];
        }
    }
    return GeoPointF{-1.0f, -1.0f};
}

// Runs the legs between neighbouring points on one search and strings their elements into one
// route. The caller must pass at least two points, because the progress step divides by their
// number less one, and an origin index for each. The first leg that fails ends the pass, and
// elementsOut is written only after all legs have worked.
RouteResult RoutingEngine::CalculatePass(std::vector<RoutePointPtr>& points,
                                         std::vector<std::size_t>& origin, std::int32_t* legIndex,
                                         IRouteProgress* observer, std::uint8_t startFlag,
                                         bool secondPass, std::uint32_t& progress,
                                         std::vector<RouteElement>& elementsOut) {
    RouteSearch search(clock_);
    // The index names the caller's point from which the last finished leg started. It stays 0
    // until a leg finishes and keeps its value when a later one fails.
    if (legIndex != nullptr) {
        *legIndex = 0;
    }
    std::int32_t length = 0;
    std::int32_t time = 0;
    std::int32_t lastCode = kCalculated;
    std::int32_t profile = parameters_.profileFlag;
    std::vector<RouteElement> gathered;
    // The last element of a leg waits here instead of going to gathered, because the next leg may
    // begin on the same link.
    RouteElement pending;
    bool hasPending = false;
    // The joint through which the waiting element is entered from the element before it, or (-1,
    // -1) when it is not known.
    GeoPointF endJoint{-1.0f, -1.0f};
    GeoPointF target{0.0f, 0.0f};
    const RoutePointPtr& first = points.front();
    const RoutePointPtr& last = points.back();
    // A pass takes up to half of the progress range: four points give 50 / 3 = 16 for each leg, so
    // a first pass ends at 48.
    const std::uint32_t step = 50u / static_cast<std::uint32_t>(points.size() - 1);

    for (std::size_t leg = 0; leg + 1 < points.size(); ++leg) {
        const RoutePointPtr& s = points[leg];
        const RoutePointPtr& t = points[leg + 1];
        if (!s || s->GetCandidateCount() != 1) {
            return Failed(kStartUnusable, s, t);
        }
        if (!t || t->GetCandidateCount() != 1) {
            return Failed(kTargetUnusable, s, t);
        }
        if (!PrepareSearch(search)) {
            return Failed(kNoRouteData, s, t);
        }
        // The start flag concerns legs that leave the first point, or a later point on the same
        // object; other legs run without it.
        const bool fromFirst = s.get() == first.get() || SameObject(ObjectOf(s), ObjectOf(first));
        RouteSearchRequest request;
        request.startFlag = fromFirst ? startFlag : 0;
        request.reuseFlag = 1;
        request.spare = 0;
        request.liveSpeedFlag = 1;
        // No observer is handed on, because LegStep would set 98 and then 100 on every leg.
        // Progress and cancelling are dealt with below, between the legs.
        RouteResult result =
            LegStep(search, s, *s->CandidatesBegin(), t, *t->CandidatesBegin(), request, nullptr);
        // Only a leg that failed with the start flag is tried again without it: a route found
        // is kept.
        if (request.startFlag != 0 && result.code != kCancelled && result.code != kCalculated &&
            result.code != kSameEnds) {
            request.startFlag = 0;
            result = LegStep(search, s, *s->CandidatesBegin(), t, *t->CandidatesBegin(), request,
                             nullptr);
        }
        const bool toLast = t.get() == last.get() || SameObject(ObjectOf(t), ObjectOf(last));
        // The steps are rounded down and would not add up to 100, so reaching the last point in
        // the second pass sets it outright.
        if (secondPass && toLast) {
            progress = 100;
        } else {
            progress += step;
        }
        if (observer != nullptr) {
            observer->SetProgress(static_cast<std::int32_t>(progress));
            if (observer->IsCancelled()) {
                return Failed(kCancelled, s, t);
            }
        }
        if (result.code != kCalculated && result.code != kSameEnds) {
            return result;
        }

        const RouteElementsPtr block = search.GetRoute();
        std::vector<RouteElement> e = block ? block->elements : std::vector<RouteElement>();
        // Each leg overwrites this, so the joined route ends with the target of its last leg.
        if (block) {
            target = block->target;
        }
        const bool lastLeg = leg + 2 == points.size();
        std::size_t from = 0;
        // Say leg one gives A, B, C and leg two C, D. A and B are gathered while C waits; the
        // second C is added to it, 120 m and 80 m making 200 m, and the route becomes A, B, C, D.
        if (hasPending && !e.empty()) {
            const GeoPointF startJoint =
                e.size() > 1 ? JointPoint(e[0], e[1]) : GeoPointF{-1.0f, -1.0f};
            // Two known and equal joints mean that the route leaves the via point's link by the
            // end it came in through. Joined, the way in and the way back would look like one
            // drive along the link.
            const bool turnsBack =
                IsJoint(startJoint) && IsJoint(endJoint) && Equal(startJoint, endJoint);
            if (!turnsBack && pending.linkId == e[0].linkId) {
                // Both pieces lie on the link of the via point: they become one element.
                if (IsJoint(endJoint)) {
                    // The joined element begins at the crossing where the first piece was entered.
                    pending.startPoint = endJoint;
                }
                pending.length += e[0].length;
                pending.travelTime += e[0].travelTime;
            } else {
                // The legs meet at a crossing, or the route turns back at the via point (a
                // dead end): two pieces, two elements, and the via point stays on the route.
                gathered.push_back(pending);
                pending = e[0];
            }
            hasPending = false;
            // The first element has been used by the join, so the loop below goes on with the
            // second.
            from = 1;
            if (!lastLeg && e.size() == 1) {
                // The joined piece is also this leg's last: it waits for the next leg.
                hasPending = true;
                endJoint = GeoPointF{-1.0f, -1.0f};
            } else {
                gathered.push_back(pending);
            }
        } else if (hasPending) {
            // This leg has no elements to join with, so the waiting one goes out as it is.
            gathered.push_back(pending);
            hasPending = false;
        }
        for (std::size_t i = from; i < e.size(); ++i) {
            if (!lastLeg && i + 1 == e.size()) {
                pending = e[i];
                hasPending = true;
                // A leg of one element has no neighbour to find the joint from, so the joint stays
                // unknown and a later join leaves the start point alone.
                endJoint = e.size() > 1 ? JointPoint(e[i - 1], e[i]) : GeoPointF{-1.0f, -1.0f};
            } else {
                gathered.push_back(e[i]);
            }
        }
        length += result.length;
        time += result.travelTime;
        lastCode = result.code;
        profile = parameters_.profileFlag;
        if (legIndex != nullptr) {
            *legIndex = static_cast<std::int32_t>(origin[leg]);
        }
    }
    if (hasPending) {
        gathered.push_back(pending);
    }
    RouteElementsPtr elements(new (std::nothrow) RouteElements());
    if (!elements) {
        return Failed(kUnusablePoints, first, last);
    }
    // Copied before gathered is moved away: CalculateRoute walks these elements to lay out its
    // second pass.
    elementsOut = gathered;
    elements->elements = std::move(gathered);
    elements->target = target;
    RoutePtr route(new (std::nothrow) CalculatedRoute(elements, graph_, map_, profile, false));
    if (!route) {
        return Failed(kUnusablePoints, first, last);
    }
    return RouteResult(lastCode, route, length, time, first, last);
}

// Two points left after the repeats are dropped need a single leg. More need two passes, the
// second laid out from the elements of the first; when the first fails, its result is the answer.
void RoutingEngine::CalculateRoute(RouteResult& out, std::list<RoutePointPtr> points,
                                   std::int32_t* legIndex, IRouteProgress* observer,
                                   std::uint8_t startFlag) {
    if (points.size() < 2) {
        out = RouteResult(kUnusablePoints);
        return;
    }
    // A point on the same object as the one before it adds nothing to the route; the last
    // point always stays and then takes the place of such a predecessor.
    const std::vector<RoutePointPtr> given(points.begin(), points.end());
    std::vector<RoutePointPtr> kept;
    // Remembers where each kept point stood in the caller's list, so that legIndex speaks of the
    // caller's points: A, B, B, C keeps the indexes 0, 1 and 3.
    std::vector<std::size_t> origin;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const bool sameAsBefore = i > 0 && SameObject(ObjectOf(given[i]), ObjectOf(given[i - 1]));
        if (i + 1 == given.size()) {
            // The start is never taken out: A, A keeps both points and makes one leg. Of A, B, B
            // the first B goes and the last one stays with index 2.
            if (sameAsBefore && kept.size() > 1) {
                kept.pop_back();
                origin.pop_back();
            }
        } else if (sameAsBefore) {
            continue;
        }
        kept.push_back(given[i]);
        origin.push_back(i);
    }
    if (kept.size() < 2) {
        out = RouteResult(kUnusablePoints);
        return;
    }
    if (kept.size() == 2) {
        CalculateLeg(out, kept.front(), kept.back(), observer);
        return;
    }
    std::uint32_t progress = 0;
    std::vector<RouteElement> route;
    RouteResult first =
        CalculatePass(kept, origin, legIndex, observer, startFlag, false, progress, route);
    if (first.code != kCalculated && first.code != kSameEnds) {
        out = first;
        return;
    }
    // The second pass replaces every via point with a radius by the points where the first
    // route enters and leaves its circle; one the route never comes near is left out.
    std::vector<RoutePointPtr> next;
    std::vector<std::size_t> nextOrigin;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::uint32_t radius = kept[i] ? kept[i]->GetViaRadius() : 0;
        if (i == 0 || i + 1 == kept.size() || radius == 0) {
            next.push_back(kept[i]);
            nextOrigin.push_back(origin[i]);
            continue;
        }
        const GeoPointF centre = kept[i]->GetPosition();
        bool inside = false;
        for (const RouteElement& e : route) {
            // Distances are taken at the start points of the elements. With a radius of 100 and
            // distances of 150, 80, 40 and 130, new points arise at 80, going in, and at 130,
            // coming out.
            const double d = FlatDistance(centre, e.startPoint.x, e.startPoint.y);
            if (!inside && d < radius) {
                inside = true;
            } else if (inside && d > radius) {
                inside = false;
            } else {
                continue;
            }
            RoutePointPtr at;
            CreateRoutePointAt(at, &e.startPoint, &e.linkId);
            next.push_back(at);
            // Both points of a circle carry the index of their via point, so legIndex still fits
            // the caller's list.
            nextOrigin.push_back(origin[i]);
            // The first way out finishes this via point; if the route comes back to the circle
            // later, no more points are added.
            if (!inside) {
                break;
            }
        }
    }
    first = RouteResult(kUnusablePoints);
    if (next.size() < 2) {
        out = RouteResult(kUnusablePoints);
        return;
    }
    out = CalculatePass(next, nextOrigin, legIndex, observer, startFlag, true, progress, route);
}

void RoutingEngine::CreateRoutePointFromAddress(RoutePointPtr& out, SearchResultPtr result,
                                                const std::uint32_t* houseNumber) {
    out = points_.FromAddress(result.get(), houseNumber != nullptr ? *houseNumber : 0);
}

// A null iterator gives a default route point in place of a null pointer.
void RoutingEngine::CreateRoutePointFromObjects(RoutePointPtr& out, ObjectIdIteratorPtr objects) {
    out = objects ? points_.FromObjects(*objects) : RoutePointPtr(new (std::nothrow) RoutePoint());
}

// A null point stands for (0, 0) and a null id for no object.
void RoutingEngine::CreateRoutePointAt(RoutePointPtr& out, const GeoPointF* point,
                                       const std::uint32_t* objectId) {
    out = points_.At(point != nullptr ? *point : GeoPointF{0.0f, 0.0f},
                     objectId != nullptr ? *objectId : kNoObject);
}

void RoutingEngine::CreateRoutePointOnObject(RoutePointPtr& out, const std::uint32_t* objectId) {
    out = points_.OnObject(objectId != nullptr ? *objectId : kNoObject);
}

// Null leaves the current parameters as they are. The values are copied and take effect with the
// next LegStep.
void RoutingEngine::SetCalculationParameters(const RouteCalculationParameters* parameters) {
    if (parameters != nullptr) {
        parameters_ = *parameters;
    }
}

// Points into the engine, so a later SetCalculationParameters shows through it.
const RouteCalculationParameters* RoutingEngine::GetCalculationParameters() const {
    return &parameters_;
}

// Turns the caller's items into links with one end point each. Roads without a shape are left out,
// and the answer is false only when no link remains. One resolved item that is not a whole link
// makes the entire set directed.
bool RoutingEngine::LinkRefs(const std::vector<Item16>& links, std::vector<LinkRef>& out,
                             bool& directed) const {
    directed = false;
    std::vector<GeoPointF> shape;
    std::vector<std::uint32_t> roads;
    for (const Item16& item : links) {
        if (!map_) {
            continue;
        }
        // An object that runs through several crossings is overridden on each of its links.
        roads.clear();
        map_->GetRoadsOfObject(item.ObjectId(), roads);
        for (const std::uint32_t id : roads) {
            if (!map_->GetShapePoints(id, shape) || shape.empty()) {
                continue;
            }
            const std::uint32_t kind = item.Kind();
            // Whole links and links taken from the first point carry the first shape point, other
            // kinds the last. FindOverride compares this point, so one link taken from its two
            // different ends makes two overrides.
            const GeoPointF& p =
                kind == Item16::kKindWholeLink || kind == Item16::kKindFromFirstPoint
                    ? shape.front()
                    : shape.back();
            if (kind != Item16::kKindWholeLink) {
                directed = true;
            }
            LinkRef ref;
            ref.objectId = id;
            ref.x = p.x;
            ref.y = p.y;
            for (int i = 0; i < 3; ++i) {
                ref.sectionWords[i] = item.positions[i];
            }
            out.push_back(ref);
        }
    }
    return !out.empty();
}

// The links are compared in the order given, so the same links in another order are a different
// override. Coordinates can be matched exactly because LinkRefs reads them from the map's shapes
// each time. The caller holds lock_ while it uses the iterator.
std::list<SpeedOverride>::iterator RoutingEngine::FindOverride(const std::vector<LinkRef>& links,
                                                               bool directed, std::uint32_t owner) {
    for (auto it = overrides_.begin(); it != overrides_.end(); ++it) {
        if (it->owner != owner || it->directed != directed || it->links.size() != links.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; same && i < links.size(); ++i) {
            same = it->links[i].objectId == links[i].objectId && it->links[i].x == links[i].x &&
                   it->links[i].y == links[i].y;
        }
        if (same) {
            return it;
        }
    }
    return overrides_.end();
}

bool RoutingEngine::SetOverride(const std::vector<Item16>& links, std::uint8_t value, bool cap,
                                std::uint32_t owner) {
    if (!graph_) {
        return false;
    }
    std::vector<LinkRef> refs;
    bool directed = false;
    if (!LinkRefs(links, refs, directed)) {
        return false;
    }
    // Halving frees the top bit to tell a limit from a factor: a limit of 100 is stored as 50 with
    // the bit set, 0xB2, and a factor of 100 as 0x32. The lowest bit is lost, so 101 is stored
    // like 100.
    const std::uint8_t byte = static_cast<std::uint8_t>((value >> 1) | (cap ? 0x80 : 0x00));
    CriticalSectionGuard guard(lock_);
    auto found = FindOverride(refs, directed, owner);
    if (found != overrides_.end()) {
        // Only the byte changes; the links stay installed and the graph is not asked again. The
        // search above ignores the kind, so a factor set after a limit on the same links by the
        // same owner replaces it.
        found->speed->value = byte;
        return true;
    }
    SpeedOverride entry;
    entry.links = std::move(refs);
    entry.speed = SpeedBytePtr(new (std::nothrow) SpeedByte());
    entry.directed = directed;
    entry.owner = owner;
    if (!entry.speed) {
        return false;
    }
    entry.speed->value = byte;
    if (!graph_->AddLinkSpeedOverride(entry)) {
        // An override the network cannot take is not kept half installed.
        graph_->ClearLinkSpeed(entry.speed.get());
        return false;
    }
    // Listed only once the graph has taken it. Moving the entry hands on the pointer, so the list
    // holds the very byte object that the graph was given.
    overrides_.push_back(std::move(entry));
    return true;
}

bool RoutingEngine::SetSpeedLimitOnLinks(const std::vector<Item16>& links, std::uint8_t speed,
                                         std::uint32_t owner) {
    return SetOverride(links, speed, true, owner);
}

bool RoutingEngine::SetSpeedFactorOnLinks(const std::vector<Item16>& links, std::uint8_t factor,
                                          std::uint32_t owner) {
    return SetOverride(links, factor, false, owner);
}

// Needs the same links in the same order and the same owner as when the override was set. When the
// graph does not confirm the removal the answer is false, but the entry is dropped all the same.
bool RoutingEngine::ClearSpeedOverride(const std::vector<Item16>& links, std::uint32_t owner) {
    if (!graph_) {
        return false;
    }
    std::vector<LinkRef> refs;
    bool directed = false;
    if (!LinkRefs(links, refs, directed)) {
        return false;
    }
    CriticalSectionGuard guard(lock_);
    auto found = FindOverride(refs, directed, owner);
    if (found == overrides_.end()) {
        return false;
    }
    const bool removed = graph_->RemoveLinkSpeedOverride(*found);
    // Whatever links could be resolved, no table entry keeps the byte.
    graph_->ClearLinkSpeed(found->speed.get());
    // Erased last, because the graph calls above still read the entry through found.
    overrides_.erase(found);
    return removed;
}

// Starts from the map's word and lets the routing link replace the bits it knows. The answer is 0
// when the map has no word for the object; without a graph, a shape of two points or a matching
// link, the map's word stands unchanged.
void RoutingEngine::GetLinkAttributes(std::uint32_t& out, std::uint32_t objectId) {
    out = 0;
    std::uint32_t word = 0;
    if (!map_ || !map_->GetAttributeWord(objectId, word)) {
        return;
    }
    out = word;
    std::vector<GeoPointF> shape;
    if (!graph_ || !map_->GetShapePoints(objectId, shape) || shape.size() < 2) {
        return;
    }
    // The graph knows the road by the link at the object's first point.
    JunctionLink link;
    if (graph_->GetLinkAttributes(map_->RoadAt(objectId, shape.front()), shape.front(), link)) {
        // The mask comes to 0x300001DF. A map word of 0x25 and link attributes of 0x03 give 0x20 |
        // 0x03 = 0x23: bit 5 stays with the map.
        out = (out & ~kLinkAttributeBits) | (link.attributes & kLinkAttributeBits);
    }
}

void RoutingEngine::GetRoutingGraph(RoutingGraphPtr& out) const {
    out = graph_;
}

// Without an adapter the answer is -1.
std::int32_t RoutingEngine::GetLinkObject(std::uint32_t linkId) const {
    return adapter_ ? adapter_->MapObjectIdForLink(linkId) : -1;
}

// A failed allocation gives a null pointer instead of an exception, so the caller has to test out.
void CreateRoutingEngine(RoutingEnginePtr& out, const RoutingEngine::Retrieval& retrieval,
                         const RouteMapAccessPtr& map, const MapLinkAdapterPtr& adapter) {
    out = RoutingEnginePtr(new (std::nothrow) RoutingEngine(retrieval, map, adapter));
}
