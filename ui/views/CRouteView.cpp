/*
 * Carries out the route menu's commands on the navigation core and then usually brings up the map.
 * Activate decides from the guidance state and the route which buttons can be pressed. The
 * handlers fetch the core objects afresh and skip the steps whose object is missing. The block
 * state lives in this view, while the options command passes its state to the next screen through
 * the document.
 */
#include "ui/views/CRouteView.h"

#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/CMapView.h"
#include "ui/views/IRouteViewDialogs.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CRouteView, CBaseView)

namespace {

// A text of the language library, at most 255 characters.
std::wstring Text(HINSTANCE module, UINT id) {
    wchar_t text[256] = {};
    LoadStringW(module, id, text, 256);
    return text;
}

} // namespace

CRouteView::CRouteView() {
    layoutFile_ = kLayout;
    pending_ = {&showRoute_, &block_, &sim_, &nextTarget_, &routeOptions_};
}

void CRouteView::OnInitialUpdate() {
    // A placeholder shared by all five buttons, which overlap until they are placed.
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    showRoute_.Create(L"", style, provisional, this, kShowRouteId);
    // Checked while the block is in force.
    block_.Create(L"", style | BS_CHECKBOX, provisional, this, kBlockId);
    sim_.Create(L"", style, provisional, this, kSimId);
    nextTarget_.Create(L"", style, provisional, this, kNextTargetId);
    routeOptions_.Create(L"", style, provisional, this, kRouteOptionsId);
    CBaseView::OnInitialUpdate();
    // Focus can be given only now that the button has a window.
    showRoute_.SetFocus();
}

void CRouteView::OnLanguageChanged(HINSTANCE module) {
    const std::pair<CLinkedButton*, UINT> captions[] = {{&showRoute_, 764},
                                                        {&block_, 165},
                                                        {&sim_, 178},
                                                        {&nextTarget_, 173},
                                                        {&routeOptions_, 175}};
    for (const auto& [button, id] : captions)
        button->SetWindowText(Text(module, id).c_str());
    title_.SetText(Text(module, kTitleText));
}

void CRouteView::Activate(bool active) {
    CBaseView::Activate(active);
    if (!active)
        return;
    vexo::IntfPtr<RoutingImpl> routing;
    if (const NavLibCorePtr& core = GetNavLibCore())
        core->getRouting(routing, true);
    // Without a routing object this counts as not navigating, so blocking and options are
    // disabled.
    const bool navigating = !routing.IsEmpty() && routing->isNavigating();
    vexo::IntfPtr<RouteManagerImpl> route;
    if (CStrVanDoc* document = GetDocument())
        route = document->GetRouteManager();
    const bool hasRoute = !route.IsEmpty();
    block_.EnableWindow(navigating);
    routeOptions_.EnableWindow(navigating);
    // During guidance there must be a stop after the current one; otherwise a next stop is enough,
    // with -1 meaning none.
    if (navigating)
        nextTarget_.EnableWindow(hasRoute && route->countFollowingTargets() > 0);
    else
        nextTarget_.EnableWindow(hasRoute && route->getNextTargetIndex() != -1);
    showRoute_.EnableWindow(hasRoute && route->getCount() >= 1);
    // A simulated drive needs a route of length 1 or more and no running guidance; a length of 0
    // or below disables it.
    sim_.EnableWindow(!navigating && hasRoute && route->getTotalLength() >= 1);
}

void CRouteView::OnShowRoute() {
    CMainFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    // The cast gives null for a missing view or one of another type, and then only the scroll mode
    // is skipped.
    if (auto* map = dynamic_cast<CMapView*>(frame->GetMapView()))
        map->SetScrollMode(1);
    vexo::IntfPtr<MapControlImpl> control;
    if (const NavLibCorePtr& core = GetNavLibCore())
        core->getMapControl(control, true);
    if (!control.IsEmpty())
        control->zoomToRoute();
    frame->ShowMapView(false, false);
}

void CRouteView::OnSim() {
    CMainFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    auto* map = dynamic_cast<CMapView*>(frame->GetMapView());
    if (map != nullptr)
        map->SetScrollMode(0);
    frame->ShowMapView(true, true);
    // Starts only after the map view has been shown and its scroll mode set to 0.
    if (map != nullptr)
        map->SimulateRoute();
}

void CRouteView::OnNextTarget() {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    vexo::IntfPtr<RoutingImpl> routing;
    vexo::IntfPtr<MapControlImpl> control;
    if (const NavLibCorePtr& core = GetNavLibCore()) {
        core->getRouting(routing, true);
        core->getMapControl(control, true);
    }
    vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager();
    // Marks the stop before the calculation below, which then works with the updated route.
    // Without guidance nothing is marked.
    if (!routing.IsEmpty() && routing->isNavigating() && !route.IsEmpty())
        route->markNextTargetReached();
    if (!control.IsEmpty())
        control->resetRouteDisplay();
    // Set before calculating, and it stays at 1 afterwards.
    document->routePlanning = 1;
    CalculateRoute(true);
    // The calculation has already run here; a missing frame only prevents the switch to the map.
    CMainFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    if (auto* map = dynamic_cast<CMapView*>(frame->GetMapView()))
        map->SetScrollMode(0);
    frame->ShowMapView(false, false);
}

void CRouteView::OnRouteOptions() {
    if (CStrVanDoc* document = GetDocument()) {
        // Saved before being overwritten; CRouteOptionsView puts it back on start or on leaving.
        document->savedRoutePlanning = document->routePlanning;
        document->routePlanning = 2;
    }
    if (CMainFrame* frame = GetFrame())
        frame->ShowRouteOptionsView(false);
}

void CRouteView::OnBlock() {
    // Stays 0 when the block is lifted, so the shared call further down then runs with distance 0
    // and false.
    std::int32_t distance = 0;
    if (roadBlocked_ != 0) {
        roadBlocked_ = 0;
    } else {
        IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
        std::int32_t chosen = 0;
        if (dialogs == nullptr || dialogs->ChooseBlockDistance(this, chosen) != IDOK) {
            // After a cancelled choice, or without dialogs, no block is in force, so the check
            // mark is taken off and roadBlocked_ stays 0.
            block_.SetCheck(false, true);
            return;
        }
        distance = chosen;
        roadBlocked_ = 1;
    }
    block_.SetCheck(roadBlocked_ != 0, true);
    vexo::IntfPtr<RoutingImpl> routing;
    vexo::IntfPtr<MapControlImpl> control;
    if (const NavLibCorePtr& core = GetNavLibCore()) {
        core->getRouting(routing, true);
        core->getMapControl(control, true);
    }
    // The view takes no input while the roads are worked out. Disabling it and suppressing the
    // marker are both undone below, so no return may be added in between.
    EnableWindow(false);
    if (!control.IsEmpty())
        control->suppressMarker();
    // Stays empty when lifting a block or without dialogs; the routing object then receives a null
    // callback.
    std::unique_ptr<IProgressCallback> progress;
    if (roadBlocked_ != 0) {
        if (IRouteViewDialogs* dialogs = IRouteViewDialogs::Get())
            progress = dialogs->ShowSimpleProgress(this, kBlockProgressText);
        // Lifts whatever block exists before the new one is set, with the same arguments as the
        // lifting path.
        if (!routing.IsEmpty())
            routing->blockRoadAhead(0, progress.get(), false);
    }
    std::vector<BlockedRoad> roads;
    if (!routing.IsEmpty())
        roads = routing->blockRoadAhead(distance, progress.get(), roadBlocked_ != 0);
    // Without a routing object the list is empty, and the map is still given it.
    if (!control.IsEmpty())
        control->setBlockedRoads(roads);
    // The progress display goes before the marker is released and the view accepts input again.
    progress.reset();
    if (!control.IsEmpty())
        control->releaseMarker();
    EnableWindow(true);
    CMainFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    if (auto* map = dynamic_cast<CMapView*>(frame->GetMapView()))
        map->SetScrollMode(0);
    frame->ShowMapView(true, true);
}

bool CRouteView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The handlers are virtual, so a derived view can change an action without touching this
    // dispatch.
    switch (LOWORD(wParam)) {
    case kShowRouteId:
        OnShowRoute();
        return true;
    case kBlockId:
        OnBlock();
        return true;
    case kSimId:
        OnSim();
        return true;
    case kNextTargetId:
        OnNextTarget();
        return true;
    case kRouteOptionsId:
        OnRouteOptions();
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
