#pragma once
// What the map view's tests run the view against: a facade (RecordingNavLibCore) that hands
// out a recording map control with a plain child window for its map, a routing manager, a
// GPS manager and a schematic drawer whose answers the test sets. Their events are the real
// managers' events, so a test fires them on any thread.

#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/SchematicViewDrawerImpl.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "ui/shell/CStrVanDoc.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

// Calls recorded by name with their arguments, from any thread.
class CallLog {
public:
    void Add(const std::string& call);
    std::vector<std::string> Take();
    bool Contains(const std::string& call) const;
    int Count(const std::string& call) const;

private:
    mutable std::mutex lock_;
    std::vector<std::string> calls_;
};

class FakeMapControl : public MapControlImpl {
public:
    CallLog log;
    std::atomic<bool> centered{false};
    std::atomic<bool> northUp{false};
    std::atomic<bool> following{true};
    std::atomic<bool> threeD{false};
    std::atomic<double> scale{-1.0};
    HWND window = nullptr;

    ~FakeMapControl() override;
    bool createMapWindow(HWND parent, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) override;
    bool destroyMapWindow() override;
    HWND getWindowHandle() override { return window; }
    void setCentered(bool on) override;
    bool isCentered() override { return centered; }
    bool isNorthUp() override { return northUp; }
    void setFollowPosition(bool on) override;
    bool getFollowPosition() override { return following; }
    bool is3DActive() override { return threeD; }
    double getScale() override { return scale; }
    void setInterpolation(bool on) override;
    void setNorthUpNavigating(bool on) override;
    void setAutoZoom(bool in2D, bool in3D) override;
    void setZoomTables(const std::wstring& speedTable, const std::wstring& table3D) override;
    void setShowStreetNames(bool on) override;
    void setShowPOIs(bool on) override;
    void setNightMode(bool on) override;
    bool setViewStateText(const std::wstring& text) override;
    std::wstring getViewStateText() override { return L"1|2|3|4|"; }
    void setRoute(const RouteManagerPtr& routeManager) override;
    void zoomToRoute() override;
    void resetRouteDisplay() override;
    void setScaleLimits(double minimum, double maximum) override;
    void setDrawRequestFlag(bool on) override;
    void setMarkerStyleA(std::int32_t width, COLORREF colour) override;
    void setMarkerStyleB(std::int32_t width, COLORREF colour) override;
    void suppressMarker() override;
    void releaseMarker() override;
    void invalidate() override {}
};

class FakeRouting : public RoutingImpl {
public:
    FakeRouting() : RoutingImpl(L"\\") {}
    CallLog log;
    std::atomic<bool> navigating{false};
    bool isNavigating() override { return navigating; }
    void stopNavigation() override;
    void stopSpeaker() override;
    void RequestAdvices() override;
    void clearAdviceList() override;
};

class FakeGpsManager : public GPSManagerImpl {
public:
    FakeGpsManager() : GPSManagerImpl(L"\\none.ini") {}
    std::atomic<bool> validFix{false};
    bool hasValidFix() override { return validFix; }
};

class FakeDrawer : public SchematicViewDrawerImpl {
public:
    FakeDrawer() : SchematicViewDrawerImpl(L"\\none.ini") {}
    std::atomic<bool> main{false};
    std::atomic<bool> second{false};
    bool hasMain() override { return main; }
    bool hasSecond() override { return second; }
};

// The facade: every getter hands out the same manager; isMapOpen answers mapOpen.
class ManagersCore : public RecordingNavLibCore {
public:
    ManagersCore();
    std::atomic<bool> mapOpen{true};
    vexo::RefCntPtr<FakeMapControl, vexo::MTModel> map;
    vexo::RefCntPtr<FakeRouting, vexo::MTModel> routing;
    vexo::RefCntPtr<FakeGpsManager, vexo::MTModel> gps;
    vexo::RefCntPtr<FakeDrawer, vexo::MTModel> drawer;

    vexo::IntfPtr<MapControlImpl>& getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool create) override;
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<SchematicViewDrawerImpl>&
    getSchematicViewDrawer(vexo::IntfPtr<SchematicViewDrawerImpl>& out, bool create) override;
    bool isMapOpen() override { return mapOpen; }

    // The factory for ProgramBed: the facade it made last is Made().
    static CStrVanDoc::NavLibFactory Factory();
    static ManagersCore* Made();
};

} // namespace test_support
