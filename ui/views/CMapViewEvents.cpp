// The map view's wiring to the library's events: what is connected when, and the handlers
// that only hand work on to the user-interface thread.
#include "ui/views/CMapView.h"

#include "framework/core/CriticalSectionGuard.h"
#include "ui/shell/CStrVanDoc.h"

// Ties the view to the navigation library in two layers, each guarded by its own flag so that a
// repeated connect or disconnect does nothing. The library layer covers the map, schematic,
// routing, GPS and traffic events; the activation layer adds the paint, pointer and scale events
// and the GPS button's dialog callbacks. Each connect has its counterpart in the matching
// disconnect, so a new event has to be added on both sides. The handlers for library events do
// little more than post a message, which leaves the work on windows to the user-interface thread.
void CMapView::ConnectLibraryEvents() {
    // With an empty library core the method returns before the flag is set, so a later call can
    // still connect.
    if (libraryConnected_ || GetNavLibCore().IsEmpty())
        return;
    libraryConnected_ = true;
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->MapChanged().connect(this, &CMapView::OnMapChanged);
    if (vexo::IntfPtr<SchematicViewDrawerImpl> drawer = Drawer())
        drawer->schematicChangedEvent.connect(this, &CMapView::OnSchematicChanged);
    if (vexo::IntfPtr<RoutingImpl> routing = Routing(true)) {
        routing->adviceSentence.connect(this, &CMapView::OnNewAdvice);
        routing->recalculationStarted.connect(this, &CMapView::OnRouteCalculationStarted);
        routing->recalculationFinished.connect(this, &CMapView::OnRouteCalculationFinished);
        routing->signpostChanged.connect(this, &CMapView::OnSignpostInfo);
        routing->navigationStateChanged.connect(this, &CMapView::OnNavigationStateEvent);
    }
    if (vexo::IntfPtr<GPSManagerImpl> gps = Gps())
        gps->statusEvent.connect(this, &CMapView::OnGpsInfo);
    if (vexo::IntfPtr<RoutingImpl> routing = Routing(true))
        routing->targetReached.connect(this, &CMapView::OnStopReached);
    ConnectTrafficEvents();
}

void CMapView::DisconnectLibraryEvents() {
    if (!libraryConnected_)
        return;
    libraryConnected_ = false;
    DisconnectTrafficEvents();
    // Each disconnect waits for a handler of this view running on the firing thread; the
    // handlers never wait for this thread, so this cannot deadlock.
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->MapChanged().disconnect(this);
    if (vexo::IntfPtr<SchematicViewDrawerImpl> drawer = Drawer())
        drawer->schematicChangedEvent.disconnect(this);
    if (vexo::IntfPtr<RoutingImpl> routing = Routing(false)) {
        routing->adviceSentence.disconnect(this);
        routing->recalculationStarted.disconnect(this);
        routing->recalculationFinished.disconnect(this);
        routing->signpostChanged.disconnect(this);
        routing->navigationStateChanged.disconnect(this);
    }
    if (vexo::IntfPtr<GPSManagerImpl> gps = Gps())
        gps->statusEvent.disconnect(this);
    if (vexo::IntfPtr<RoutingImpl> routing = Routing(false))
        routing->targetReached.disconnect(this);
}

void CMapView::OnActivating() {
    // Without a window nothing is connected and the flag stays clear, so activation can be
    // repeated once the window exists.
    if (activeConnected_ || m_hWnd == nullptr)
        return;
    activeConnected_ = true;
    CGpsStatusButton& gps = Status().gps;
    // The size before push_back is the index the new callback gets: with two callbacks present,
    // the slot is 2. OnDeactivating erases by this index, because a stored lambda cannot be
    // searched for by value.
    beforeDialogSlot_ = gps.beforeDialog.size();
    gps.beforeDialog.push_back([this] { OnGpsDialogOpening(); });
    afterDialogSlot_ = gps.afterDialog.size();
    gps.afterDialog.push_back([this] { OnGpsDialogClosed(); });
    if (vexo::IntfPtr<MapControlImpl> map = Map()) {
        map->OverlayPainted().connect(this, &CMapView::OnMapPaint);
        map->PointerDown().connect(this, &CMapView::OnMapButtonDown);
        map->PointerUp().connect(this, &CMapView::OnMapButtonUp);
        map->OverlayPainted().connect(this, &CMapView::OnMapPaintCrosshair);
        map->PointerMove().connect(this, &CMapView::OnMapMouseMove);
        map->ScaleChanged().connect(this, &CMapView::OnMapScaleChanged);
    }
}

void CMapView::OnDeactivating() {
    if (!activeConnected_)
        return;
    activeConnected_ = false;
    CGpsStatusButton& gps = Status().gps;
    // The bounds check keeps erase from getting an iterator at or past the end if the list has
    // become shorter since activation.
    if (afterDialogSlot_ < gps.afterDialog.size())
        gps.afterDialog.erase(gps.afterDialog.begin() + static_cast<long>(afterDialogSlot_));
    if (beforeDialogSlot_ < gps.beforeDialog.size())
        gps.beforeDialog.erase(gps.beforeDialog.begin() + static_cast<long>(beforeDialogSlot_));
    if (vexo::IntfPtr<MapControlImpl> map = Map()) {
        // The paint event holds both paint handlers: one disconnect ends them.
        map->OverlayPainted().disconnect(this);
        map->PointerDown().disconnect(this);
        map->PointerUp().disconnect(this);
        map->PointerMove().disconnect(this);
        map->ScaleChanged().disconnect(this);
    }
}

void CMapView::OnGpsDialogOpening() {
    // The marker is held back while the dialog is open. OnGpsDialogClosed gives it back, so the
    // two calls have to stay paired.
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->suppressMarker();
}

void CMapView::OnGpsDialogClosed() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->releaseMarker();
    PostMessage(kBigUpdate);
}

// --- Library threads: copy, then post ---

void CMapView::OnMapChanged(std::uint32_t) {
    // The visibility rules touch windows: they run on the user-interface thread.
    PostMessage(kRefresh);
}

void CMapView::OnSchematicChanged(std::uint16_t state) {
    // The state travels whole as the message parameter; ApplySchematicState takes its two bytes
    // apart.
    PostMessage(kSchematicState, state);
}

void CMapView::OnNavigationStateEvent(bool navigating) {
    // The parameter is inverted: 0 means that navigation runs and 1 that it has ended, which is
    // how OnNavigationState reads its argument.
    PostMessage(kNavigationState, navigating ? 0 : 1);
}

void CMapView::OnStopReached() {
    bool driveOver = false;
    {
        // The flag is copied under the lock and the message is posted after the release, so the
        // lock covers no more than the read. Without the flag, reaching a stop posts nothing.
        CriticalSectionGuard guard(m_lock);
        driveOver = documentState_.driveOver;
    }
    if (driveOver)
        PostMessage(kRecalculateRoute);
}
