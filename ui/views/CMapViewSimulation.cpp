// The map view's simulated drive along the calculated route, which the route view asks for.

#include "ui/views/CMapView.h"

#include "navlib/RouteManagerImpl.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LanguageFormat.h"
#include "ui/views/IRouteCalculationDialogs.h"

#include <memory>
#include <string>

namespace {

// The longest route simulated: 100 km, or 60 miles in imperial units.
constexpr std::int32_t kMetricLimit = 100000;
// In metres like the metric limit: 60 * 1609.344 = 96560.64, cut to whole metres.
constexpr std::int32_t kImperialLimit = 96560;
constexpr UINT kTooLongText = 291;    // "%s" the limit
constexpr UINT kNotStartedText = 106; // the simulation could not be started
constexpr UINT kProgressTemplate = 148;

} // namespace

// Disables the view, checks the route's length, starts the simulation under a progress dialog and
// then restores everything. From the disabling on there is no early return, so that the windows
// are enabled again and the marker is released on each path; a return added in between would leave
// the view dead to input.
void CMapView::SimulateRoute() {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    document->routePlanning = 0;
    vexo::IntfPtr<MapControlImpl> map = Map();
    vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager();
    HWND mapWindow = nullptr;
    if (!map.IsEmpty()) {
        map->resetRouteDisplay();
        // Paired with releaseMarker near the end.
        map->suppressMarker();
        mapWindow = map->getWindowHandle();
    }
    EnableWindow(false);
    // The handle is kept in a local variable, so the same window is enabled again afterwards.
    if (mapWindow != nullptr)
        ::EnableWindow(mapWindow, FALSE);
    const bool imperial = CUnitFormatter::ImperialUnits();
    const std::int32_t limit = imperial ? kImperialLimit : kMetricLimit;
    IRouteCalculationDialogs* dialogs = IRouteCalculationDialogs::Get();
    // A route of exactly the limit is still simulated. An empty route passes to the other branch,
    // where it ends in the message that the simulation could not be started.
    if (!route.IsEmpty() && route->getTotalLength() > limit) {
        wchar_t format[256] = {};
        IShellServices* shell = IShellServices::Get();
        // The buffer starts out zeroed, so a text that cannot be loaded gives an empty format.
        LoadStringW(shell != nullptr ? shell->GetLanguageModule() : nullptr, kTooLongText, format,
                    256);
        // A language text: formatted by the checked formatter only.
        std::wstring text;
        LanguageFormat::Format(
            format, {CUnitFormatter::FormatDistance(limit, imperial, CUnitFormatter::SecondUnit())},
            text);
        if (dialogs != nullptr)
            dialogs->MessageBoxText(this, text, L"", 0);
    } else {
        std::unique_ptr<IViewProgressDialog> progress =
            dialogs != nullptr ? dialogs->ShowProgress(this, kProgressTemplate, false) : nullptr;
        vexo::IntfPtr<RoutingImpl> routing = Routing(true);
        const bool started =
            !routing.IsEmpty() && !route.IsEmpty() &&
            routing->startSimulation(RouteManagerImpl::Share(route), limit,
                                     progress != nullptr ? progress->Callback() : nullptr, true);
        if (started) {
            if (!map.IsEmpty()) {
                map->setFollowPosition(true);
                map->set3DView(document->automode.mode == 1);
                map->setRoute(RouteManagerImpl::Share(route));
            }
            document->mapDisplayRequest = 0;
        } else if (IShellDialogs* boxes = IShellDialogs::Get()) {
            boxes->MessageBox(this, kNotStartedText, 0);
        }
        // The dialog may be missing; the simulation then runs without a progress callback and
        // there is nothing to close.
        if (progress != nullptr)
            progress->Close();
        Invalidate(true);
    }
    EnableWindow(true);
    if (mapWindow != nullptr)
        ::EnableWindow(mapWindow, TRUE);
    if (!map.IsEmpty())
        map->releaseMarker();
    // Runs after a refusal or failure too, so the map follows the vehicle again in any case.
    SetScrollMode(0);
    Invalidate(true);
    Refresh();
}
