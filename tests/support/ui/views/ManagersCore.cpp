/*
 * Stands in for the managers behind the map view: the map control and the routing manager each
 * write their calls as text into a CallLog and answer queries from atomic fields. Factory makes a
 * ManagersCore and remembers it, the view obtains the managers through its getters, and the test
 * reaches the same objects through Made. Because the log is locked and the flags are atomic, calls
 * and checks may come from different threads.
 */
#include "tests/support/ui/views/ManagersCore.h"

#include "platform/crt/Utf8.h"
#include "platform/mfc/CWnd.h"

#include <algorithm>

namespace test_support {

namespace {
// The newest core, not owned: the NavLibCorePtr filled by the factory keeps it alive, so use it
// only while that pointer is held.
std::atomic<ManagersCore*> made{nullptr};
std::string Flag(bool on) {
    return on ? "true" : "false";
}
} // namespace

void CallLog::Add(const std::string& call) {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.push_back(call);
}

std::vector<std::string> CallLog::Take() {
    std::lock_guard<std::mutex> guard(lock_);
    // The log is left empty, so the next Take returns only calls made since.
    return std::exchange(calls_, {});
}

bool CallLog::Contains(const std::string& call) const {
    // Count takes the lock; locking here as well would deadlock, as std::mutex is not recursive.
    return Count(call) > 0;
}

int CallLog::Count(const std::string& call) const {
    std::lock_guard<std::mutex> guard(lock_);
    // The whole text must match, arguments included: asking for "setCentered(true)" does not count
    // "setCentered(false)".
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

FakeMapControl::~FakeMapControl() {
    FakeMapControl::destroyMapWindow();
}

bool FakeMapControl::createMapWindow(HWND parent, std::int32_t left, std::int32_t top,
                                     std::int32_t right, std::int32_t bottom) {
    log.Add("createMapWindow(" + std::to_string(left) + "," + std::to_string(top) + "," +
            std::to_string(right) + "," + std::to_string(bottom) + ")");
    // The log has the edges as passed, but CreateWindowExW wants a size: edges 10,20,110,220 give
    // a window of 100 by 200.
    window = CreateWindowExW(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, left, top,
                             right - left, bottom - top, parent, nullptr, nullptr, nullptr);
    return window != nullptr;
}

bool FakeMapControl::destroyMapWindow() {
    if (window == nullptr)
        return false;
    // Windows destroys child windows with their parent, so the handle may already be dead here;
    // clearing it afterwards makes a second call return false.
    if (IsWindow(window))
        DestroyWindow(window);
    window = nullptr;
    return true;
}

void FakeMapControl::setCentered(bool on) {
    log.Add("setCentered(" + Flag(on) + ")");
    // Kept as well as logged, since isCentered answers from it.
    centered = on;
}
void FakeMapControl::setFollowPosition(bool on) {
    log.Add("setFollowPosition(" + Flag(on) + ")");
    following = on;
}
void FakeMapControl::setInterpolation(bool on) {
    log.Add("setInterpolation(" + Flag(on) + ")");
}
void FakeMapControl::setNorthUpNavigating(bool on) {
    log.Add("setNorthUpNavigating(" + Flag(on) + ")");
}
void FakeMapControl::setAutoZoom(bool in2D, bool in3D) {
    log.Add("setAutoZoom(" + Flag(in2D) + "," + Flag(in3D) + ")");
}
void FakeMapControl::setZoomTables(const std::wstring& speedTable, const std::wstring& table3D) {
    log.Add("setZoomTables(" + platform::WideToUtf8(speedTable) + "," +
            platform::WideToUtf8(table3D) + ")");
}
void FakeMapControl::setShowStreetNames(bool on) {
    log.Add("setShowStreetNames(" + Flag(on) + ")");
}
void FakeMapControl::setShowPOIs(bool on) {
    log.Add("setShowPOIs(" + Flag(on) + ")");
}
void FakeMapControl::setNightMode(bool on) {
    log.Add("setNightMode(" + Flag(on) + ")");
}
bool FakeMapControl::setViewStateText(const std::wstring& text) {
    log.Add("setViewStateText(" + platform::WideToUtf8(text) + ")");
    return true;
}
void FakeMapControl::setRoute(const RouteManagerPtr& routeManager) {
    log.Add(std::string("setRoute(") + (routeManager ? "route" : "none") + ")");
}
void FakeMapControl::zoomToRoute() {
    log.Add("zoomToRoute");
}
void FakeMapControl::resetRouteDisplay() {
    log.Add("resetRouteDisplay");
}
void FakeMapControl::setScaleLimits(double minimum, double maximum) {
    // std::to_string writes six decimals, so limits 1 and 2.5 are logged as
    // "setScaleLimits(1.000000,2.500000)".
    log.Add("setScaleLimits(" + std::to_string(minimum) + "," + std::to_string(maximum) + ")");
}
void FakeMapControl::setDrawRequestFlag(bool on) {
    log.Add("setDrawRequestFlag(" + Flag(on) + ")");
}
void FakeMapControl::setMarkerStyleA(std::int32_t width, COLORREF colour) {
    // A COLORREF is logged as a decimal number with red in the low byte: RGB(0,1,0) reads 256.
    log.Add("setMarkerStyleA(" + std::to_string(width) + "," + std::to_string(colour) + ")");
}
void FakeMapControl::setMarkerStyleB(std::int32_t width, COLORREF colour) {
    log.Add("setMarkerStyleB(" + std::to_string(width) + "," + std::to_string(colour) + ")");
}
void FakeMapControl::suppressMarker() {
    log.Add("suppressMarker");
}
void FakeMapControl::releaseMarker() {
    log.Add("releaseMarker");
}

void FakeRouting::stopNavigation() {
    log.Add("stopNavigation");
    navigating = false;
}
void FakeRouting::stopSpeaker() {
    log.Add("stopSpeaker");
}
void FakeRouting::RequestAdvices() {
    log.Add("RequestAdvices");
}
void FakeRouting::clearAdviceList() {
    log.Add("clearAdviceList");
}

ManagersCore::ManagersCore()
    : map(new FakeMapControl), routing(new FakeRouting), gps(new FakeGpsManager),
      drawer(new FakeDrawer) {}

vexo::IntfPtr<MapControlImpl>& ManagersCore::getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                           bool) {
    // The managers are made once in the constructor, so a test's settings hold for every later
    // request; the create flag is ignored.
    out = vexo::IntfPtr<MapControlImpl>(map);
    return out;
}

vexo::IntfPtr<RoutingImpl>& ManagersCore::getRouting(vexo::IntfPtr<RoutingImpl>& out, bool) {
    out = vexo::IntfPtr<RoutingImpl>(routing);
    return out;
}

vexo::IntfPtr<GPSManagerImpl>& ManagersCore::getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                           bool) {
    out = vexo::IntfPtr<GPSManagerImpl>(gps);
    return out;
}

vexo::IntfPtr<SchematicViewDrawerImpl>&
ManagersCore::getSchematicViewDrawer(vexo::IntfPtr<SchematicViewDrawerImpl>& out, bool) {
    out = vexo::IntfPtr<SchematicViewDrawerImpl>(drawer);
    return out;
}

CStrVanDoc::NavLibFactory ManagersCore::Factory() {
    return [](NavLibCorePtr& out, const std::uint32_t*) {
        auto* core = new ManagersCore;
        // Set before the core is handed over, so Made already finds it when the caller goes on.
        made = core;
        out = NavLibCorePtr(core);
    };
}

ManagersCore* ManagersCore::Made() {
    return made.load();
}

} // namespace test_support
