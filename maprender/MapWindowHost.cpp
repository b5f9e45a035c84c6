/*
 * Two paint routes, the window's own and the off-screen one, set how drawing reacts to input, pick
 * a rectangle and meet in Paint. Paint copies the front projection, takes drawLock_ and runs the
 * drawer with this object as its callback. The callbacks publish the drawer's questions as events,
 * and subscribers answer through pointers to local results. Setters leave their values in
 * parameters_ or forceFullRedraw_, which Paint hands to the draw target. Calls into the drawer are
 * guarded by HasMap or a null test, so they do nothing while no drawer is bound.
 */
#include "maprender/MapWindowHost.h"

#include "maprender/MapDrawTarget.h"
#include "maprender/MapViewCompositor.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/user/User.h"

MapWindowHost::MapWindowHost() : parameters_(new MapViewParameters()) {
    // The lock must exist before the paint handlers are connected, because Paint enters it.
    InitializeCriticalSection(&drawLock_);
    PaintList()->connect(this, &MapWindowHost::DrawMap);
    TargetPaintList()->connect(this, &MapWindowHost::DrawMapOffscreen);
    LeftButtonDown()->connect(this, &MapWindowHost::RelayLeftButtonDown);
}

MapWindowHost::~MapWindowHost() {
    // Handlers are disconnected first so that no paint can arrive while the drawer and parameters
    // are being released; the lock goes last.
    PaintList()->disconnect(this);
    TargetPaintList()->disconnect(this);
    LeftButtonDown()->disconnect(this);
    drawer_.reset();
    parameters_ = MapViewParametersPtr();
    DeleteCriticalSection(&drawLock_);
}

bool MapWindowHost::SetMapDrawer(std::shared_ptr<IMapDrawer> drawer) {
    drawer_ = std::move(drawer);
    // The parameters object is replaced, not cleared: flags set earlier through the setters return
    // to their defaults, and a pointer taken from GetViewParameters before this call still refers
    // to the old object.
    parameters_ = MapViewParametersPtr(new MapViewParameters());
    if (HasMap())
        ResetViewToMap();
    return true;
}

bool MapWindowHost::HasMap() const {
    return drawer_ != nullptr && drawer_->IsMapLoaded();
}

void MapWindowHost::ResetViewToMap() {
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    // If the drawer can't give bounds, the view stays where it was instead of jumping to the zero
    // rectangle.
    if (drawer_ != nullptr && drawer_->GetMapBounds(bounds))
        SetWorldExtent(bounds);
}

void MapWindowHost::OnMapOpened() {
    // The view is reset before the event, so subscribers already find it moved to the new map.
    ResetViewToMap();
    mapOpened_.emit(0);
}

void MapWindowHost::OnMapClosed() {
    mapClosed_.emit(0);
}

void MapWindowHost::EnableCompositor(bool on, HCURSOR dragCursor) {
    // The base call comes first because it decides whether there is a compositor to receive the
    // parameters.
    MapWindow::EnableCompositor(on, dragCursor);
    if (on && GetCompositor() != nullptr)
        GetCompositor()->SetViewParameters(parameters_);
}

std::int32_t MapWindowHost::SetNightMode(bool night) {
    if (!HasMap())
        return 0;
    // Consumed by the next Paint, which passes it to the draw target and clears it. This method
    // itself requests no paint.
    forceFullRedraw_ = 1;
    // Paint holds the same lock while drawing, so the mode can't change halfway through a picture.
    EnterCriticalSection(&drawLock_);
    const bool result = drawer_->SetNightMode(static_cast<float>(MapWindow::GetScale()), night);
    LeaveCriticalSection(&drawLock_);
    return result ? 1 : 0;
}

void MapWindowHost::SetOverlayPolyline(std::uint32_t id, const std::vector<GeoPointF>& points) {
    if (!HasMap())
        return;
    std::vector<GeoPoint> micro;
    micro.reserve(points.size());
    for (const GeoPointF& point : points)
        micro.push_back(DegreesToMicroDegrees(point));
    drawer_->SetOverlayPolyline(micro, id);
}

std::int32_t MapWindowHost::DrawOverlayObjects(const std::vector<std::uint32_t>& ids,
                                               std::uint32_t styleCode, std::uint32_t flag) {
    if (!HasMap() || ids.empty())
        return 0;
    return drawer_->DrawOverlayObjects(ids.data(), static_cast<std::uint32_t>(ids.size()),
                                       styleCode, flag);
}

void MapWindowHost::SetNamesAlongLines(std::uint8_t flag) {
    if (!HasMap())
        return;
    parameters_->namesAlongLines = flag;
    // Cached labels belong to the old setting, so they are dropped before the repaint is
    // requested.
    parameters_->ClearLabelCache();
    MapWindow::Invalidate();
}

void MapWindowHost::SetDrawFlag(std::uint8_t flag) {
    // An unchanged flag returns here and keeps the label cache.
    if (!HasMap() || parameters_->perObjectStyles == flag)
        return;
    parameters_->perObjectStyles = flag;
    parameters_->ClearLabelCache();
    MapWindow::Invalidate();
}

bool MapWindowHost::SetCompositorFlags(std::uint8_t zoom, std::uint8_t pan) {
    parameters_->notifyZoom = zoom;
    parameters_->notifyPan = pan;
    return true;
}

bool MapWindowHost::GetMapObject(std::uint32_t id, OverlayDrawObject& out) {
    return HasMap() && drawer_->GetMapObject(id, out);
}

POINT MapWindowHost::GeoToScreen(const GeoPointF& point) {
    // The qualified name is needed: the override in this class hides the base method, which works
    // in PixelPoint.
    const PixelPoint pixel = MapWindow::GeoToScreen(point);
    return POINT{pixel.x, pixel.y};
}

GeoPointF MapWindowHost::ScreenToGeo(const POINT& point) {
    return MapWindow::ScreenToGeo(PixelPoint{point.x, point.y});
}

bool MapWindowHost::GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, POINT& outA,
                                       POINT& outB) {
    PixelPoint first{0, 0}, second{0, 0};
    // On failure outA and outB keep the caller's values.
    if (!MapWindow::GeoSegmentToScreen(a, b, first, second))
        return false;
    outA = POINT{first.x, first.y};
    outB = POINT{second.x, second.y};
    return true;
}

void MapWindowHost::Invalidate(const RECT* rect) {
    // A null rect marks the whole client area. FALSE leaves the background unerased, as Paint
    // covers it itself.
    if (GetHwnd() != nullptr)
        InvalidateRect(GetHwnd(), rect, FALSE);
}

void MapWindowHost::RelayLeftButtonDown(MapMessageArgs args) {
    // The handled pointer is passed on, so a stylus subscriber can claim the click and stop the
    // window's built-in action.
    stylus_.emit(MapStylusArgs{args.wParam, args.lParam, args.handled});
}

void MapWindowHost::DrawMap(HDC* dc) {
    parameters_->noAbortOnInput = 0; // a window paint gives way to input
    RECT client{0, 0, 0, 0};
    GetClientRect(GetHwnd(), &client);
    // The null test must precede RectVisible, which dereferences dc. An empty client area or one
    // wholly outside the clipping region needs no drawing.
    if (dc == nullptr || client.right - client.left == 0 || client.bottom - client.top == 0 ||
        !RectVisible(*dc, &client))
        return;
    Paint(*dc, client);
}

void MapWindowHost::DrawMapOffscreen(MapTargetPaintArgs args) {
    // Both routes share parameters_, so each sets this flag on every call rather than relying on
    // the last value.
    parameters_->noAbortOnInput = 1;
    if (args.dc == nullptr || args.width == 0 || args.height == 0)
        return;
    Paint(*args.dc, RECT{0, 0, args.width, args.height});
}

void MapWindowHost::Paint(HDC dc, const RECT& rect) {
    MapProjection* front = MapWindow::LockProjection();
    if (front == nullptr) {
        MapWindow::UnlockProjection(false);
        return;
    }
    // Drawing works on a private copy, so the projection lock is held only for the cloning and the
    // view can move during a long drawing.
    std::unique_ptr<MapProjection> projection = front->Clone();
    MapWindow::UnlockProjection(false);
    if (!HasMap()) {
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return;
    }
    EnterCriticalSection(&drawLock_);
    std::unique_ptr<MapDrawTarget> target = CreateMapDrawTarget(
        parameters_, dc, nullptr, rect, *projection, GetCompositor(), forceFullRedraw_);
    // Cleared as soon as one target has been given the flag, so a request forces one full redraw,
    // not all later ones.
    forceFullRedraw_ = 0;
    if (target != nullptr) {
        const bool drawn = drawer_->Draw(*target, static_cast<float>(MapWindow::GetScale()), this);
        // Only a drawing that input stopped is worth another paint: one that cannot succeed
        // at this view would fail again on every paint.
        if (!drawn && drawer_->WasDrawAborted())
            MapWindow::Invalidate();
        // The target is destroyed while the lock is still held and while the projection and device
        // context it was made with still exist.
        target.reset();
    }
    LeaveCriticalSection(&drawLock_);
}

std::uint32_t MapWindowHost::BeginDraw(MapDrawTarget& target) {
    DWORD result = kBeginDrawDefault;
    // Subscribers get a pointer to a local variable, so they must write their answer before emit
    // returns and must not keep the pointer.
    beginDraw_.emit(std::make_pair(target.GetDeviceContext(), &result));
    return result;
}

std::uint32_t MapWindowHost::BeginGroup(MapDrawTarget& target, std::uint32_t group,
                                        std::uint32_t* filter) {
    DWORD result = 0;
    // This first event is a plain notice; only the second carries the filter and a place for the
    // answer. With no answer the result is 0.
    beginGroup_.emit(std::make_pair(target.GetDeviceContext(), static_cast<DWORD>(group)));
    beginGroupFilter_.emit(GroupFilterArgs{target.GetDeviceContext(), group, filter, &result});
    return result;
}

std::uint32_t MapWindowHost::FilterObjectType(MapDrawTarget& target, std::uint32_t typeCode) {
    DWORD result = 0;
    filterObjectType_.emit(FilterTypeArgs{target.GetDeviceContext(), typeCode, &result});
    return result;
}

std::uint32_t MapWindowHost::FilterObject(MapDrawTarget& target, const MapObjectPtr& object) {
    DWORD result = 0;
    filterObject_.emit(FilterObjectArgs{target.GetDeviceContext(), object, &result});
    return result;
}

void MapWindowHost::EndGroup(MapDrawTarget& target, std::uint32_t group) {
    endGroup_.emit(std::make_pair(target.GetDeviceContext(), static_cast<DWORD>(group)));
}

void MapWindowHost::EndDraw(MapDrawTarget& target) {
    endDraw_.emit(target.GetDeviceContext());
}
