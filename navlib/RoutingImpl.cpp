/*
 * Calculates the legs of a route, guides the driver to the next target and describes or blocks
 * parts of the way. Requests go to the routing engine or the server, and the results are stored in
 * the targets under the route manager's lock. The server's events come back through the On...
 * methods, which speak advice, record arrivals and new routes, and keep signpost and speed limit
 * current. Stopping and arrival signals run on short worker threads, which the destructor joins.
 * navigatedRoute_ has a lock of its own: methods copy the pointer under it and work on the copy.
 */
#include "navlib/RoutingImpl.h"

#include "platform/user/User.h"

#include "framework/core/CriticalSectionGuard.h"
#include "guidance/AdviceBuilder.h"
#include "guidance/CreateAdviceBuilder.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "mapdata/dataset/MapObject.h"
#include "navlib/TMCManagerImpl.h"
#include "positioning/GpsTrackWriter.h"
#include "positioning/RouteResultTrack.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace {

constexpr std::int32_t kFactorCount = RoutingFactors::kFactorCount;
constexpr DWORD kFixTimeoutMs = 10000;
constexpr std::uint16_t kMotorwayType = 1010;

// The weight of 0.1 is also what setRoutingMode gives modes 1 and 2.
RouteCalculationParameters DefaultParameters() {
    RouteCalculationParameters p(2, 0);
    p.weightB = 0.1f;
    p.speedsB[0] = 35;
    p.speedsB[1] = 25;
    p.speedsB[2] = 30;
    return p;
}

// A text of at most ten characters, ending at its first zero.
std::wstring FixedText(const wchar_t (&text)[10]) {
    // The count stops at ten because a text that fills the array has no zero to end it.
    std::size_t n = 0;
    while (n < 10 && text[n] != 0) {
        ++n;
    }
    return std::wstring(text, n);
}

// An empty text does not count as digits, so FromEntry keeps an empty part between two semicolons.
bool AllDigits(const std::wstring& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Turns a signpost entry into a record. The name ends at its first semicolon. The list text is
// split at semicolons, parts made of digits are dropped, and the rest is cut at its last dash:
// "Nord-West;57;Mitte" gives "Nord" and "Mitte".
AdviceInfo FromEntry(const SignpostEntry& entry) {
    AdviceInfo record;
    record.roadNumber = FixedText(entry.textB);
    record.elementId = static_cast<std::int32_t>(entry.id);
    const std::wstring name = FixedText(entry.textA);
    record.nameText = name.substr(0, name.find(L';'));
    if (!entry.textC.empty()) {
        std::size_t begin = 0;
        while (true) {
            const std::size_t end = entry.textC.find(L';', begin);
            std::wstring part = entry.textC.substr(
                begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
            if (!AllDigits(part)) {
                const std::size_t dash = part.rfind(L'-');
                record.listTexts.push_back(dash == std::wstring::npos ? part
                                                                      : part.substr(0, dash));
            }
            if (end == std::wstring::npos) {
                break;
            }
            begin = end + 1;
        }
    }
    return record;
}

// Joins two signs that follow one another. They belong together when they share at least one list
// text, and just the shared ones are kept, in the order of a; otherwise a is returned unchanged.
// The element comes from b, so OnNewPosition keeps the joined sign up until the car reaches the
// later element.
AdviceInfo Merge(const AdviceInfo& a, const AdviceInfo& b) {
    std::list<std::wstring> common;
    for (const std::wstring& d : a.listTexts) {
        if (std::find(b.listTexts.begin(), b.listTexts.end(), d) != b.listTexts.end()) {
            common.push_back(d);
        }
    }
    if (common.empty()) {
        return a;
    }
    AdviceInfo merged;
    merged.signObjectId = a.signObjectId;
    merged.elementId = b.elementId;
    merged.roadNumber = b.roadNumber.empty() ? a.roadNumber : b.roadNumber;
    merged.nameText = b.nameText.empty() ? a.nameText : b.nameText;
    merged.listTexts = common;
    merged.roadClass = AdviceInfo::kBasicSign;
    return merged;
}

// A cursor may answer with an empty element instead of null when it stands outside the route, as
// RouteShapeCursor does. Callers therefore ask IsValid first and do not rely on -1 alone.
std::int32_t ElementId(RoutePtr& cursor) {
    const RouteElement* e = cursor->GetCurrent();
    return e != nullptr ? static_cast<std::int32_t>(e->linkId) : -1;
}

} // namespace

// Travels to the new thread on the heap. ThreadMain frees it, or startThread does when no thread
// could be made.
struct RoutingImpl::ThreadStart {
    RoutingImpl* self;
    Job job;
};

RoutingImpl::RoutingImpl(std::wstring programFolder)
    : programFolder_(std::move(programFolder)), parameters_(DefaultParameters()) {
    OutputDebugStringW(L"Constructor RoutingImpl\n");
}

RoutingImpl::~RoutingImpl() {
    OutputDebugStringW(L"Destructor RoutingImpl\n");
    // Events are cut off before the threads are joined, so the server's events start no further
    // jobs. The jobs use this object's members, so it must outlive them.
    disconnect();
    joinThreads();
}

void RoutingImpl::setServer(const OnboardServerPtr& server) {
    // Has to come before server_ is replaced, as the handlers are removed from the server it still
    // points to.
    disconnect();
    server_ = server;
    // The engine belongs to the old server. Without a new one it stays empty, and the route
    // requests then answer kNoRoute or do nothing.
    routingEngine_.release();
    if (!server_) {
        return;
    }
    server_->GetRoutingEngine(routingEngine_);
    server_->newAdviceEvent.connect(this, &RoutingImpl::OnNewAdvice);
    server_->positionEvent.connect(this, &RoutingImpl::OnNewPosition);
    server_->newRouteEvent.connect(this, &RoutingImpl::OnNewRoute);
    server_->recalculationStartedEvent.connect(this, &RoutingImpl::OnRecalculationStarted);
    server_->recalculationFinishedEvent.connect(this, &RoutingImpl::OnRecalculationFinished);
}

void RoutingImpl::setTMCManager(const vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>& manager) {
    tmcManager_ = manager;
}

void RoutingImpl::setGuidance(std::int32_t language, std::int32_t mode, std::uint8_t beep) {
    adviceLanguage_ = language;
    adviceMode_ = mode;
    beepBeforeWarnings_ = beep;
}

void RoutingImpl::disconnect() {
    if (server_) {
        server_->newAdviceEvent.disconnect(this);
        server_->positionEvent.disconnect(this);
        server_->newRouteEvent.disconnect(this);
        server_->recalculationStartedEvent.disconnect(this);
        server_->recalculationFinishedEvent.disconnect(this);
    }
}

// ---- settings

void RoutingImpl::setRoutingMode(std::int32_t mode) {
    // The current mode and values outside 1 to 3 are ignored without a signal. Mode 1 also matters
    // in startNavigation, where it decides whether the TMC route check resumes.
    if (mode == routingMode_ || mode < 1 || mode > 3) {
        return;
    }
    routingMode_ = mode;
    parameters_.weightB = mode == 3 ? 0.8f : 0.1f;
    settingsChanged.emit();
}

void RoutingImpl::setRoutingOptions(const RoutingOptions& options) {
    // The speeds are narrowed to 16 bits here. Unlike a changed mode or factor, new options emit
    // no settingsChanged.
    for (int i = 0; i < RoutingOptions::kSpeedCount; ++i) {
        parameters_.speedsA[i] = static_cast<std::uint16_t>(options.speedsA[i]);
        parameters_.speedsB[i] = static_cast<std::uint16_t>(options.speedsB[i]);
    }
    parameters_.profileFlag = options.profileFlag;
}

void RoutingImpl::getRoutingOptions(RoutingOptions& out) {
    out = RoutingOptions();
    for (int i = 0; i < RoutingOptions::kSpeedCount; ++i) {
        out.speedsA[i] = parameters_.speedsA[i];
        out.speedsB[i] = parameters_.speedsB[i];
    }
    out.profileFlag = parameters_.profileFlag;
}

void RoutingImpl::setRoutingParameters(const RoutingFactors& factors) {
    // Set even when all factors turn out equal, whereas settingsChanged is emitted once, and then
    // only for a real difference.
    parametersChanged_ = 1;
    bool changed = false;
    for (int i = 0; i < kFactorCount; ++i) {
        if (factors.factors[i] != parameters_.factors[i]) {
            parameters_.factors[i] = factors.factors[i];
            changed = true;
        }
    }
    if (changed) {
        settingsChanged.emit();
    }
}

void RoutingImpl::getRoutingParameters(RoutingFactors& out) {
    out = RoutingFactors();
    std::copy(parameters_.factors, parameters_.factors + kFactorCount, out.factors);
}

void RoutingImpl::setRoutingParameter(std::int32_t index, float value) {
    // An index out of range is ignored, and so is a value equal to the present one, which keeps
    // listeners from hearing of a change that is none.
    if (index < 0 || index >= kFactorCount || parameters_.factors[index] == value) {
        return;
    }
    parameters_.factors[index] = value;
    settingsChanged.emit();
}

float RoutingImpl::getRoutingParameter(std::int32_t index) {
    return index >= 0 && index < kFactorCount ? parameters_.factors[index] : 0.0f;
}

// ---- route requests

RoutePointPtr RoutingImpl::makeRoutePoint(IRouteTarget* target) {
    // Gives an empty pointer for a null target, a missing engine or a target without a position.
    // Callers test for it before they ask for a route.
    RoutePointPtr point;
    GeoPointF position;
    if (target == nullptr || !routingEngine_ || !target->getPosition(position)) {
        return point;
    }
    routingEngine_->CreateRoutePointAt(point, &position, nullptr);
    return point;
}

std::int32_t RoutingImpl::calculateRoute(const RouteManagerPtr& routeManager,
                                         IRouteTarget*& failedTarget, IProgressCallback* progress) {
    // Calculates the legs one by one, from target i to target i + 1, so four targets give three
    // legs. Each result is stored in the target the leg leads to. The first leg that fails ends
    // the work with its code, and the legs before it keep their results.
    const std::size_t n = routeManager ? routeManager->getTargetCount() : 0;
    if (n < 2 || !routingEngine_) {
        return RouteResult::kNoRoute;
    }
    routingEngine_->SetCalculationParameters(&parameters_);
    if (progress != nullptr) {
        progress->SetCount(static_cast<std::int32_t>(n - 1));
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        IRouteTarget* fromTarget = routeManager->getTarget(i);
        IRouteTarget* toTarget = routeManager->getTarget(i + 1);
        RoutePointPtr from = makeRoutePoint(fromTarget);
        RoutePointPtr to = makeRoutePoint(toTarget);
        if (!from || !to) {
            return RouteResult::kNoRoute;
        }
        if (progress != nullptr) {
            progress->SetIndex(static_cast<std::int32_t>(i + 1));
            // The texts are kept in locals so that the pointers given to SetTexts stay valid
            // during the call.
            const std::wstring a = fromTarget->getAddressText();
            const std::wstring b = toTarget->getAddressText();
            progress->SetTexts(a.c_str(), b.c_str());
            progress->SetProgress(0);
        }
        RouteResult result(RouteResult::kNoRoute);
        const std::vector<IRouteTarget*> via = toTarget->getViaTargets();
        if (via.empty()) {
            // Replay state 1 covers a leg without via targets and is put back to 0 after the
            // result is stored. No return lies between the two calls, so the state cannot stay
            // behind.
            if (gpsManager_) {
                gpsManager_->setReplayState(1);
            }
            routingEngine_->CalculateLeg(result, from, to, progress);
        } else {
            // The engine gets the whole chain in driving order: start, via targets, destination.
            std::list<RoutePointPtr> points{from};
            for (IRouteTarget* v : via) {
                RoutePointPtr p = makeRoutePoint(v);
                if (!p) {
                    return RouteResult::kNoRoute;
                }
                points.push_back(p);
            }
            points.push_back(to);
            routingEngine_->CalculateRoute(result, points, nullptr, progress, 0);
        }
        {
            // Other threads read and store results under the same lock. It is not held during the
            // calculation, which may take long.
            CriticalSectionGuard guard(routeManager->lock());
            toTarget->setRouteResult(result, 1);
        }
        if (via.empty() && gpsManager_) {
            gpsManager_->setReplayState(0);
        }
        // The code tells which end of the leg is to blame. The continue goes on with the next leg
        // of the loop, while a break merely leaves the switch and reaches the return below. Codes
        // not listed leave failedTarget as the caller set it.
        switch (result.code) {
        case RouteResult::kCalculated:
            continue;
        case 2:
        case 5:
        case 13:
        case 16:
        case 17:
        case 18:
            failedTarget = fromTarget;
            break;
        case 3:
        case 14:
        case 19:
        case 20:
        case 21:
            failedTarget = toTarget;
            break;
        default:
            break;
        }
        return result.code;
    }
    // Reached when all legs succeeded; a failed leg returns earlier and emits nothing.
    routeCalculated.emit();
    return RouteResult::kCalculated;
}

std::int32_t RoutingImpl::startNavigation(const RouteManagerPtr& routeManager,
                                          IRouteTarget*& failedTarget, IProgressCallback* progress,
                                          std::uint8_t flag) {
    // Routes from the present GPS position to the next target, so a valid fix is needed as well as
    // a server and an engine. Targets already reached play no part. failedTarget is written just
    // for the codes listed in the switch, so the caller should set it beforehand.
    IRouteTarget* target = routeManager ? routeManager->getNextTarget() : nullptr;
    if (target == nullptr || !gpsManager_ || !gpsManager_->hasValidFix() || !server_ ||
        !routingEngine_ || routeManager->getTargetCount() == 0) {
        return RouteResult::kNoRoute;
    }
    {
        CriticalSectionGuard guard(navigatedLock_);
        // Stored before the calculation, so the event handlers and the block and reroute methods
        // find this route from now on.
        navigatedRoute_ = routeManager;
    }
    routingEngine_->SetCalculationParameters(&parameters_);
    GPSPosition position;
    gpsManager_->getPosition(position);
    RoutePointPtr dest = makeRoutePoint(target);
    if (!dest) {
        return RouteResult::kNoRoute;
    }
    if (progress != nullptr) {
        progress->SetCount(1);
        progress->SetIndex(1);
        const std::wstring text = target->getAddressText();
        progress->SetTexts(text.c_str(), nullptr);
        progress->SetProgress(0);
    }
    if (tmcManager_) {
        // The check pauses while the new route is being calculated and resumes below after a
        // calculated route in mode 1.
        tmcManager_->suspendRouteCheck();
    }
    RouteResult result(RouteResult::kNoRoute);
    const std::vector<IRouteTarget*> via = target->getViaTargets();
    if (via.empty()) {
        server_->CalculateRouteFromPoints(result, position, dest, 0, progress, -1);
    } else {
        // The start is missing from this list on purpose: the position is passed separately, so
        // the points begin with the first via target.
        std::list<RoutePointPtr> points;
        for (IRouteTarget* v : via) {
            RoutePointPtr p = makeRoutePoint(v);
            if (!p) {
                return RouteResult::kNoRoute;
            }
            points.push_back(p);
        }
        points.push_back(dest);
        std::uint32_t scratch = 0;
        server_->CalculateRoute(result, position, points, flag, scratch, progress, 1);
    }
    {
        CriticalSectionGuard guard(routeManager->lock());
        target->setRouteResult(result, 0);
    }
    // The start is a position and not a target here. Code 5, which calculateRoute puts down to the
    // start of the leg, therefore points to the destination, and codes 2, 13 and 16 to 18 name no
    // target.
    switch (result.code) {
    case RouteResult::kCalculated:
        // Set before the signal, so that a listener asking about the state already finds it true.
        // From here on OnNewRoute stores the server's new routes as well.
        navigating_ = true;
        navigationStateChanged.emit(true);
        if (tmcManager_ && routingMode_ == 1) {
            tmcManager_->resumeRouteCheck();
        }
        break;
    case 3:
    case 5:
    case 14:
    case 19:
    case 20:
    case 21:
        failedTarget = target;
        break;
    default:
        break;
    }
    // Emitted after a failure too, unlike in calculateRoute, because the target's stored result
    // has changed in either case.
    routeCalculated.emit();
    return result.code;
}

void RoutingImpl::rerouteFromPosition(IProgressCallback* progress) {
    RouteManagerPtr route;
    {
        // The lock is held just for the copy. The counted pointer keeps the route manager alive
        // afterwards, even if another route takes its place.
        CriticalSectionGuard guard(navigatedLock_);
        route = navigatedRoute_;
    }
    IRouteTarget* target = route ? route->getNextTarget() : nullptr;
    if (!navigating_ || target == nullptr || !server_ || !gpsManager_) {
        return;
    }
    RoutePointPtr dest = makeRoutePoint(target);
    if (!dest) {
        return;
    }
    GPSPosition position;
    gpsManager_->getPosition(position);
    RouteResult result(RouteResult::kNoRoute);
    // The local result is dropped. OnNewRoute is the method that stores the routes the server
    // reports during navigation.
    server_->CalculateRouteFromPoints(result, position, dest, 0, progress, -1);
}

void RoutingImpl::stopNavigation() {
    // Returns before navigation has ended: the worker clears the server's route and resets
    // navigating_. A running simulation is stopped here at once, if it was started with that wish.
    if (simulating_ && stopSimulationWithNavigation_) {
        stopSimulation();
    }
    startThread(Job::Stop);
}

void RoutingImpl::resetRoute() {
    RouteManagerPtr route;
    {
        CriticalSectionGuard guard(navigatedLock_);
        route = navigatedRoute_;
    }
    if (route) {
        CriticalSectionGuard guard(route->lock());
        // Empties the list and nothing more: navigatedRoute_ still points to the same route
        // manager.
        route->clear();
    }
    // The engine forgets the blocks too: a list emptied here could never lift them.
    clearBlockedSections();
}

void RoutingImpl::blockRouteSection(const RouteDescriptionItem& from,
                                    const RouteDescriptionItem& to) {
    // Blocks the elements strictly between the two items. On a route 10, 11, 12, 13 with from at
    // 10 and to at 13, the elements 11 and 12 are blocked. When to does not lie ahead of from, the
    // walk runs on to the end of the route.
    if (!from.route || !to.route || !routingEngine_) {
        return;
    }
    // Walking on clones leaves the positions held by the two items untouched.
    RoutePtr walk = from.route->Clone();
    RoutePtr end = to.route->Clone();
    const std::int32_t last = end->IsValid() ? ElementId(end) : -1;
    // The engine keeps one block per list: the grown list replaces the one before, so that
    // clearing the list lifts every block.
    const std::vector<Item16> before = blockedSections_;
    // Steps over the element of the first item, which stays open.
    walk->Next();
    while (walk->IsValid() && ElementId(walk) != last) {
        blockedSections_.push_back(Item16::WholeLink(static_cast<std::uint32_t>(ElementId(walk))));
        walk->Next();
    }
    // Nothing lay between the items, so the block already set in the engine remains as it is.
    if (blockedSections_.size() == before.size()) {
        return;
    }
    // The old list has to be lifted with exactly the elements it was set with, hence the copy
    // taken before the walk. With 11 and 12 blocked and 20 added, the engine first clears 11, 12
    // and is then given 11, 12, 20.
    if (!before.empty()) {
        routingEngine_->ClearSpeedOverride(before, RoutingEngine::kDriverOwner);
    }
    routingEngine_->SetSpeedLimitOnLinks(blockedSections_, 0, RoutingEngine::kDriverOwner);
}

void RoutingImpl::clearBlockedSections() {
    // The engine needs the list to know what to lift, so the list is emptied afterwards.
    if (routingEngine_ && !blockedSections_.empty()) {
        routingEngine_->ClearSpeedOverride(blockedSections_, RoutingEngine::kDriverOwner);
    }
    blockedSections_.clear();
}

std::vector<BlockedRoad>
RoutingImpl::blockRoadAhead(std::int32_t distance, IProgressCallback* progress, bool recalculate) {
    // Blocks the elements in front of the car until their lengths add up to the distance, and
    // returns them for display. An earlier block of this kind is lifted first, so a distance of 0
    // or less does nothing but lift. The sections of blockRouteSection are kept in another list.
    std::vector<BlockedRoad> roads;
    if (routingEngine_ && !roadAhead_.empty()) {
        routingEngine_->ClearSpeedOverride(roadAhead_, RoutingEngine::kDriverOwner);
    }
    roadAhead_.clear();
    if (distance <= 0 || !navigating_ || !routingEngine_) {
        return roads;
    }
    RouteManagerPtr route;
    {
        CriticalSectionGuard guard(navigatedLock_);
        route = navigatedRoute_;
    }
    RoutePtr walk;
    IRouteTarget* target = nullptr;
    if (route) {
        CriticalSectionGuard guard(route->lock());
        // The target and its geometry are taken under one lock, so they belong together.
        target = route->getNextTarget();
        if (target != nullptr) {
            walk = target->getRouteResult().getRouteGeometry();
        }
    }
    if (!walk || !walk->IsValid()) {
        return roads;
    }
    // The route starts where the car was; it stands on its matched element when that lies
    // on the route. The element under the car stays open.
    GPSPosition position;
    if (gpsManager_) {
        gpsManager_->getPosition(position);
    }
    if (position.elementId >= 0) {
        // The search runs on a clone. If the car's element is not on the route, walk still stands
        // at the start and the block is counted from there.
        RoutePtr probe = walk->Clone();
        while (probe && probe->IsValid() && ElementId(probe) != position.elementId) {
            probe->Next();
        }
        if (probe && probe->IsValid()) {
            walk = probe;
        }
    }
    walk->Next();
    std::int64_t covered = 0;
    // The element that crosses the limit is included. With a distance of 300 and lengths of 120,
    // 150, 90 and 200 the sums are 120, 270 and 360, so three elements are blocked.
    while (walk->IsValid() && covered < distance) {
        const RouteElement* element = walk->GetCurrent();
        BlockedRoad road;
        road.linkId = element->linkId;
        road.length = element->length;
        road.shape = element->shape;
        // An element may come without its shape; the route is then asked for it by start point and
        // id.
        if (road.shape.empty()) {
            walk->GetShapeOf(
                TaggedGeoPointF{element->startPoint.x, element->startPoint.y, element->linkId},
                road.shape);
        }
        // With no shape to be had, the start point alone keeps the list from being empty, so a
        // reader finds at least one point per road.
        if (road.shape.empty()) {
            road.shape.push_back(element->startPoint);
        }
        // A negative length counts as 0. The loop still ends, because walk moves on each time and
        // the route has an end.
        covered += std::max<std::int32_t>(element->length, 0);
        roadAhead_.push_back(Item16::WholeLink(element->linkId));
        roads.push_back(std::move(road));
        walk->Next();
    }
    // If nothing was found or the engine refuses, both lists are emptied, so the caller is shown
    // no block that does not exist.
    if (roadAhead_.empty() ||
        !routingEngine_->SetSpeedLimitOnLinks(roadAhead_, 0, RoutingEngine::kDriverOwner)) {
        roadAhead_.clear();
        roads.clear();
        return roads;
    }
    if (recalculate && server_ && gpsManager_) {
        RoutePointPtr dest = makeRoutePoint(target);
        if (dest) {
            if (progress != nullptr) {
                progress->SetCount(1);
                progress->SetIndex(1);
                const std::wstring text = target->getAddressText();
                progress->SetTexts(text.c_str(), nullptr);
                progress->SetProgress(0);
            }
            RouteResult result(RouteResult::kNoRoute);
            server_->CalculateRouteFromPoints(result, position, dest, 0, progress, -1);
            if (result.code == RouteResult::kCalculated) {
                CriticalSectionGuard guard(route->lock());
                // The lock was free during the calculation, and the next target may have been
                // reached or changed meanwhile. The result is stored just when it still belongs to
                // the next target.
                if (route->getNextTarget() == target) {
                    target->setRouteResult(result, 0);
                }
            }
        }
    }
    return roads;
}

// ---- threads

void RoutingImpl::startThread(Job job) {
    // One lock covers the test of closing_, the start and the entry in threads_, so joinThreads
    // finds either the new handle or a call that was turned away.
    CriticalSectionGuard guard(threadsLock_);
    if (closing_) {
        return;
    }
    // Reap the threads that have ended.
    threads_.erase(std::remove_if(threads_.begin(), threads_.end(),
                                  [](HANDLE h) {
                                      // A timeout of 0 asks without waiting, so threads still at
                                      // work stay in the list.
                                      if (WaitForSingleObject(h, 0) == WAIT_OBJECT_0) {
                                          CloseHandle(h);
                                          return true;
                                      }
                                      return false;
                                  }),
                   threads_.end());
    // On the heap because the thread may read it after this method has returned.
    auto* start = new ThreadStart{this, job};
    DWORD id = 0;
    // Counted before the thread exists: the job may be over, and its EndPendingWork called, before
    // CreateThread returns. A failed start takes the count back.
    platform::BeginPendingWork(); // the program is busy until the job has run
    HANDLE h = CreateThread(nullptr, 0, &RoutingImpl::ThreadMain, start, 0, &id);
    if (h == nullptr) {
        platform::EndPendingWork();
        delete start;
        return;
    }
    threads_.push_back(h);
}

DWORD WINAPI RoutingImpl::ThreadMain(LPVOID parameter) {
    // Takes ownership, so the start record is freed when the thread function returns.
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    start->self->runJob(start->job);
    platform::EndPendingWork();
    return 0;
}

void RoutingImpl::runJob(Job job) {
    // Runs on a worker thread. The arrival jobs just emit their signals, which keeps the listeners
    // off the thread that delivered the server's event.
    switch (job) {
    case Job::Stop:
        if (server_) {
            // The server's route goes first, then navigating_ falls, and listeners are told last,
            // when the state they may ask for is settled. Until then the server may still send
            // advice, which OnNewAdvice has to cope with.
            server_->ClearRoute();
        }
        navigating_ = false;
        {
            CriticalSectionGuard guard(speakerLock_);
            lastSentence_.clear();
        }
        navigationStateChanged.emit(false);
        break;
    case Job::TargetReached:
        targetReached.emit();
        break;
    case Job::DestinationReached:
        destinationReached.emit();
        break;
    case Job::RequestAdvices:
        privateRequestAdvices();
        break;
    }
}

void RoutingImpl::joinThreads() {
    // New threads may be started by the ones being joined (an arrival stops navigation), so
    // join until none is left.
    while (true) {
        std::vector<HANDLE> running;
        {
            CriticalSectionGuard guard(threadsLock_);
            // Taking the handles out of the list makes this method alone responsible for closing
            // them; startThread can no longer reap them.
            running.swap(threads_);
            if (running.empty()) {
                // Set under the lock that found the list empty, so no thread can slip in between.
                // From now on startThread does nothing.
                closing_ = true;
                return;
            }
        }
        for (HANDLE h : running) {
            // The wait happens outside threadsLock_. A job that starts another one needs that
            // lock, and holding it here would make both sides wait for ever.
            WaitForSingleObject(h, INFINITE);
            CloseHandle(h);
        }
    }
}

// ---- speaker

void RoutingImpl::enterSpeaker(const wchar_t* who) {
    // The test serves the trace alone; Enter waits for the other thread all the same. Each call
    // must be matched by leaveSpeaker.
    if (speakerLock_.IsBusy()) {
        OutputDebugStringW(
            (std::wstring(L"RoutingImpl::") + who + L" - m_SpeakerCritSec is busy...\n").c_str());
    }
    speakerLock_.Enter();
}

bool RoutingImpl::say(const std::wstring& text) {
    return soundPlayer_ && soundPlayer_->say(text);
}

void RoutingImpl::stopSpeaker() {
    enterSpeaker(L"stopSpeaker");
    if (soundPlayer_) {
        soundPlayer_->stop();
    }
    leaveSpeaker();
}

void RoutingImpl::clearAdviceList() {
    enterSpeaker(L"clearAdviceList");
    lastSentence_.clear();
    leaveSpeaker();
}

std::wstring RoutingImpl::getLastSentence() {
    // The text is copied under the lock, because OnNewAdvice replaces it on the server's thread.
    CriticalSectionGuard guard(speakerLock_);
    return lastSentence_;
}

void RoutingImpl::setSpeakerMute(bool mute) {
    enterSpeaker(L"setSpeakerMute");
    if (soundPlayer_) {
        // A negative saved volume means that none was noted yet, so unmuting would then set 100.
        if (savedVolume_ < 0) {
            muted_ = 0;
            savedVolume_ = 100;
        }
        // Example: at volume 70 muting saves 70 and sets 0. Muting again changes nothing in the
        // saved value, because muted_ is already 1, and unmuting sets 70. muted_ follows
        // setVolume, so a refused change leaves the old state.
        if (mute) {
            // The volume before muting is what unmuting brings back.
            if (muted_ == 0) {
                // The level read back loses a step in 16 bits: take the value that was set.
                const std::int32_t volume = soundPlayer_->getRequestedVolume();
                // A volume of 0 is not saved, or unmuting would bring back silence.
                if (volume > 0) {
                    savedVolume_ = volume;
                }
            }
            if (soundPlayer_->setVolume(0)) {
                muted_ = 1;
            }
        } else if (soundPlayer_->setVolume(savedVolume_)) {
            muted_ = 0;
        }
    }
    leaveSpeaker();
}

bool RoutingImpl::isSpeakerMute() {
    enterSpeaker(L"isSpeakerMute");
    // Without a sound player nothing can be heard, so that counts as mute.
    const bool result = !soundPlayer_ || muted_ != 0;
    leaveSpeaker();
    return result;
}

void RoutingImpl::RequestAdvices() {
    if (!navigating_) {
        return;
    }
    // A request is dropped while the speaker is in use instead of being queued behind the current
    // output. Asking the server is left to a worker, so the caller does not wait for it.
    if (speakerLock_.IsBusy()) {
        OutputDebugStringW(L"Skipping request - Speaker busy!\n");
        return;
    }
    startThread(Job::RequestAdvices);
}

void RoutingImpl::privateRequestAdvices() {
    OutputDebugStringW(L"RequestAdvices() - querying OnboardServer\n");
    AdvicePtr advice;
    if (server_) {
        server_->GetCurrentPosition(advice);
    }
    if (advice && advice->getFlag()) {
        AdviceSentencePtr sentence = advice->buildOutput();
        const std::wstring text = sentence ? sentence->getTokenText() : std::wstring();
        // Speech in progress is stopped only once there is a text to replace it, so an empty
        // answer interrupts nothing.
        if (!text.empty()) {
            OutputDebugStringW(L"privateRequestAdvices() - stopping speaker\n");
            enterSpeaker(L"privateRequestAdvices");
            if (soundPlayer_) {
                soundPlayer_->stop();
            }
            OutputDebugStringW(L"RequestAdvices() - trigger speaker.\n");
            // lastSentence_ keeps the last advice from the server; a repeated request does not
            // change it.
            say(text);
            leaveSpeaker();
        }
    }
    OutputDebugStringW(L"RequestAdvices() - finished.\n");
}

// ---- the server's events

void RoutingImpl::OnNewAdvice(AdvicePtr advice) {
    if (!advice || !advice->getFlag()) {
        return;
    }
    AdviceSentencePtr sentence;
    bool arrival = false;
    enterSpeaker(L"OnNewAdvice");
    sentence = advice->buildOutput();
    if (sentence) {
        std::wstring text = sentence->getTokenText();
        // An "@" in the text marks the arrival and is not spoken: it is cut off with everything
        // behind it. A text that starts with "@" therefore says nothing but still counts as an
        // arrival.
        const std::size_t at = text.find(L'@');
        if (at != std::wstring::npos) {
            text.resize(at);
            arrival = true;
        }
        if (!text.empty()) {
            text += L"[EOF]";
            say(text);
            lastSentence_ = text;
        }
    }
    // The speaker is released before the signals below, so a listener may call the speaker methods
    // from another thread without blocking.
    leaveSpeaker();
    if (!sentence) {
        return;
    }
    adviceSentence.emit(sentence);

    // The server may repeat the arrival until its worker has cleared the route: one arrival
    // per route, or a repeat would mark the next target reached too. The new route's event
    // (after every advice of the old one) allows the next.
    if (arrival && !arrivalHandled_.exchange(true)) {
        RouteManagerPtr route;
        {
            CriticalSectionGuard guard(navigatedLock_);
            route = navigatedRoute_;
        }
        // Without a route there is nothing further to drive to, so the arrival counts as the last
        // one.
        bool last = true;
        if (route) {
            CriticalSectionGuard guard(route->lock());
            if (IRouteTarget* next = route->getNextTarget()) {
                next->setReached(true);
            }
            // Asked after the target was marked, so the answer concerns the one behind it. With a
            // start, one stop and a destination, arriving at the stop leaves the destination open
            // and last is false.
            last = route->getNextTarget() == nullptr;
        }
        // The stop job is started before the arrival job, but they are separate threads and may
        // finish in either order.
        stopNavigation();
        if (last) {
            // The targets are reset before anyone hears of the arrival.
            if (route) {
                CriticalSectionGuard guard(route->lock());
                route->resetReached();
                route->notifyChanged();
            }
            startThread(Job::DestinationReached);
        } else {
            startThread(Job::TargetReached);
        }
    }

    // A new sign is looked for only while none is shown; OnNewPosition clears the shown one when
    // the car reaches its element.
    if (signpost_.elementId == AdviceInfo::kNone) {
        RoutePtr cursor = sentence->getRoute();
        const std::int32_t e = cursor && cursor->IsValid() ? objectOf(cursor) : -1;
        if (e != signpost_.signObjectId && sentence->getKind() != 37) {
            AdviceInfo record = sentence->getFollowUpFlag() != 0 ? pairSignpost(advice, sentence)
                                                                 : singleSignpost(sentence);
            signpost_ = record;
            if (signpost_.elementId != AdviceInfo::kNone) {
                buildRoadClass(signpost_, sentence);
                signpostChanged.emit(&signpost_);
            } else {
                // No sign was found. Noting the object of this sentence keeps further sentences at
                // the same place from repeating the search.
                signpost_.signObjectId = e;
            }
        }
    }
}

std::int32_t RoutingImpl::objectOf(RoutePtr& cursor) {
    // Translates a route element into its map object's id, with -1 for no element or no engine;
    // mapObject in turn gives an empty object for -1.
    const std::int32_t link = ElementId(cursor);
    return link >= 0 && routingEngine_
               ? routingEngine_->GetLinkObject(static_cast<std::uint32_t>(link))
               : -1;
}

MapObjectPtr RoutingImpl::mapObject(std::int32_t id) {
    MapObjectPtr object;
    if (id < 0) {
        return object;
    }
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrieval;
    if (server_) {
        server_->GetRetrievalEngine(retrieval);
    }
    // The cast of a null pointer gives null, so a missing server and an engine without dataset
    // objects both end in an empty object.
    if (auto* objects = dynamic_cast<IDatasetObjects*>(retrieval.get())) {
        objects->CreateMapObject(object, static_cast<std::uint32_t>(id));
    }
    return object;
}

AdviceInfo RoutingImpl::singleSignpost(const AdviceSentencePtr& sentence) {
    // Looks for a sign that points along the route at this sentence. The outer loop goes back from
    // the sentence's element towards the car, so the sign closest to the manoeuvre wins. It stops
    // at the car's element or, when that is not on the way, in front of the first element of the
    // route.
    AdviceInfo cleared;
    RoutePtr at = sentence ? sentence->getRoute() : RoutePtr();
    if (!at || !at->IsValid()) {
        return cleared;
    }
    GPSPosition position;
    if (gpsManager_) {
        gpsManager_->getPosition(position);
    }
    for (RoutePtr back = at->Clone(); back->IsValid() && objectOf(back) != position.elementId;
         back->Previous()) {
        MapObjectPtr object = mapObject(objectOf(back));
        std::list<SignpostEntry> entries;
        if (!object || !object->GetSignposts(entries)) {
            // Still steps back, since the loop's Previous runs on a continue as well.
            continue;
        }
        for (const SignpostEntry& entry : entries) {
            RoutePtr ahead = at->Clone();
            // A sign fits when its entry names the sentence's own element or one of the four after
            // it. Others point to roads the route does not take.
            for (int k = 0; k < 5 && ahead->IsValid(); ++k, ahead->Next()) {
                if (static_cast<std::uint32_t>(objectOf(ahead)) == entry.id) {
                    AdviceInfo record = FromEntry(entry);
                    record.signObjectId = static_cast<std::int32_t>(object->GetId());
                    record.colorSet = object->GetCountryCode();
                    record.roadClass = AdviceInfo::kBasicSign;
                    return record;
                }
            }
        }
    }
    return cleared;
}

AdviceInfo RoutingImpl::pairSignpost(const AdvicePtr& advice, const AdviceSentencePtr& sentence) {
    const AdviceInfo a = singleSignpost(sentence);
    AdviceInfo b;
    // The following advice is read from a clone, so the caller's advice keeps its position.
    AdvicePtr next = advice->clone();
    if (next) {
        next->nextIndex();
        if (next->getFlag()) {
            b = singleSignpost(next->buildOutput());
        }
    }
    // When one of the two searches finds nothing the other decides; Merge is reserved for two
    // different signs.
    if (a.elementId == AdviceInfo::kNone) {
        return b;
    }
    if (b.elementId != AdviceInfo::kNone && !(a == b)) {
        return Merge(a, b);
    }
    return a;
}

void RoutingImpl::buildRoadClass(AdviceInfo& record, const AdviceSentencePtr& sentence) {
    // The sign is a motorway sign when it stands on a motorway object itself, or when one follows
    // shortly behind the element it names. All others become main road signs.
    MapObjectPtr sign = mapObject(record.signObjectId);
    if (sign && sign->GetTypeCode() == kMotorwayType) {
        record.roadClass = AdviceInfo::kMotorwaySign;
        return;
    }
    record.roadClass = AdviceInfo::kMainRoadSign;
    RoutePtr at = sentence->getRoute();
    if (!at) {
        return;
    }
    RoutePtr walk = at->Clone();
    // When the named element is not ahead, the walk ends invalid, the loop below does not run and
    // the main road sign remains.
    while (walk->IsValid() && objectOf(walk) != record.elementId) {
        walk->Next();
    }
    // Looks at seven elements at most, beginning with the named one.
    for (int k = 0; k < 7 && walk->IsValid(); ++k, walk->Next()) {
        MapObjectPtr object = mapObject(objectOf(walk));
        if (object && object->GetTypeCode() == kMotorwayType) {
            record.roadClass = AdviceInfo::kMotorwaySign;
            return;
        }
    }
}

AdviceDistanceInfo RoutingImpl::buildSpeedLimit(const GPSPosition& position) {
    // A position off the map elements, or one without a restriction record, gives back the record
    // in its default state.
    AdviceDistanceInfo record;
    if (position.elementId < 0) {
        return record;
    }
    MapObjectPtr object = mapObject(position.elementId);
    AdasRecordPtr restriction;
    if (object) {
        object->GetAdasRecord(restriction);
    }
    if (!restriction) {
        return record;
    }
    record.elementId = position.elementId;
    record.currentSpeed = position.roadSpeed;
    record.countryCode = object->GetCountryCode();
    // Codes 48 and 49 switch milesCountry on, which makes OnNewPosition convert the driven speed.
    // The limit is taken as stored, so speed and limit are then compared in the same way.
    record.milesCountry = record.countryCode == 48 || record.countryCode == 49 ? 1 : 0;
    std::uint32_t flags = 0;
    if (routingEngine_) {
        routingEngine_->GetLinkAttributes(flags, static_cast<std::uint32_t>(position.elementId));
    }
    record.roadFlag = static_cast<std::uint8_t>(flags & 1u);
    record.limitCondition = 0;
    const std::int32_t limit = static_cast<std::int32_t>(restriction->GetValueA());
    // Values from 1 to 997 are taken as a limit; 0, 998 and anything beyond become kUnknown, so no
    // excess is worked out from them.
    record.speedLimit = limit >= 1 && limit <= 997 ? limit : AdviceDistanceInfo::kUnknown;
    return record;
}

void RoutingImpl::OnNewPosition(const GPSPosition* position) {
    if (position == nullptr) {
        return;
    }
    // The car has reached the element the sign points to, so the sign goes. The test for -1 keeps
    // a position without an element from clearing it.
    if (position->elementId != -1 && position->elementId == signpost_.elementId) {
        signpost_.clear();
        signpostChanged.emit(&signpost_);
    }
    // The map is asked when the element changes; the lines below bring the speed up to date for
    // each position.
    if (speedLimit_.elementId != position->elementId) {
        speedLimit_ = buildSpeedLimit(*position);
    }
    speedLimit_.currentSpeed = position->roadSpeed;
    if (speedLimit_.milesCountry != 0) {
        // The cast drops the fraction: a product of 62.9 becomes 62.
        speedLimit_.currentSpeed =
            static_cast<std::int32_t>(static_cast<float>(position->roadSpeed) * kMilesPerKilometre);
    }
    // Positive above the limit and negative below it: at 50, a speed of 58 gives 8 and a speed of
    // 45 gives -5.
    speedLimit_.excess = speedLimit_.speedLimit != AdviceDistanceInfo::kUnknown
                             ? speedLimit_.currentSpeed - speedLimit_.speedLimit
                             : AdviceDistanceInfo::kUnknown;
    speedLimitChanged.emit(&speedLimit_);
}

void RoutingImpl::OnNewRoute(const RouteResult* result) {
    // Rearms the arrival for the new route. This and the clearing below happen even without a
    // result, because sign and limit belonged to the old route.
    arrivalHandled_ = false;
    signpost_.clear();
    signpostChanged.emit(&signpost_);
    speedLimit_.clear();
    speedLimitChanged.emit(&speedLimit_);
    // An event that comes before startNavigation has set navigating_ ends here; startNavigation
    // stores that result itself.
    if (result == nullptr || !navigating_) {
        return;
    }
    RouteManagerPtr route;
    {
        CriticalSectionGuard guard(navigatedLock_);
        route = navigatedRoute_;
    }
    if (!route) {
        return;
    }
    bool stored = false;
    {
        CriticalSectionGuard guard(route->lock());
        if (IRouteTarget* next = route->getNextTarget()) {
            next->setRouteResult(*result, 0);
            stored = true;
        }
    }
    // Emitted after the lock is released, so listeners can read the route without waiting for this
    // thread.
    if (stored) {
        routeCalculated.emit();
    }
}

void RoutingImpl::OnRecalculationStarted(Onboard::IOnboardServer::RecalculationStart start) {
    recalculationStarted.emit(start.first);
}

void RoutingImpl::OnRecalculationFinished() {
    recalculationFinished.emit();
}

// ---- simulation and description

bool RoutingImpl::startSimulation(const RouteManagerPtr& routeManager, std::int32_t maximumLength,
                                  IProgressCallback* progress, bool stopWithNavigation) {
    // Writes the calculated legs to a track file, replays it as GPS input and starts navigation on
    // it. The legs must have been calculated before, for instance by calculateRoute.
    if (navigating_ || !routeManager || routeManager->getTargetCount() == 0 || !gpsManager_) {
        return false;
    }
    GpsTrackWriter::Routes routes;
    {
        CriticalSectionGuard guard(routeManager->lock());
        const std::int32_t total = routeManager->getTotalLength();
        // -1 means that no leg has a length yet; a route longer than the caller allows is refused
        // before anything is written.
        if (total == -1 || total > maximumLength) {
            return false;
        }
        for (std::size_t i = 0; i < routeManager->getTargetCount(); ++i) {
            RouteResult result = routeManager->getTarget(i)->getRouteResult();
            if (result.code == RouteResult::kCalculated) {
                routes.push_back(std::make_shared<RouteResultTrack>(result));
            }
        }
    }
    if (routes.empty()) {
        return false;
    }
    const std::wstring path = programFolder_ + kSimulationFile;
    {
        // The writer's scope ends before the replay opens the file.
        GpsTrackWriter writer(path, routes);
        if (writer.Write() != 0) {
            return false;
        }
    }
    stopSimulationWithNavigation_ = stopWithNavigation;
    {
        CriticalSectionGuard guard(routeManager->lock());
        // The replay begins at the start of the route, so the first target is marked reached and
        // navigation leads to the second.
        routeManager->resetReached();
        routeManager->markNextTargetReached();
    }
    if (gpsManager_->isPortOpen()) {
        gpsManager_->reapplySettings();
    }
    gpsManager_->startReplayAndWait(path, kFixTimeoutMs);
    gpsManager_->seekReplay(4.0);
    // Set before navigation starts, so that stopNavigation can end the simulation if the start
    // fails. It does so when stopWithNavigation was given.
    simulating_ = true;
    IRouteTarget* failed = nullptr;
    if (startNavigation(routeManager, failed, progress, 0) == RouteResult::kCalculated) {
        return true;
    }
    stopNavigation();
    return false;
}

void RoutingImpl::stopSimulation() {
    if (gpsManager_) {
        gpsManager_->reapplySettings();
    }
    simulating_ = false;
    // Back to true until the next startSimulation chooses again.
    stopSimulationWithNavigation_ = true;
}

void RoutingImpl::getRouteDescription(const RouteManagerPtr& routeManager,
                                      std::list<RouteDescriptionItem>& out) {
    // Adds the items to those already in the list and leaves it unchanged without a route or a
    // server.
    if (!routeManager || !server_) {
        return;
    }
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrieval;
    server_->GetRetrievalEngine(retrieval);
    std::vector<RouteResult> results;
    {
        // The results are copied under the lock and the texts are built without it, because
        // building them takes longer.
        CriticalSectionGuard guard(routeManager->lock());
        for (std::size_t i = 0; i < routeManager->getTargetCount(); ++i) {
            results.push_back(routeManager->getTarget(i)->getRouteResult());
        }
    }
    const std::wstring config = programFolder_ + kAdvisorConfiguration;
    for (const RouteResult& result : results) {
        if (result.code != RouteResult::kCalculated) {
            continue;
        }
        AdviceParameters parameters{3, adviceLanguage_, adviceMode_, 0};
        AdviceBuilderPtr builder = CreateAdviceBuilder(retrieval, result, config, parameters);
        if (!builder) {
            continue;
        }
        AdvicePtr advice = builder->nextAdvice();
        // Starts again for each leg: steps of 200 and 300 give the values 200 and 500, and the
        // next leg begins at its own first step.
        std::int32_t total = 0;
        while (advice && advice->getFlag()) {
            AdviceSentencePtr sentence = advice->buildOutput();
            if (!sentence) {
                break;
            }
            total += sentence->getStepValue();
            RouteDescriptionItem item;
            item.primaryText = sentence->getPrimaryText();
            item.secondaryText = sentence->getSecondaryText();
            item.totalValue = total;
            item.listText = sentence->getListText();
            item.kind = sentence->getKind();
            RoutePtr at = sentence->getRoute();
            // The item gets a cursor of its own, which stays put when the advice moves on;
            // blockRouteSection uses it later as a section's end.
            item.route = at ? at->Clone() : RoutePtr();
            const std::size_t mark = item.listText.rfind(L'@');
            const bool arrival = mark != std::wstring::npos;
            // The arrival item is kept without its mark and ends this leg, while the outer loop
            // goes on with the next one.
            if (arrival) {
                item.listText.resize(mark);
            }
            out.push_back(item);
            if (arrival) {
                break;
            }
            advice->nextIndex();
        }
    }
}

void RoutingImpl::getCurrentRouteDescription(std::list<RouteDescriptionItem>& out) {
    RouteManagerPtr route;
    {
        CriticalSectionGuard guard(navigatedLock_);
        route = navigatedRoute_;
    }
    // Before a first navigation the pointer is empty, and getRouteDescription then adds nothing.
    getRouteDescription(route, out);
}
