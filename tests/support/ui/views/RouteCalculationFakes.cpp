/*
 * Lets a view run its route calculation with answers set by the test, and leaves one ordered log
 * of what the view asked for. A RouteFakes object has to exist first: its constructor makes the
 * fakes, points current at itself and empties the log. The document then gets its facade from
 * Make, and that facade looks at current on each request, so a test can change the fakes' fields
 * at any time. Both routing requests go through Answer, which logs, drives the progress callback
 * and returns the set result. The log is locked for use from several threads; current is not.
 */
#include "tests/support/ui/views/RouteCalculationFakes.h"

#include "navlib/IProgressCallback.h"
#include "navlib/RouteManagerImpl.h"
#include "platform/crt/Utf8.h"

#include <cstdio>
#include <mutex>

namespace test_support {

namespace {

// Guards routeLog alone. The mutex is not recursive, so code holding it must not call
// LogRouteCall.
std::mutex logLock;
std::vector<std::string> routeLog;
// Set by the RouteFakes constructor and nulled by its destructor, so the lifetimes of two such
// objects must not overlap.
RouteFakes* current = nullptr;

// %g drops trailing zeros: 0.5 gives "0.5" and 1 gives "1", where std::to_string would give
// "1.000000".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The progress callback of a shown dialog, logging what reaches it.
class RecordingProgress : public IProgressCallback, public IViewProgressDialog {
public:
    bool QueryCancel() override { return false; }
    void SetTotalProgress(std::int32_t percent) override {
        LogRouteCall("total " + std::to_string(percent));
    }
    void SetPartProgress(std::int32_t percent) override {
        LogRouteCall("part " + std::to_string(percent));
    }
    void SetTexts(const wchar_t* from, const wchar_t*) override {
        LogRouteCall("texts " + platform::WideToUtf8(from != nullptr ? from : L""));
    }
    // The dialog is its own callback, so this pointer is valid only while the caller keeps the
    // object that ShowProgress returned.
    IProgressCallback* Callback() override { return this; }
    // The log entry comes from Close itself; destroying the dialog without it writes nothing.
    void Close() override { LogRouteCall("progress closed"); }
};

// Hands out the fakes of the RouteFakes alive.
class RouteCore : public RecordingNavLibCore {
public:
    // With no RouteFakes alive the handle comes back empty instead of failing; the GPS, map and
    // search getters do the same.
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool) override {
        out = current != nullptr ? vexo::IntfPtr<RoutingImpl>(current->routing)
                                 : vexo::IntfPtr<RoutingImpl>();
        return out;
    }
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool) override {
        out = current != nullptr && !current->noGps ? vexo::IntfPtr<GPSManagerImpl>(current->gps)
                                                    : vexo::IntfPtr<GPSManagerImpl>();
        return out;
    }
    vexo::IntfPtr<MapControlImpl>& getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                 bool) override {
        out = current != nullptr ? vexo::IntfPtr<MapControlImpl>(current->map)
                                 : vexo::IntfPtr<MapControlImpl>();
        return out;
    }
    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool) override {
        out = current != nullptr ? current->search : vexo::IntfPtr<AdressSearchImpl>();
        return out;
    }
    vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) override {
        // Made new on each call and independent of current, so the target counts in the log come
        // from real managers.
        out = vexo::IntfPtr<RouteManagerImpl>(
            vexo::RefCntPtr<RouteManagerImpl, vexo::MTModel>(new RouteManagerImpl(nullptr)));
        return out;
    }
    vexo::IntfPtr<TargetImpl>& TargetFactory(vexo::IntfPtr<TargetImpl>& out) override {
        LogRouteCall("TargetFactory");
        // noTargets wins over makeTarget. With neither set, or with no RouteFakes alive, the
        // target has an empty address.
        if (current != nullptr && current->noTargets)
            out.reset();
        else if (current != nullptr && current->makeTarget)
            out = current->makeTarget();
        else
            out = TargetHandle(TargetPtr(new AddressTarget(L"")));
        return out;
    }
    bool hasStreetIndexFlag() override { return current != nullptr && current->streetIndex; }
    void setAdviceMode(std::int32_t mode) override {
        LogRouteCall("setAdviceMode(" + std::to_string(mode) + ")");
    }
};

} // namespace

// Returns a copy made under the lock, so a test can walk through it while another thread is still
// logging.
std::vector<std::string> RouteLog() {
    std::lock_guard<std::mutex> guard(logLock);
    return routeLog;
}

void ClearRouteLog() {
    std::lock_guard<std::mutex> guard(logLock);
    routeLog.clear();
}

void LogRouteCall(const std::string& call) {
    std::lock_guard<std::mutex> guard(logLock);
    routeLog.push_back(call);
}

// Logged before the base runs, so entries written during the base call follow this one. The other
// forwarding overrides keep that order.
void RecordingRouting::setRoutingMode(std::int32_t mode) {
    LogRouteCall("setRoutingMode(" + std::to_string(mode) + ")");
    RoutingImpl::setRoutingMode(mode);
}

void RecordingRouting::setRoutingOptions(const RoutingOptions& options) {
    LogRouteCall("setRoutingOptions(" + platform::WideToUtf8(options.toText()) + ")");
    RoutingImpl::setRoutingOptions(options);
}

void RecordingRouting::setRoutingParameters(const RoutingFactors& factors) {
    LogRouteCall("setRoutingParameters");
    RoutingImpl::setRoutingParameters(factors);
}

void RecordingRouting::setRoutingParameter(std::int32_t index, float value) {
    LogRouteCall("setRoutingParameter(" + std::to_string(index) + ", " + Number(value) + ")");
    RoutingImpl::setRoutingParameter(index, value);
}

// Only an answer of 8, the default of result, switches navigating on. With another answer the flag
// keeps its value, so a navigation already running stays on.
std::int32_t RecordingRouting::startNavigation(const RouteManagerPtr& routeManager,
                                               IRouteTarget*& failedTarget,
                                               IProgressCallback* progress, std::uint8_t) {
    const std::int32_t answer = Answer("startNavigation", routeManager, failedTarget, progress);
    if (answer == 8)
        navigating = true;
    return answer;
}

std::int32_t RecordingRouting::calculateRoute(const RouteManagerPtr& routeManager,
                                              IRouteTarget*& failedTarget,
                                              IProgressCallback* progress) {
    return Answer("calculateRoute", routeManager, failedTarget, progress);
}

// The shared body of both requests. With two targets and a callback it logs "startNavigation(2
// targets, progress)"; an empty route manager counts as 0 targets.
std::int32_t RecordingRouting::Answer(const char* name, const RouteManagerPtr& routeManager,
                                      IRouteTarget*& failedTarget, IProgressCallback* progress) {
    const std::size_t count = routeManager ? routeManager->getTargetCount() : 0;
    LogRouteCall(std::string(name) + "(" + std::to_string(count) + " targets" +
                 (progress != nullptr ? ", progress" : "") + ")");
    if (progress != nullptr) {
        // One part, numbered 1, is announced before the percents. The text is the last target's
        // address, or empty for a route without targets, and reports supplies the percents (50 and
        // 100 by default).
        progress->SetCount(1);
        progress->SetIndex(1);
        IRouteTarget* last = count > 0 ? routeManager->getTarget(count - 1) : nullptr;
        const std::wstring text = last != nullptr ? last->getAddressText() : L"";
        progress->SetTexts(text.c_str(), nullptr);
        for (int percent : reports)
            progress->SetProgress(percent);
    }
    // The index counts from 0. With two targets, 1 reports the second, while -1 or 2 leaves the
    // caller's pointer untouched. This does not depend on result, so a test sets both to describe
    // a failure.
    if (failingTarget >= 0 && static_cast<std::size_t>(failingTarget) < count)
        failedTarget = routeManager->getTarget(static_cast<std::size_t>(failingTarget));
    return result;
}

// Works on the flag alone, like isNavigating, and does not call the base.
void RecordingRouting::stopNavigation() {
    LogRouteCall("stopNavigation");
    navigating = false;
}

void RecordingMapControl::setRoute(const RouteManagerPtr& routeManager) {
    LogRouteCall("setRoute(" + std::to_string(routeManager ? routeManager->getTargetCount() : 0) +
                 " targets)");
    MapControlImpl::setRoute(routeManager);
}

void RecordingMapControl::suppressMarker() {
    LogRouteCall("suppressMarker");
    MapControlImpl::suppressMarker();
}

void RecordingMapControl::releaseMarker() {
    LogRouteCall("releaseMarker");
    MapControlImpl::releaseMarker();
}

void RecordingMapControl::resetRouteDisplay() {
    LogRouteCall("resetRouteDisplay");
    MapControlImpl::resetRouteDisplay();
}

// Takes two registrations, and the destructor clears both to null, not to an earlier object.
// RecordingMenuDialogs registers for IShellDialogs too, so the two should not be alive together.
RecordingRouteDialogs::RecordingRouteDialogs() {
    IRouteCalculationDialogs::Set(this);
    IShellDialogs::Set(this);
}

RecordingRouteDialogs::~RecordingRouteDialogs() {
    IRouteCalculationDialogs::Set(nullptr);
    IShellDialogs::Set(nullptr);
}

INT_PTR RecordingRouteDialogs::WaitForGps(CWnd*, UINT textId, GPSManagerImpl&) {
    LogRouteCall("WaitForGps(" + std::to_string(textId) + ")");
    return waitAnswer;
}

std::unique_ptr<IViewProgressDialog> RecordingRouteDialogs::ShowProgress(CWnd*, UINT templateId,
                                                                         bool multiPart) {
    LogRouteCall("ShowProgress(" + std::to_string(templateId) + (multiPart ? ", multi" : "") + ")");
    return std::make_unique<RecordingProgress>();
}

// The log gets only the type; the text goes to messages, which has no lock. The answer is always
// IDOK, unlike MessageBox, which returns messageAnswer.
INT_PTR RecordingRouteDialogs::MessageBoxText(CWnd*, const std::wstring& text, const std::wstring&,
                                              UINT type) {
    LogRouteCall("MessageBoxText(type " + std::to_string(type) + ")");
    messages.push_back(text);
    return IDOK;
}

INT_PTR RecordingRouteDialogs::MessageBox(CWnd*, UINT textId, UINT type) {
    LogRouteCall("MessageBox(" + std::to_string(textId) + ", type " + std::to_string(type) + ")");
    return messageAnswer;
}

// The log is emptied here and not in the destructor, so entries logged earlier are lost, while
// those of a finished run can still be read afterwards.
RouteFakes::RouteFakes()
    : routing(new RecordingRouting), gps(new RecordingGps), map(new RecordingMapControl) {
    current = this;
    ClearRouteLog();
}

RouteFakes::~RouteFakes() {
    current = nullptr;
}

// Has the shape of CStrVanDoc's factory, so it can be given to ProgramBed; the budget is ignored.
// The facades hold no state of their own, and all serve the same fakes.
void RouteFakes::Make(NavLibCorePtr& out, const std::uint32_t*) {
    out = NavLibCorePtr(new RouteCore);
}

} // namespace test_support
