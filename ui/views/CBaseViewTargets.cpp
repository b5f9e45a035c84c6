// The steps of a chosen destination that the address view, the points-of-interest views and
// the destination menu share: starting by the destination-entry purpose and showing it on
// the map.

#include "ui/views/CBaseView.h"

#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/TargetImpl.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/CMapView.h"

#include <algorithm>

// Cases 1 and 3 hand out clones, so the route, the recent list and the caller each keep an object
// of their own. The purpose is read here and not cleared; CHomePanel::Reload still needs to find
// the 2 when the preferences come up again.
void CBaseView::StartTargetByPurpose(const vexo::IntfPtr<TargetImpl>& target) {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || !target)
        return;
    CMainFrame* frame = GetFrame();
    switch (document->destinationPurpose) {
    case 0:
        document->routePlanning = 0;
        if (frame != nullptr)
            frame->ShowRouteOptionsView(true);
        break;
    case 1: {
        if (vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager())
            route->addTarget(target->clone());
        TargetHandle recent = target->clone();
        document->AddRecentTarget(recent);
        if (frame != nullptr)
            frame->ShowRouteManagerView(true);
        break;
    }
    case 2:
        // The target is not passed on: the home panel reads the document's selected target, so the
        // choice has to be there already.
        if (frame != nullptr)
            frame->ShowPreferencesView(true);
        break;
    case 3: {
        TargetHandle recent = target->clone();
        document->AddRecentTarget(recent);
        vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager();
        if (!route)
            break;
        // Clamped before the cast, as -1 turned into size_t would be a huge index. An index of -1
        // gives 0 and puts the stop at the front; 2 stays 2.
        const std::int32_t next = std::max(route->getNextTargetIndex(), 0);
        route->insertTarget(target->clone(), static_cast<std::size_t>(next));
        route->setReachedBefore(static_cast<std::size_t>(next));
        document->routePlanning = 1;
        // Through every stop first, then the guidance along it.
        if (CalculateRoute(false) != kRouteCalculated || CalculateRoute(true) != kRouteCalculated) {
            // Reached when either result is not 8; after a failed first calculation the second is
            // not tried. Results 8 and then 0, the driver giving up the wait for a fix, end here
            // too.
            vexo::IntfPtr<RoutingImpl> routing;
            if (!GetNavLibCore().IsEmpty())
                GetNavLibCore()->getRouting(routing, true);
            if (routing)
                routing->stopNavigation();
        }
        break;
    }
    default:
        break;
    }
}

void CBaseView::ShowTargetOnMap(const vexo::IntfPtr<TargetImpl>& target, std::int32_t kind) {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || !target)
        return;
    CMainFrame* frame = GetFrame();
    {
        // The inner block ends the wait cursor and releases the map control before the frame
        // changes views.
        CWaitCursor wait;
        vexo::IntfPtr<MapControlImpl> map;
        if (!GetNavLibCore().IsEmpty())
            GetNavLibCore()->getMapControl(map, true);
        if (map) {
            if (vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager())
                map->setRoute(RouteManagerImpl::Share(route));
        }
        document->mapDisplayRequest = 1;
        // The map view shows the place: scroll mode.
        if (auto* mapView =
                frame != nullptr ? dynamic_cast<CMapView*>(frame->GetMapView()) : nullptr)
            mapView->SetScrollMode(1);
        if (map)
            map->showTarget(target->clone(), kind);
    }
    if (frame == nullptr)
        return;
    // Asked before ShowMapView, because afterwards a view just made looks like one that already
    // got its mode above.
    const bool made = frame->GetMapView() != nullptr;
    frame->ShowMapView(false, false);
    // A map view made only now takes the mode once it exists.
    if (auto* mapView = dynamic_cast<CMapView*>(frame->GetMapView()); mapView != nullptr && !made)
        mapView->SetScrollMode(1);
}
