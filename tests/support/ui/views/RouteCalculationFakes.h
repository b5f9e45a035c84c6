#pragma once
// What the route calculation of a view runs on in the tests: one ordered log of the calls
// the routing manager, GPS manager, map control, facade and dialogs receive; a routing
// manager answering a set result code (and failing target) after reporting its progress; a
// GPS manager with or without a fix; and dialogs answering as set. RouteFakes makes them and
// a facade (Make) that hands them out, with a real route manager and plain targets.

#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/TargetImpl.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "ui/shell/ShellViewClasses.h"
#include "ui/views/IRouteCalculationDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The calls so far, in order (any thread).
std::vector<std::string> RouteLog();
void ClearRouteLog();
void LogRouteCall(const std::string& call);

// A target without a map whose address text is given; its clones are such targets too.
class AddressTarget : public TargetImpl {
public:
    explicit AddressTarget(std::wstring address) : TargetImpl(nullptr), address_(address) {}
    std::wstring getAddressText(bool) override { return address_; }
    TargetHandle clone() override { return TargetHandle(TargetPtr(new AddressTarget(address_))); }

private:
    std::wstring address_;
};

class RecordingRouting : public RoutingImpl {
public:
    RecordingRouting() : RoutingImpl(L"") {}
    void setRoutingMode(std::int32_t mode) override;
    void setRoutingOptions(const RoutingOptions& options) override;
    void setRoutingParameters(const RoutingFactors& factors) override;
    void setRoutingParameter(std::int32_t index, float value) override;
    std::int32_t startNavigation(const RouteManagerPtr& routeManager, IRouteTarget*& failedTarget,
                                 IProgressCallback* progress, std::uint8_t flag) override;
    std::int32_t calculateRoute(const RouteManagerPtr& routeManager, IRouteTarget*& failedTarget,
                                IProgressCallback* progress) override;
    bool isNavigating() override { return navigating; }
    void stopNavigation() override;

    // What the requests answer, and the index of the target they report failing (-1 none).
    std::int32_t result = 8;
    int failingTarget = -1;
    bool navigating = false;
    // The percents reported per request.
    std::vector<int> reports{50, 100};

private:
    std::int32_t Answer(const char* name, const RouteManagerPtr& routeManager,
                        IRouteTarget*& failedTarget, IProgressCallback* progress);
};

class RecordingGps : public GPSManagerImpl {
public:
    RecordingGps() : GPSManagerImpl(L"") {}
    bool hasValidFix() override { return validFix; }
    bool validFix = true;
};

class RecordingMapControl : public MapControlImpl {
public:
    void setRoute(const RouteManagerPtr& routeManager) override;
    void suppressMarker() override;
    void releaseMarker() override;
    void resetRouteDisplay() override;
};

// The dialogs of the calculation and the message box by text id.
class RecordingRouteDialogs : public IRouteCalculationDialogs, public IShellDialogs {
public:
    RecordingRouteDialogs();
    ~RecordingRouteDialogs() override;

    INT_PTR WaitForGps(CWnd* parent, UINT textId, GPSManagerImpl& gps) override;
    std::unique_ptr<IViewProgressDialog> ShowProgress(CWnd* parent, UINT templateId,
                                                      bool multiPart) override;
    INT_PTR MessageBoxText(CWnd* parent, const std::wstring& text, const std::wstring& caption,
                           UINT type) override;
    void CancelAllDialogs() override {}
    INT_PTR MessageBox(CWnd* parent, UINT textId, UINT type) override;

    INT_PTR waitAnswer = IDOK;
    INT_PTR messageAnswer = IDOK;
    // The texts of the composed message boxes.
    std::vector<std::wstring> messages;
};

class RouteFakes {
public:
    RouteFakes();
    ~RouteFakes();
    RouteFakes(const RouteFakes&) = delete;
    RouteFakes& operator=(const RouteFakes&) = delete;

    // The facade factory of the document: hands out the fakes of the RouteFakes alive.
    static void Make(NavLibCorePtr& out, const std::uint32_t* budgetKB);

    vexo::RefCntPtr<RecordingRouting, vexo::MTModel> routing;
    vexo::RefCntPtr<RecordingGps, vexo::MTModel> gps;
    vexo::RefCntPtr<RecordingMapControl, vexo::MTModel> map;
    // When set, the facade hands out this manager (a test's fake search or the town's).
    vexo::IntfPtr<AdressSearchImpl> search;
    // When set, TargetFactory's targets come from it (else AddressTarget("")).
    std::function<TargetHandle()> makeTarget;
    // What hasStreetIndexFlag answers.
    bool streetIndex = false;
    // Set: the facade's getGPSManager gives none.
    bool noGps = false;
    // Set: the facade's TargetFactory gives none.
    bool noTargets = false;
};

} // namespace test_support
