/*
 * Runs the map window of the navigation program: it creates an on-screen or off-screen
 * MapWindowHost, connects callbacks to it and turns requests for view, route, highlights and
 * position into calls on that host. Positions enter through onNewPosition, go through the
 * interpolation object (or straight on when off-screen) to moveTo, and reach the screen by a
 * recentred view or a repaint. Painting comes back through the callbacks, which lay routes,
 * markers and blocked roads over the map. The first paint sets mapReady_, and several requests are
 * held until then. Where the position lock and windowLock_ are both needed, the position lock is
 * taken first.
 */
#include "navlib/MapControlImpl.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/TraceHook.h"
#include "maprender/LinearProjection.h"
#include "maprender/MapSetDrawer.h"
#include "maprender/MapWindowHost.h"
#include "maprender/PerspectiveProjection.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>

// The callback captures this and calls moveTo from the interpolation object, so this object must
// outlive the running interpolation; destroyMapWindow stops it.
MapControlImpl::MapControlImpl(MapInterpolation::Clock* clock)
    : interpolation_(
          [this](const GeoPointF& point, std::int16_t heading) { moveTo(point, heading); }, clock) {
    TraceHook(L"Constructor MapControlImpl\n");
}

// destroyMapWindow runs first because it ends the interpolation thread while the members moveTo
// uses still exist. Without a window it stops the thread and returns false, which is ignored here.
MapControlImpl::~MapControlImpl() {
    destroyMapWindow();
    TraceHook(L"Destructor MapControlImpl\n");
}

// Keeps the drawer even when no window exists; MakeWindow hands it to the next host. With a map
// already shown, night mode and the scale limits are applied again after the change, so that they
// hold with the new drawer too.
bool MapControlImpl::setMapDrawer(std::shared_ptr<IMapDrawer> drawer) {
    drawer_ = std::move(drawer);
    if (host_ != nullptr && host_->HasMap()) {
        host_->SetMapDrawer(drawer_);
        if (nightMode_)
            host_->SetNightMode(true);
        ApplyScaleLimits();
    }
    return true;
}

// Replaces an existing window, since destroyMapWindow must run before windowLock_ is taken here:
// it waits for the interpolation thread, whose moveTo takes the same lock. If Create fails, the
// new host is still a local object and host_ stays null.
bool MapControlImpl::createMapWindow(HWND parent, std::int32_t left, std::int32_t top,
                                     std::int32_t right, std::int32_t bottom) {
    if (host_ != nullptr)
        destroyMapWindow();
    CriticalSectionGuard guard(windowLock_);
    auto host = std::make_unique<MapWindowHost>();
    windowRect_ = RECT{left, top, right, bottom};
    if (!host->Create(parent, &windowRect_, kWindowStyle, 0))
        return false;
    zoomTables_.setZoomTables(ZoomTables::kDefaultSpeedTable, ZoomTables::kDefault3DTable);
    // Has to be set before MakeWindow, because RegisterCallbacks picks the paint list to connect
    // by this flag.
    foreignTarget_ = false;
    if (!MakeWindow(std::move(host)))
        return false;
    if (zoomToRoutePending_)
        zoomToRoute();
    // Started last, when host_ and its callbacks are in place for the moves the thread will make.
    interpolation_.Start();
    return true;
}

// Builds a map that draws into an off-screen target of the given size. The interpolation thread is
// not started for it, so onNewPosition calls moveTo itself. A width or height below 1 returns
// false, but an earlier window has been destroyed by then.
bool MapControlImpl::createMapWindowEx(std::int32_t width, std::int32_t height,
                                       std::int32_t bitsPerPixel) {
    if (host_ != nullptr)
        destroyMapWindow();
    if (width < 1 || height < 1)
        return false;
    CriticalSectionGuard guard(windowLock_);
    zoomTables_.setZoomTables(ZoomTables::kDefaultSpeedTable, ZoomTables::kDefault3DTable);
    auto host = std::make_unique<MapWindowHost>();
    if (!host->CreateOffscreen(width, height, bitsPerPixel))
        return false;
    windowRect_ = RECT{0, 0, width, height};
    foreignTarget_ = true;
    return MakeWindow(std::move(host));
}

// Takes ownership of the created host and brings it to the control's state. Both callers hold
// windowLock_ and have set windowRect_ and foreignTarget_ beforehand. The compositor starts
// switched off; FirstPaint turns it on if the stored mode asks for it.
bool MapControlImpl::MakeWindow(std::unique_ptr<MapWindowHost> host) {
    host_ = std::move(host);
    northUpNow_ = northUpBrowsing_.load();
    host_->EnableCompositor(false, nullptr);
    host_->SetMapDrawer(drawer_);
    RegisterCallbacks();
    routeDrawer_.SetMapWindow(host_.get());
    // The provider is attached to the window before its feed is attached and its folder opened.
    // destroyMapWindow releases the provider and the feed, so a later window gets a new pair.
    if (!overlayProvider_) {
        overlayProvider_ = CreateOverlayProvider(nullptr);
        if (overlayProvider_) {
            overlayProvider_->AttachMapWindow(host_.get());
            overlayFeed_ = overlayFeedSource_ ? overlayFeedSource_() : TrafficMessageFeedPtr();
            overlayProvider_->AttachTMCStore(overlayFeed_);
            overlayProvider_->Open(overlayFolder_);
        }
    }
    // A new window starts flat: the perspective is switched off, then view3D_ is read back from
    // the host so that the flag matches what is really shown.
    ApplyView(false);
    view3D_ = host_->GetPerspectiveSettings().enabled != 0;
    ApplyScaleLimits();
    return true;
}

// A connection added here needs its counterpart in RemoveCallbacks, or the host keeps a callback
// that the control believes it has dropped.
void MapControlImpl::RegisterCallbacks() {
    host_->GetBeginDrawList().connect(this, &MapControlImpl::OnDrawModeQuery);
    host_->GetGroupFilterList().connect(this, &MapControlImpl::OnDrawPhase);
    host_->GetBeginGroupList().connect(this, &MapControlImpl::OnRouteDrawPhase);
    host_->GetFilterObjectTypeList().connect(this, &MapControlImpl::OnLevelQuery);
    host_->GetFilterObjectList().connect(this, &MapControlImpl::OnObjectQuery);
    host_->LeftButtonDown()->connect(this, &MapControlImpl::OnPointerDown);
    host_->LeftButtonUp()->connect(this, &MapControlImpl::OnPointerUp);
    host_->MouseMoved()->connect(this, &MapControlImpl::OnPointerMove);
    if (foreignTarget_)
        host_->TargetPaintList()->connect(this, &MapControlImpl::OnTargetPainted);
    else
        host_->OverlayPaintList()->connect(this, &MapControlImpl::OnWindowPainted);
}

// Disconnects from both paint lists without asking foreignTarget_, although RegisterCallbacks
// connected one of them. host_ must not be null.
void MapControlImpl::RemoveCallbacks() {
    host_->GetBeginDrawList().disconnect(this);
    host_->GetGroupFilterList().disconnect(this);
    host_->GetBeginGroupList().disconnect(this);
    host_->GetFilterObjectTypeList().disconnect(this);
    host_->GetFilterObjectList().disconnect(this);
    host_->LeftButtonDown()->disconnect(this);
    host_->LeftButtonUp()->disconnect(this);
    host_->MouseMoved()->disconnect(this);
    host_->TargetPaintList()->disconnect(this);
    host_->OverlayPaintList()->disconnect(this);
}

// Takes the window down in reverse: thread, overlay provider, native window, callbacks, route
// drawer, host. Returns false when there was no window, so calling it twice does no harm.
bool MapControlImpl::destroyMapWindow() {
    // The thread ends before the window lock is taken: a move step never meets a window
    // being destroyed.
    interpolation_.Stop();
    CriticalSectionGuard guard(windowLock_);
    if (host_ == nullptr)
        return false;
    // The provider lets go of the feed and of the window while both still exist; releasing host_
    // first would leave it holding a dead window pointer.
    if (overlayProvider_) {
        overlayProvider_->DetachTMCStore(overlayFeed_);
        overlayProvider_->AttachMapWindow(nullptr);
        overlayProvider_ = OverlayProviderPtr();
        overlayFeed_ = TrafficMessageFeedPtr();
    }
    if (host_->GetHwnd() != nullptr)
        DestroyWindow(host_->GetHwnd());
    RemoveCallbacks();
    routeDrawer_.SetMapWindow(nullptr);
    // Cleared so that the next window passes through FirstPaint again, which hands over the route
    // manager and applies the compositor mode.
    mapReady_ = false;
    host_.reset();
    return true;
}

// The size kept in windowRect_ feeds the automatic zoom, the 3D camera and the marker drawing, so
// a resize that bypasses this method would leave them working with the old size. SWP_NOZORDER
// makes the null insert-after handle irrelevant.
void MapControlImpl::setWindowPos(const RECT& rect) {
    if (host_ == nullptr)
        return;
    SetWindowPos(host_->GetHwnd(), nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_SHOWWINDOW);
    windowRect_ = rect;
}

HWND MapControlImpl::getWindowHandle() {
    return host_ != nullptr ? host_->GetHwnd() : nullptr;
}

void MapControlImpl::resetViewToMap() {
    if (host_ != nullptr)
        host_->ResetViewToMap();
}

void MapControlImpl::invalidate() {
    if (host_ != nullptr)
        host_->Invalidate();
}

void MapControlImpl::setLabelFlag(bool on) {
    labelFlag_ = on;
    if (host_ != nullptr)
        host_->SetNamesAlongLines(on ? 1 : 0);
}

void MapControlImpl::setPaintMode(std::uint32_t mode) {
    if (host_ == nullptr || mode == paintMode_)
        return;
    paintMode_ = mode;
    if ((compositorMode_ & 0xFF) != 0)
        host_->ToggleClickMode();
    FireMapChanged();
}

// Before the first paint the mode is merely stored and FirstPaint applies it. The flags passed on
// are the low byte of the mode: 0x0103 enables the compositor with flags 3.
void MapControlImpl::setCompositorMode(std::uint32_t mode, std::uint32_t) {
    if (host_ == nullptr)
        return;
    compositorMode_ = mode;
    if (mapReady_) {
        host_->EnableCompositor(mode != 0, nullptr);
        host_->SetCompositorFlags(static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(mode));
    }
}

void MapControlImpl::setNightMode(bool on) {
    // The light sensor's thread switches the colours: the window lock keeps the host alive.
    CriticalSectionGuard guard(windowLock_);
    if (host_ == nullptr || on == nightMode_)
        return;
    // nightMode_ follows the host: when the host reports 0, the flag keeps its old value and a
    // later call with the same argument tries again.
    if (host_->SetNightMode(on) == 0)
        return;
    nightMode_ = on;
    host_->Invalidate();
}

void MapControlImpl::setMarkerColorA(COLORREF colour) {
    markerColourA_ = colour;
    markerCompanionA_ = 0x00FF00;
}

void MapControlImpl::setMarkerColorB(COLORREF colour) {
    markerColourB_ = colour;
    markerCompanionB_ = 0x00FF00;
}

// The width serves twice in OnDrawPhase: as the line width of highlighted objects (low 16 bits)
// and, times three, as the radius of the first marker's circle. A width of 4 gives a radius of 12
// pixels.
void MapControlImpl::setMarkerStyleA(std::int32_t width, COLORREF colour) {
    firstMarkerWidth_ = width;
    firstMarkerColour_ = colour;
}

// Here the width is the circle's radius itself, and zero or less hides the second marker.
void MapControlImpl::setMarkerStyleB(std::int32_t width, COLORREF colour) {
    secondMarkerWidth_ = width;
    secondMarkerColour_ = colour;
}

// Does the work that has to wait for a painted map, once per window: later paints return at the
// mapReady_ test. While the position is followed the compositor stays off, as setFollowPosition
// switched it off.
void MapControlImpl::FirstPaint() {
    if (mapReady_)
        return;
    if (!followPosition_) {
        host_->EnableCompositor(compositorMode_ != 0, nullptr);
        host_->SetCompositorFlags(static_cast<std::uint8_t>(compositorMode_),
                                  static_cast<std::uint8_t>(compositorMode_));
    }
    const RouteManagerPtr routeManager = getRoute();
    const bool handed = static_cast<bool>(routeManager);
    if (handed)
        routeDrawer_.setRouteManager(routeManager);
    // Set before zoomToRoute, which would otherwise see an unready map and just note the request
    // again. Without a route manager the request stays pending.
    mapReady_ = true;
    if (zoomToRoutePending_ && handed)
        zoomToRoute();
}

// Overlays are drawn before the interpolation is told that painting is done and before listeners
// hear of the paint. FirstPaint comes after the drawing, so the route manager is not handed over
// until one paint has passed.
void MapControlImpl::OnWindowPainted(HDC* dc) {
    if (dc != nullptr)
        DrawOverlays(*dc);
    interpolation_.PaintingDone();
    FirstPaint();
    mapPainted_.emit(0);
}

// The off-screen counterpart of OnWindowPainted. It does not report to the interpolation, which is
// not running for such a target, and passes the painted width and height to its listeners.
void MapControlImpl::OnTargetPainted(MapTargetPaintArgs args) {
    if (args.dc != nullptr)
        DrawOverlays(*args.dc);
    FirstPaint();
    targetPainted_.emit(std::make_pair(args.width, args.height));
}

// The handled flag is cleared before listeners run, so it is set afterwards only if one of them
// sets it. OnPointerMove passes the flag on as it arrives.
void MapControlImpl::OnPointerDown(MapMessageArgs args) {
    *args.handled = 0;
    pointerDown_.emit(MapPointerArgs{args.wParam, args.lParam, args.handled});
}

void MapControlImpl::OnPointerMove(MapMessageArgs args) {
    pointerMove_.emit(MapPointerArgs{args.wParam, args.lParam, args.handled});
}

void MapControlImpl::OnPointerUp(MapMessageArgs args) {
    *args.handled = 0;
    pointerUp_.emit(MapPointerArgs{args.wParam, args.lParam, args.handled});
}

// Switches between two stored orientations. Entering navigation turns following on and takes the
// navigating orientation; leaving keeps what is on the screen by copying northUpNow_ into the
// browsing setting, so the map does not turn at that moment.
void MapControlImpl::setNavigationMode(bool on) {
    if (host_ == nullptr || on == navigationMode_)
        return;
    if (on) {
        setFollowPosition(true);
        northUpNow_ = northUpNavigating_.load();
        if (northUpNow_)
            host_->SetHeading(0.0);
    } else {
        northUpBrowsing_ = northUpNow_.load();
    }
    navigationMode_ = on;
    FireMapChanged();
}

// While navigating, the setting is stored without touching the current view. Otherwise it takes
// effect at once; switching it off does not turn the map here, as the next followed position
// brings its own heading.
void MapControlImpl::setNorthUpBrowsing(bool on) {
    if (host_ == nullptr || on == northUpBrowsing_)
        return;
    northUpBrowsing_ = on;
    if (!navigationMode_) {
        northUpNow_ = on;
        if (on)
            host_->SetHeading(0.0);
    }
    FireMapChanged();
}

// The mirror of setNorthUpBrowsing: it changes the current orientation only while navigating.
void MapControlImpl::setNorthUpNavigating(bool on) {
    if (host_ == nullptr || on == northUpNavigating_)
        return;
    northUpNavigating_ = on;
    if (navigationMode_) {
        northUpNow_ = on;
        if (on)
            host_->SetHeading(0.0);
    }
    FireMapChanged();
}

// Following and the compositor exclude each other: switching following on disables it, switching
// following off restores the stored mode. If the map has not been painted yet, FirstPaint does the
// restoring. Without a window a request to follow is dropped and the flag stays off.
void MapControlImpl::setFollowPosition(bool on) {
    if (on == followPosition_)
        return;
    if (on) {
        if (host_ == nullptr)
            return;
        host_->EnableCompositor(false, nullptr);
        interpolation_.ForceMove();
        centered_ = true;
    } else if (host_ != nullptr && mapReady_) {
        host_->EnableCompositor(compositorMode_ != 0, nullptr);
        host_->SetCompositorFlags(static_cast<std::uint8_t>(compositorMode_),
                                  static_cast<std::uint8_t>(compositorMode_));
    }
    followPosition_ = on;
    FireMapChanged();
}

void MapControlImpl::setShowPosition(bool on) {
    if (on == showPosition_)
        return;
    showPosition_ = on;
    FireMapChanged();
}

void MapControlImpl::setShowRawPosition(bool on) {
    if (on == showRawPosition_)
        return;
    showRawPosition_ = on;
    FireMapChanged();
}

void MapControlImpl::setAutoZoom(bool in2D, bool in3D) {
    autoZoom2D_ = in2D;
    autoZoom3D_ = in3D;
}

void MapControlImpl::setZoomTables(const std::wstring& speedTable, const std::wstring& table3D) {
    CriticalSectionGuard guard(windowLock_);
    zoomTables_.setZoomTables(speedTable, table3D);
}

// Sets tilt, viewer distance and scale of a 3D view from a zoom table entry and the window's
// height. A projection that is not a perspective one is left unchanged. The caller must hold
// windowLock_ and have checked host_; the unlock runs in either case, since each lock needs its
// partner.
void MapControlImpl::ApplyCamera(const Zoom3DEntry& entry, bool switching) {
    MapProjection* projection = host_->LockProjection();
    auto* perspective = dynamic_cast<PerspectiveProjection*>(projection);
    if (perspective != nullptr) {
        const Zoom3DCamera camera = ZoomTables::CameraFor(
            entry, windowRect_.bottom - windowRect_.top, displayScaleFactor_, switching);
        PerspectiveSettings settings;
        settings.enabled = 1;
        settings.tilt = camera.tilt;
        // Values the camera does not set are passed as -1 here and as 0 for the depth scale, in
        // place of whatever the camera structure holds.
        settings.viewerDistance = camera.setEyeDistance ? camera.eyeDistance : -1;
        settings.nearOffset = -1;
        settings.depthScale = camera.setPerspectiveFactor ? camera.perspectiveFactor : 0.0f;
        perspective->ApplySettings(settings);
        perspective->SetScale(camera.scale);
    }
    host_->UnlockProjection(true);
}

// Acts only on a change, so switching on a view that is already tilted does not reset its camera.
// The perspective is enabled first, because ApplyCamera works on a perspective projection; its
// entry is chosen with kUnknownSpeed as no speed is at hand.
void MapControlImpl::ApplyView(bool on) {
    PerspectiveSettings settings = host_->GetPerspectiveSettings();
    if (on && settings.enabled == 0) {
        settings.enabled = 1;
        host_->SetPerspectiveSettings(settings);
        ApplyCamera(zoomTables_.select3DEntry(ZoomTables::kUnknownSpeed), true);
    } else if (!on && settings.enabled != 0) {
        settings.enabled = 0;
        host_->SetPerspectiveSettings(settings);
    }
}

void MapControlImpl::set3DView(bool on) {
    view3D_ = on;
    if (host_ == nullptr)
        return;
    {
        // The zoom tables' current entries are shared with the position handler.
        CriticalSectionGuard guard(windowLock_);
        ApplyView(on);
    }
    FireMapChanged();
    // Switching to 3D also picks the navigating orientation: during navigation north-up goes off
    // and the map turns with the vehicle, outside navigation it is stored as on. This runs after
    // the lock's block has ended.
    if (on)
        setNorthUpNavigating(!navigationMode_);
}

void MapControlImpl::set3DWhileNavigating(bool on) {
    view3DWhileNavigating_ = on;
    if (navigationMode_)
        set3DView(on);
}

bool MapControlImpl::is3DActive() {
    return host_ != nullptr && host_->GetPerspectiveSettings().enabled != 0;
}

// The stored limits are divided by the display factor: with a factor of 2, limits of 100 and 6400
// reach the host as 50 and 3200.
void MapControlImpl::ApplyScaleLimits() {
    if (host_ != nullptr)
        host_->SetScaleLimits(minimumScale_ / displayScaleFactor_,
                              maximumScale_ / displayScaleFactor_);
}

// The test is written as a negation so that NaN is refused along with zero and negative factors;
// the factor is a divisor in ApplyScaleLimits and showWholeMap.
void MapControlImpl::setDisplayScaleFactor(float factor) {
    if (!(factor > 0.0f) || factor == displayScaleFactor_)
        return;
    displayScaleFactor_ = factor;
    marker_.SetScale(factor);
    ApplyScaleLimits();
}

// Stores the limits without passing them on. ApplyScaleLimits hands them over with a new window, a
// new drawer or a changed display factor.
void MapControlImpl::setScaleLimits(double minimum, double maximum) {
    minimumScale_ = minimum;
    maximumScale_ = maximum;
}

void MapControlImpl::setCenter(const GeoPointF& center) {
    if (host_ != nullptr)
        host_->SetCenterDirect(center);
}

GeoPointF MapControlImpl::getCenter() {
    return host_ != nullptr ? host_->GetCenter() : GeoPointF{0.0f, 0.0f};
}

void MapControlImpl::zoomIn() {
    if (host_ != nullptr)
        host_->ZoomIn();
}

void MapControlImpl::zoomOut() {
    if (host_ != nullptr)
        host_->ZoomOut();
}

// Gives -1 until the first paint, so callers can tell an unready map from a real scale.
double MapControlImpl::getScale() {
    return host_ != nullptr && mapReady_ ? host_->MapWindow::GetScale() : -1.0;
}

void MapControlImpl::setScale(double scale) {
    if (host_ != nullptr)
        host_->SetScale(scale);
}

// The message is posted, not sent: the scroll happens later, when the window's thread handles it.
// The off-screen map is scrolled by direct calls instead.
void MapControlImpl::Scroll(UINT message, WPARAM code) {
    if (host_ != nullptr)
        PostMessageW(host_->GetHwnd(), message, code, 0);
}

void MapControlImpl::scrollUp() {
    if (foreignTarget_ && host_ != nullptr)
        host_->ScrollUp();
    else
        Scroll(WM_VSCROLL, SB_LINEUP);
}

void MapControlImpl::scrollDown() {
    if (foreignTarget_ && host_ != nullptr)
        host_->ScrollDown();
    else
        Scroll(WM_VSCROLL, SB_LINEDOWN);
}

void MapControlImpl::scrollLeft() {
    if (foreignTarget_ && host_ != nullptr)
        host_->ScrollLeft();
    else
        Scroll(WM_HSCROLL, SB_LINELEFT);
}

void MapControlImpl::scrollRight() {
    if (foreignTarget_ && host_ != nullptr)
        host_->ScrollRight();
    else
        Scroll(WM_HSCROLL, SB_LINERIGHT);
}

void MapControlImpl::setHeading(double heading) {
    if (host_ != nullptr)
        host_->SetHeading(heading);
}

double MapControlImpl::getHeading() {
    return host_ != nullptr ? host_->GetHeading() : 0.0;
}

GeoRectF MapControlImpl::getVisibleArea() {
    return host_ != nullptr ? host_->MapWindow::GetVisibleArea() : GeoRectF{};
}

// Shows the map's whole extent but does not zoom out past 6400 divided by the display factor,
// which is 3200 for a factor of 2. Nothing happens in a 3D view or without a loaded map.
void MapControlImpl::showWholeMap() {
    GeoRectF world{};
    if (drawer_ == nullptr || !drawer_->IsMapLoaded() || host_ == nullptr || view3D_ ||
        !drawer_->GetMapBounds(world))
        return;
    host_->ShowArea(world);
    if (host_->MapWindow::GetScale() > 6400.0 / displayScaleFactor_)
        host_->SetScale(6400.0 / displayScaleFactor_);
}

// Describes the view as four numbers in degrees, "x0|y0|x1|y1|", that setViewStateText can read
// back. The rectangle is built around the centre and scale instead of taken from the visible area,
// which tilt and heading would distort. Returns an empty text without a window or projection.
std::wstring MapControlImpl::getViewStateText() {
    if (host_ == nullptr)
        return {};
    MapProjection* projection = host_->LockProjection();
    if (projection == nullptr) {
        host_->UnlockProjection(false);
        return {};
    }
    const GeoPoint centre = projection->GetCenter();
    const double scale = projection->GetScale();
    const ViewportSize viewport = projection->GetViewport();
    GeoRect world = projection->GetWorldRect();
    host_->UnlockProjection(false);
    // If the view has not moved since a text was applied, that same text is returned, so repeated
    // saving and restoring adds no rounding drift.
    if (!fittedText_.empty() && centre.x == fittedCentre_.x && centre.y == fittedCentre_.y &&
        scale == fittedScale_)
        return fittedText_;
    // The untilted, unturned view at the centre and scale: the rectangle fitting into it gives
    // the same centre and scale back (setViewStateText, MapViewState::ZoomToRect).
    LinearProjection flat(world);
    flat.SetViewport(viewport.width, viewport.height);
    flat.SetScale(scale);
    flat.SetCenter(centre);
    // Screen points are in hundredths of a pixel, so the lower right corner of an 800 by 480
    // viewport is 80000, 48000.
    const GeoPoint a = flat.ScreenToGeo(ScreenPoint{0, 0});
    const GeoPoint b = flat.ScreenToGeo(ScreenPoint{viewport.width * 100, viewport.height * 100});
    std::int64_t halfWidth = std::llabs(static_cast<std::int64_t>(b.x) - a.x) / 2;
    std::int64_t halfHeight = std::llabs(static_cast<std::int64_t>(b.y) - a.y) / 2;
    // Within the world as setViewStateText reads it back.
    GeoRectF bounds{};
    // The bounds are rounded inwards, lower edges up and upper edges down: 5.8662151 becomes
    // 5866216 and 15.0419309 becomes 15041930. Rounding outwards could yield a rectangle that
    // setViewStateText refuses as lying outside the map.
    if (drawer_ != nullptr && drawer_->GetMapBounds(bounds))
        world =
            GeoRect{static_cast<std::int32_t>(std::ceil(static_cast<double>(bounds.x0) * 1e6)),
                    static_cast<std::int32_t>(std::ceil(static_cast<double>(bounds.y0) * 1e6)),
                    static_cast<std::int32_t>(std::floor(static_cast<double>(bounds.x1) * 1e6)),
                    static_cast<std::int32_t>(std::floor(static_cast<double>(bounds.y1) * 1e6))};
    // Both sides shrink by the same amount, which keeps the centre. With a half width of 500000
    // and the world's edge 300000 from the centre, the half width becomes 300000. A centre outside
    // the world gives a negative distance, which is raised to 0 and handled below.
    halfWidth = std::max<std::int64_t>(0, std::min({halfWidth, std::int64_t{centre.x} - world.x0,
                                                    std::int64_t{world.x1} - centre.x}));
    halfHeight = std::max<std::int64_t>(0, std::min({halfHeight, std::int64_t{centre.y} - world.y0,
                                                     std::int64_t{world.y1} - centre.y}));
    wchar_t text[128];
    if (halfWidth == 0 || halfHeight == 0) {
        // A centre on or beyond the world's edge: the visible area, clipped to the world.
        const GeoRectF area = getVisibleArea();
        std::swprintf(text, 128, L"%f|%f|%f|%f|", static_cast<double>(area.x0),
                      static_cast<double>(area.y0), static_cast<double>(area.x1),
                      static_cast<double>(area.y1));
        return text;
    }
    // Six decimals hold a microdegree exactly as written: centre 8500000 with half width 250000
    // gives 8.250000 and 8.750000.
    std::swprintf(text, 128, L"%f|%f|%f|%f|", (centre.x - halfWidth) / 1e6,
                  (centre.y - halfHeight) / 1e6, (centre.x + halfWidth) / 1e6,
                  (centre.y + halfHeight) / 1e6);
    return text;
}

// Restores a view written by getViewStateText. True means the rectangle was shown. A rectangle
// that is empty or reaches outside the map shows the whole map and returns false; without a loaded
// map or in a 3D view the call returns false and leaves the view alone.
bool MapControlImpl::setViewStateText(const std::wstring& text) {
    GeoRectF world{};
    if (drawer_ == nullptr || !drawer_->IsMapLoaded() || host_ == nullptr || view3D_ ||
        !drawer_->GetMapBounds(world))
        return false;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t start = 0;
    // Reads up to four fields. Missing ones and a "-" stay 0; a final bar is optional, and after
    // the last field without one, start lies past the text's end and the loop stops.
    for (int i = 0; i < 4 && start < text.size(); ++i) {
        std::size_t end = text.find(L'|', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring token = text.substr(start, end - start);
        if (token != L"-")
            values[i] = std::wcstod(token.c_str(), nullptr);
        start = end + 1;
    }
    const GeoRectF area{static_cast<float>(values[0]), static_cast<float>(values[1]),
                        static_cast<float>(values[2]), static_cast<float>(values[3])};
    if (area.x1 - area.x0 != 0.0f && area.y1 - area.y0 != 0.0f && world.x0 <= area.x0 &&
        world.x1 >= area.x1 && world.y0 <= area.y0 && world.y1 >= area.y1) {
        // From the text's own digits: through single precision the middle would move.
        const auto micro = [](double degrees) {
            // Rounds to the nearest microdegree; a plain cast would cut a product that falls just
            // short of a whole number down by one.
            return static_cast<std::int32_t>(std::llround(degrees * 1e6));
        };
        host_->ShowArea(
            GeoRect{micro(values[0]), micro(values[1]), micro(values[2]), micro(values[3])});
        MapProjection* projection = host_->LockProjection();
        if (projection != nullptr) {
            // Remembers the centre and scale the host really settled on, not the requested ones,
            // as getViewStateText compares against the live projection.
            fittedText_ = text;
            fittedCentre_ = projection->GetCenter();
            fittedScale_ = projection->GetScale();
        }
        host_->UnlockProjection(false);
        return true;
    }
    showWholeMap();
    return false;
}

// The anchor is the pixel of the window at which a followed position is held. It takes effect with
// the next CentreAtAnchor; the view does not move here.
void MapControlImpl::setPositionAnchor(std::int32_t x, std::int32_t y) {
    anchorX_ = x;
    anchorY_ = y;
}

POINT MapControlImpl::getPositionAnchor() {
    return POINT{anchorX_.load(), anchorY_.load()};
}

// The longitude and latitude are copied together under markerLock_, so a paint cannot combine the
// old half of a position with the new half while moveTo writes. A longitude of -1 stands for no
// position.
GeoPointF MapControlImpl::GetMarkerPosition() {
    std::lock_guard<std::mutex> guard(markerLock_);
    return markerPosition_;
}

// Takes a new fix, adjusts the zoom during navigation and passes the matched points on for
// drawing. Fixes are dropped before the first paint, with a negative hdop, or at exactly 0, 0.
void MapControlImpl::onNewPosition(const GPSPosition& position) {
    const GPSFix& fix = position.fix;
    if (!mapReady_ || fix.hdop < 0.0f || (fix.longitude == 0.0f && fix.latitude == 0.0f))
        return;
    // Position lock first, then the window lock: the window cannot be freed under the
    // automatic zoom below.
    CriticalSectionGuard positions(interpolation_.PositionLock());
    CriticalSectionGuard window(windowLock_);
    if (host_ == nullptr)
        return;
    // Written under the position lock, the same one DrawOverlays takes to read it.
    rawPosition_ = GeoPointF{fix.longitude, fix.latitude};
    // With interpolation the whole series of matched points is queued, otherwise just the first
    // one.
    if (!foreignTarget_)
        interpolation_.Queue(position.matcherData, position.matcherText,
                             interpolation10_ ? GPSPosition::kInterpolatedPoints : 1);
    if (navigationMode_) {
        // The speed is read as signed and widened: unknown (-1) becomes the largest speed.
        const auto speed = static_cast<std::uint32_t>(static_cast<std::int32_t>(fix.speed));
        // In 3D the camera is applied for each fix, and with automatic zoom off the entry for an
        // unknown speed is used. In 2D the scale comes from the speed entry and the window's
        // width, and is set only if it differs.
        if (view3D_) {
            ApplyCamera(zoomTables_.select3DEntry(autoZoom3D_ ? speed : ZoomTables::kUnknownSpeed),
                        false);
        } else if (autoZoom2D_) {
            const double scale = ZoomTables::AutoZoomScale(zoomTables_.selectSpeedEntry(speed),
                                                           windowRect_.right - windowRect_.left);
            if (host_->MapWindow::GetScale() != scale)
                host_->SetScale(scale);
        }
    }
    // No interpolation thread runs for an off-screen window: the map goes to the position
    // at once, after the zoom, so that the position lands on the anchor.
    if (foreignTarget_)
        moveTo(position.matcherData[0], position.matcherText[0]);
}

// Records where the vehicle is and then shows it. It runs on the interpolation thread, or inside
// onNewPosition for an off-screen map; there windowLock_ is already held, so the lock must allow
// the same thread to enter twice.
void MapControlImpl::moveTo(const GeoPointF& point, std::int16_t heading) {
    CriticalSectionGuard guard(windowLock_);
    {
        // The inner block releases markerLock_ before the view is moved, so a paint can read the
        // marker's position while a move is under way.
        std::lock_guard<std::mutex> marker(markerLock_);
        markerPosition_ = point;
    }
    markerHeading_ = heading;
    // A suppressed marker or a missing window stops the display, but position and heading above
    // are already stored for later use.
    if (markerSuppressed_ || host_ == nullptr)
        return;
    if (followPosition_) {
        CentreAtAnchor(point, heading);
    } else if (showPosition_) {
        InvalidateRect(host_->GetHwnd(), nullptr, FALSE);
    }
}

// Moves the view so that the point lies under the anchor pixel. The sums are done on a clone of
// the projection, so the live view changes once, in SetView, and no half-finished turn can be
// painted. The caller holds windowLock_ and has checked host_.
void MapControlImpl::CentreAtAnchor(const GeoPointF& point, std::int16_t heading) {
    // The map turns against the vehicle: heading 90 gives a view heading of 270, which puts the
    // driving direction upwards. North-up uses 360, a full turn.
    const double viewHeading = northUpNow_ ? 360.0 : 360.0 - heading;
    MapProjection* projection = host_->LockProjection();
    std::unique_ptr<MapProjection> copy = projection != nullptr ? projection->Clone() : nullptr;
    host_->UnlockProjection(false);
    if (copy == nullptr)
        return;
    copy->SetHeading(viewHeading);
    const GeoPoint p = DegreesToMicroDegrees(point);
    const GeoPoint c = copy->GetCenter();
    const GeoPoint q = copy->ScreenToGeo(ScreenPoint{anchorX_ * 100, anchorY_ * 100});
    // The centre shifts by the gap between the point and what lies under the anchor. With centre
    // latitude 47200000, anchor latitude 47190000 and a position at 47300000, the new centre is
    // 47310000, so the anchor then shows about 47300000.
    const GeoPoint centre{p.x + c.x - q.x, p.y + c.y - q.y};
    host_->SetView(MicroDegreesToDegrees(centre), viewHeading, 0.0);
}

// Switching on moves the view to the last known position at once. That needs a painted map and a
// position whose longitude is not the -1 placeholder; otherwise just the flag changes.
void MapControlImpl::setCentered(bool on) {
    if (on == centered_)
        return;
    centered_ = on;
    if (on) {
        CriticalSectionGuard guard(windowLock_);
        const GeoPointF position = GetMarkerPosition();
        if (host_ != nullptr && mapReady_ && position.x != -1.0f)
            CentreAtAnchor(position, static_cast<std::int16_t>(markerHeading_.load()));
    }
    FireMapChanged();
}

void MapControlImpl::setShowPOIs(bool on) {
    if (on == showPois_)
        return;
    showPois_ = on;
    invalidate();
}

// The values 360, 360 and -1, -1 mean no marker; OnDrawPhase tests for exactly these, so both
// places must agree.
void MapControlImpl::resetRouteDisplay() {
    routeDrawer_.ClearRoute();
    firstMarkerPoint_ = GeoPointF{360.0f, 360.0f};
    secondMarkerPoint_ = GeoPointF{-1.0f, -1.0f};
    invalidate();
}

RouteManagerPtr MapControlImpl::getRoute() {
    std::lock_guard<std::mutex> guard(routeManagerLock_);
    return routeManager_;
}

// During navigation one target is enough, otherwise there must be at least two: a manager with a
// single target gives true while navigating and false when not.
bool MapControlImpl::hasRoute() {
    const RouteManagerPtr routeManager = getRoute();
    if (!routeManager)
        return false;
    return routeManager->getTargetCount() > (navigationActive_ ? 0u : 1u);
}

// Clears the route manager itself, which other holders of the same pointer see as well;
// resetRouteDisplay clears just what is drawn.
void MapControlImpl::resetMapState() {
    if (const RouteManagerPtr routeManager = getRoute())
        routeManager->clear();
}

// The pointer is swapped under its own lock and the drawer is told afterwards, outside it. Before
// the first paint it is merely stored, and FirstPaint passes it on.
void MapControlImpl::setRoute(const RouteManagerPtr& routeManager) {
    {
        std::lock_guard<std::mutex> guard(routeManagerLock_);
        routeManager_ = routeManager;
    }
    if (mapReady_)
        routeDrawer_.setRouteManager(routeManager);
}

void MapControlImpl::setRouteIntoContext(bool on) {
    if (on == routeIntoContext_)
        return;
    routeIntoContext_ = on;
    invalidate();
}

void MapControlImpl::OnNavigationStateChanged(bool navigating) {
    navigationActive_ = navigating;
    if (!navigating)
        routeDrawer_.ClearRoute();
}

void MapControlImpl::OnRouteCalculated() {
    if (mapReady_)
        routeDrawer_.setRouteManager(getRoute());
}

void MapControlImpl::FitArea(GeoRectF area) {
    area.Inflate(GeoPointF{(area.x1 - area.x0) / 4.0f, (area.y1 - area.y0) / 4.0f});
    if (area.x1 - area.x0 == 0.0f)
        return;
    // The order matters. Leaving navigation copies the current orientation into the browsing
    // setting, and setNorthUpBrowsing acts on the view only outside navigation, so it comes after.
    // Navigation and following end before ShowArea, or the next position would zoom or centre the
    // map away again.
    setNavigationMode(false);
    setFollowPosition(false);
    setNorthUpBrowsing(true);
    if (host_ != nullptr)
        host_->ShowArea(area);
}

// Frames the drawn route if there is one, else the targets. Before the first paint the request is
// noted and FirstPaint carries it out. With neither route nor targets the area stays empty and
// FitArea ignores it.
void MapControlImpl::zoomToRoute() {
    if (!mapReady_) {
        zoomToRoutePending_ = true;
        return;
    }
    zoomToRoutePending_ = false;
    GeoRectF area{0.0f, 0.0f, 0.0f, 0.0f};
    const RouteManagerPtr routeManager = getRoute();
    if (routeDrawer_.HasRoute()) {
        area = routeDrawer_.getBounds();
    } else if (routeManager && routeManager->getTargetCount() > 0) {
        // The targets' bounding rectangle.
        bool first = true;
        for (std::size_t i = 0; i < routeManager->getTargetCount(); ++i) {
            GeoPointF p{};
            IRouteTarget* target = routeManager->getTarget(i);
            if (target == nullptr || !target->getPosition(p))
                continue;
            // The first usable target starts the rectangle; extending the initial 0, 0 instead
            // would stretch it to that point. Targets at 8.0, 47.0 and 8.4, 47.2 give 8.0 to 8.4
            // by 47.0 to 47.2.
            if (first)
                area = GeoRectF{p.x, p.y, p.x, p.y};
            else
                area.Extend(p);
            first = false;
        }
    }
    FitArea(area);
}

// Frames the vehicle and the next target. Outside navigation, or when the position source is
// missing or has no position, it falls back to zoomToRoute. A request made before the first paint
// uses the same pending flag.
void MapControlImpl::zoomToRouteAndPosition() {
    if (!mapReady_) {
        zoomToRoutePending_ = true;
        return;
    }
    zoomToRoutePending_ = false;
    GeoPointF position{};
    if (!navigationActive_ || !positionSource_ || !positionSource_(position)) {
        zoomToRoute();
        return;
    }
    GeoRectF area{position.x, position.y, position.x, position.y};
    const RouteManagerPtr routeManager = getRoute();
    if (routeManager && routeManager->getTargetCount() > 0) {
        GeoPointF next{};
        IRouteTarget* target = routeManager->getNextTarget();
        if (target != nullptr && target->getPosition(next))
            area.Extend(next);
    }
    area.Normalize();
    FitArea(area);
}

std::int32_t MapControlImpl::getHorizonLine() {
    if (host_ == nullptr || !mapReady_ || !is3DActive())
        return 0;
    MapProjection* projection = host_->LockProjection();
    const std::int32_t row = projection != nullptr ? projection->GetHorizonRow() : 0;
    host_->UnlockProjection(false);
    return row;
}

GeoPointF MapControlImpl::screenToGeo(const POINT& point) {
    return host_ != nullptr ? host_->MapWindow::ScreenToGeo(PixelPoint{point.x, point.y})
                            : GeoPointF{0.0f, 0.0f};
}

POINT MapControlImpl::geoToScreen(const GeoPointF& point) {
    if (host_ == nullptr)
        return POINT{0, 0};
    const PixelPoint p = host_->MapWindow::GeoToScreen(point);
    return POINT{p.x, p.y};
}

bool MapControlImpl::isPointVisible(const GeoPointF& point) {
    if (host_ == nullptr)
        return false;
    POINT p{};
    if (!ScreenPointOf(point, p))
        return false;
    MapProjection* projection = host_->LockProjection();
    const bool visible = projection != nullptr && projection->IsPixelInView(PixelPoint{p.x, p.y});
    host_->UnlockProjection(false);
    return visible;
}

// Converts degrees to a window pixel through the projection, whose hundredths of a pixel are
// divided down to whole ones. On false, out is unchanged. Callers must have checked host_.
bool MapControlImpl::ScreenPointOf(const GeoPointF& point, POINT& out) {
    MapProjection* projection = host_->LockProjection();
    if (projection == nullptr) {
        host_->UnlockProjection(false);
        return false;
    }
    // The projection maps to the tilted screen itself in a 3D view.
    const PixelPoint p = DividePointBy100(projection->GeoToScreen(DegreesToMicroDegrees(point)));
    host_->UnlockProjection(false);
    out = POINT{p.x, p.y};
    return true;
}

// --- Drawing callbacks.

void MapControlImpl::OnDrawModeQuery(HDC, DWORD* mode) {
    // Both flags start afresh with each draw, so that OnDrawPhase and OnRouteDrawPhase put their
    // overlays on once per draw, however many groups follow.
    phaseOneDrawn_ = false;
    navigatedRouteDrawn_ = false;
    // The map drawer calls the draw phases only with its begin-group bit.
    *mode = (drawRequest_ ? 2u : 6u) | MapSetDrawer::kCallBeginGroup;
}

void MapControlImpl::OnLevelQuery(const MapWindowHost::FilterTypeArgs& args) {
    // Type codes from 400 upwards get bit 0 added to the result; 399 and below keep what they had.
    if (args.typeCode >= 400)
        *args.result |= 1;
}

// Hands each polyline of the route to the host as an overlay in the given style. The targets are
// drawn directly into the device context, and only if routeIntoContext_ is set.
void MapControlImpl::DrawRoute(std::uint32_t style, bool fromMatched, HDC dc) {
    RouteDrawer::Polylines polylines;
    routeDrawer_.calculateRoute(polylines, fromMatched);
    for (const std::vector<GeoPointF>& line : polylines)
        host_->SetOverlayPolyline(style, line);
    if (routeIntoContext_)
        routeDrawer_.drawTargets(dc);
}

void MapControlImpl::DrawCircle(HDC dc, const GeoPointF& point, std::int32_t radius,
                                COLORREF colour) {
    POINT p{};
    if (!ScreenPointOf(point, p))
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, p.x - radius, p.y - radius, p.x + radius, p.y + radius);
    // The old pen and brush go back into the context first, because GDI objects must not be
    // deleted while selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Runs as each group of the map drawer begins: it draws overlays at the right depth and adds bits
// to the result that tell the drawer what to ask or call. The phase is in the upper 16 bits of the
// group, so 0x00020005 is phase 2.
void MapControlImpl::OnDrawPhase(const MapWindowHost::GroupFilterArgs& args) {
    if (host_ == nullptr)
        return;
    const DWORD phase = args.group >> 16;
    const double scale = host_->MapWindow::GetScale();
    // The first phase's overlays go over the roads: they are drawn once the line groups are
    // done, as the first group past them (or the closing group) begins.
    if (phase > 1 && !phaseOneDrawn_) {
        phaseOneDrawn_ = true;
        if (!highlightIds_.empty())
            host_->DrawOverlayObjects(highlightIds_, firstMarkerWidth_ & 0xFFFF,
                                      firstMarkerColour_);
        // All highlighted polylines are strung together and passed as one overlay line.
        std::vector<GeoPointF> joined;
        for (const std::vector<GeoPointF>& line : highlightPolylines_)
            joined.insert(joined.end(), line.begin(), line.end());
        if (!joined.empty())
            host_->SetOverlayPolyline(kHighlightStyle, joined);
        // Here the route is drawn while no navigation runs. During navigation OnRouteDrawPhase
        // draws it instead, in another style and from the matched route, so the two do not
        // overlap.
        if (mapReady_ && !navigationActive_)
            DrawRoute(kRouteStyle, false, args.dc);
        if (scale < kMarkerScaleThreshold &&
            !(firstMarkerPoint_.x == 360.0f && firstMarkerPoint_.y == 360.0f))
            DrawCircle(args.dc, firstMarkerPoint_, 3 * firstMarkerWidth_, firstMarkerColour_);
    }
    if (phase == 3) {
        if (scale < kMarkerScaleThreshold && secondMarkerPoint_.x != -1.0f &&
            secondMarkerWidth_ > 0)
            DrawCircle(args.dc, secondMarkerPoint_, secondMarkerWidth_, secondMarkerColour_);
    }
    if (mapReady_ && navigationActive_)
        *args.result |= MapSetDrawer::kCallEndGroup;
    // A group up to 0xFFFF is one of phase 0.
    if (args.group <= 0xFFFF && !drawRequest_)
        *args.result |= MapSetDrawer::kFilterObjectTypes;
    if (!showPois_)
        *args.result |= MapSetDrawer::kFilterObjects;
}

// Hides points of interest by skipping objects with a single point; streets and areas have more
// and remain. OnDrawPhase sets kFilterObjects under the same showPois_ condition, and the two must
// stay in step.
void MapControlImpl::OnObjectQuery(const MapWindowHost::FilterObjectArgs& args) {
    if (!showPois_ && !args.object.IsEmpty() && args.object->GetPointCount() == 1)
        *args.result |= MapSetDrawer::kSkipObject;
}

void MapControlImpl::OnRouteDrawPhase(HDC dc, DWORD phase) {
    // Over the roads too: once the line groups are done.
    if (host_ == nullptr || (phase >> 16) <= 1 || navigatedRouteDrawn_)
        return;
    navigatedRouteDrawn_ = true;
    if (mapReady_ && navigationActive_)
        DrawRoute(kNavigatedRouteStyle, true, dc);
}

// The list is replaced as a whole under its lock, and the repaint is requested after the lock is
// released.
void MapControlImpl::setBlockedRoads(const std::vector<BlockedRoad>& roads) {
    {
        std::lock_guard<std::mutex> guard(blockedRoadsLock_);
        blockedRoads_ = roads;
    }
    invalidate();
}

std::vector<BlockedRoad> MapControlImpl::getBlockedRoads() {
    std::lock_guard<std::mutex> guard(blockedRoadsLock_);
    return blockedRoads_;
}

// Works on a copy, so the lock is not held during drawing and setBlockedRoads may be called
// meanwhile. Points that cannot be projected are left out, and a road with fewer than two points
// left is not drawn.
void MapControlImpl::DrawBlockedRoads(HDC dc) {
    const std::vector<BlockedRoad> roads = getBlockedRoads();
    if (roads.empty())
        return;
    HPEN pen = CreatePen(PS_SOLID, kBlockedRoadWidth, kBlockedRoadColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const BlockedRoad& road : roads) {
        std::vector<POINT> points;
        for (const GeoPointF& point : road.shape) {
            POINT p{};
            if (ScreenPointOf(point, p))
                points.push_back(p);
        }
        if (points.size() >= 2)
            Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Draws over the finished map: blocked roads first, then the vehicle marker and the raw position,
// and listeners of overlayPainted_ last, so their drawing lies on top. A suppressed marker hides
// the raw position too.
void MapControlImpl::DrawOverlays(HDC dc) {
    if (host_ == nullptr)
        return;
    DrawBlockedRoads(dc);
    if (!markerSuppressed_) {
        // The paint takes no window lock: a move step holds it while it moves the view.
        const GeoPointF marker = GetMarkerPosition();
        POINT p{};
        // The -1 placeholder is tested before projecting, as it would otherwise be taken for a
        // real place.
        if (showPosition_ && marker.x != -1.0f && isPointVisible(marker) &&
            ScreenPointOf(marker, p)) {
            MapProjection* projection = host_->LockProjection();
            const std::int32_t tilt = projection != nullptr ? projection->GetTilt() : 0;
            const double heading = projection != nullptr ? projection->GetHeading() : 0.0;
            host_->UnlockProjection(false);
            // The marker points along the drive: the vehicle's heading less the map's turn.
            marker_.Draw(dc, windowRect_.right - windowRect_.left,
                         windowRect_.bottom - windowRect_.top, p.x, p.y,
                         markerHeading_ - (360.0 - heading), tilt);
        }
        GeoPointF raw{};
        {
            CriticalSectionGuard guard(interpolation_.PositionLock());
            raw = rawPosition_;
        }
        // The raw position is a filled square of 8 by 8 pixels; FillRect leaves out the right and
        // bottom edges.
        if (showRawPosition_ && raw.x != -1.0f && ScreenPointOf(raw, p)) {
            const RECT square{p.x - 4, p.y - 4, p.x + 4, p.y + 4};
            HBRUSH brush = CreateSolidBrush(rawPositionColour_);
            FillRect(dc, &square, brush);
            DeleteObject(brush);
        }
    }
    const double scale = host_->MapWindow::GetScale();
    // Scale changes are noticed here, at paint time, so a change by any route is reported, and
    // several between two paints lead to one report.
    if (scale != lastReportedScale_) {
        lastReportedScale_ = scale;
        scaleChanged_.emit(scale);
    }
    overlayPainted_.emit(dc);
}

// --- Targets and streets.

void MapControlImpl::clearHighlights() {
    highlightIds_.clear();
    highlightPolylines_.clear();
    secondMarkerPoint_ = GeoPointF{-1.0f, -1.0f};
    firstMarkerPoint_ = GeoPointF{360.0f, 360.0f};
}

void MapControlImpl::SetMarkerPoints(const GeoPointF& first, const GeoPointF& second) {
    firstMarkerPoint_ = first;
    secondMarkerPoint_ = second;
}

// The old polylines go first, so an empty list or a missing drawer leaves no highlight. The mask
// drops the id's upper four bits before the lookup: 0x30001234 is looked up as 0x00001234.
void MapControlImpl::setHighlightStreets(const std::vector<StreetRecord>& records) {
    highlightPolylines_.clear();
    if (records.empty() || drawer_ == nullptr)
        return;
    std::vector<GeoPointF> chain;
    for (std::size_t i = 0; i < records.size(); ++i) {
        OverlayDrawObject object;
        // Objects that are missing or hold no points are skipped.
        if (!drawer_->GetMapObject(records[i].objectId & 0x0FFFFFFF, object) ||
            object.points.empty())
            continue;
        if (chain.empty()) {
            chain = object.points;
        } else {
            const GeoPointF c = chain.front();
            const GeoPointF& first = object.points.front();
            const GeoPointF& last = object.points.back();
            const double dA = std::fabs(static_cast<double>(first.x) - c.x) +
                              std::fabs(static_cast<double>(first.y) - c.y);
            const double dB = std::fabs(static_cast<double>(last.x) - c.x) +
                              std::fabs(static_cast<double>(last.y) - c.y);
            if (dA <= dB)
                chain = object.points;
            else
                chain.assign(object.points.rbegin(), object.points.rend());
        }
        highlightPolylines_.push_back(chain);
    }
}

// Searches a square around the point whose size follows the scale: at scale 100 the margin starts
// at 0.0075 degrees. It returns an empty pointer when nothing turns up within ten tries.
MapObjectPtr MapControlImpl::findObjectAt(const GeoPointF& point) {
    if (drawer_ == nullptr)
        return MapObjectPtr();
    const double scale = getScale();
    const auto d = static_cast<float>(scale * 7.5e-5);
    GeoRectF area{point.x, point.y, point.x, point.y};
    area.Inflate(GeoPointF{d, d});
    MapObjectPtr found;
    for (int i = 1; i <= 10; ++i) {
        found = drawer_->FindNearestObject(area, static_cast<float>(scale), kFindSelector);
        if (!found.IsEmpty())
            break;
        // The steps themselves grow, 0.0001, 0.0002 and so on, so the tenth try has 0.0045 degrees
        // more margin than the first.
        const float grow = 0.0001f * static_cast<float>(i);
        area.Inflate(GeoPointF{grow, grow});
    }
    return found;
}

// Joins the bounds of the objects that can be loaded and skips the rest. The first one starts the
// rectangle. On false, out keeps its earlier content.
bool MapControlImpl::streetRect(const std::vector<std::uint32_t>& ids, GeoRectF& out) {
    bool found = false;
    for (std::uint32_t id : ids) {
        OverlayDrawObject object;
        if (drawer_ == nullptr || !drawer_->GetMapObject(id & 0x0FFFFFFF, object))
            continue;
        if (found)
            out.Union(object.bounds);
        else
            out = object.bounds;
        found = true;
    }
    return found;
}

// With mark set, the first point of the street's first segment becomes the first marker; otherwise
// its segments are added to the highlighted ids. Ids add up over several calls until
// clearHighlights. The view changes only when frame is set and at least one segment has bounds.
void MapControlImpl::showStreet(std::uint32_t streetId, bool frame, bool mark) {
    if (host_ == nullptr || !streetIndexSource_)
        return;
    const StreetIndexPtr index = streetIndexSource_();
    if (!index)
        return;
    // A street index object (street or point of interest) by its map object id, else by its
    // key, which the targets hold.
    SearchResultPtr street;
    index->GetStreet(street, streetId, nullptr, 0);
    if (!street)
        index->GetStreetByKey(street, streetId, 0);
    if (!street)
        return;
    const std::vector<std::uint32_t> ids = street->GetSegmentIds();
    if (!mark) {
        highlightIds_.insert(highlightIds_.end(), ids.begin(), ids.end());
    } else if (!ids.empty()) {
        OverlayDrawObject first;
        if (drawer_ != nullptr && drawer_->GetMapObject(ids.front() & 0x0FFFFFFF, first) &&
            !first.points.empty())
            firstMarkerPoint_ = first.points.front();
    }
    GeoRectF area{};
    if (!frame || !streetRect(ids, area))
        return;
    area.Inflate(GeoPointF{0.0008f, 0.0008f});
    host_->ShowArea(area);
    // Fitted again with the visible area's lower edge 38 pixels higher up the screen.
    const GeoRectF visible = host_->MapWindow::GetVisibleArea();
    PixelPoint corner = host_->MapWindow::GeoToScreen(GeoPointF{visible.x0, visible.y0});
    corner.y -= 38;
    const GeoPointF moved = host_->MapWindow::ScreenToGeo(corner);
    host_->ShowArea(GeoRectF{moved.x, moved.y, visible.x1, visible.y1});
}

// The id is highlighted even when the object cannot be loaded or no framing is wanted; loading
// matters just for the bounds.
void MapControlImpl::showObject(std::uint32_t objectId, bool frame) {
    if (host_ == nullptr)
        return;
    highlightIds_.push_back(objectId);
    OverlayDrawObject object;
    if (!frame || drawer_ == nullptr || !drawer_->GetMapObject(objectId & 0x0FFFFFFF, object))
        return;
    GeoRectF area = object.bounds;
    area.Inflate(GeoPointF{0.0008f, 0.0008f});
    host_->ShowArea(area);
}

// The point also becomes the first marker, which OnDrawPhase draws as a circle once the scale is
// below its threshold.
void MapControlImpl::centreOnPoint(const GeoPointF& point) {
    if (host_ == nullptr)
        return;
    firstMarkerPoint_ = point;
    host_->SetView(point, -360.0, 0.8);
}

// Shows a target by the part that kind names. The browsing view is set and old highlights are
// cleared even for a null target, which thereby serves to remove the last one.
void MapControlImpl::showTarget(TargetHandle target, std::int32_t kind) {
    setNavigationMode(false);
    setFollowPosition(false);
    setNorthUpBrowsing(true);
    clearHighlights();
    if (!target)
        return;
    GeoPointF point{};
    switch (kind) {
    case 1: {
        GeoRectF area{};
        if (host_ != nullptr && target->getCityRect(area)) {
            area.Inflate(GeoPointF{0.0001f, 0.0001f});
            host_->ShowArea(area);
        }
        break;
    }
    case 2:
        showStreet(target->getStreetObjectId(), true, false);
        break;
    case 3:
        if (target->hasStreetObject())
            showStreet(target->getStreetObjectId(), false, false);
        else if (target->hasStreet() && target->getCoordinates(point))
            centreOnPoint(point);
        showObject(target->getMapPoiId(), true);
        break;
    case 4:
        if (target->hasStreetObject())
            showStreet(target->getStreetObjectId(), false, false);
        else
            showObject(target->getHouseNumberObjectId(), false);
        // Comes after the highlighting, so the view ends on the target's own coordinates and not
        // on the street or house number object.
        if (target->getCoordinates(point))
            centreOnPoint(point);
        break;
    case 5:
        showStreet(target->getIndexObjectId(), true, true);
        break;
    // Picks the most telling part the target has and calls itself with that kind: one with a house
    // number object and a city goes to kind 4, not 1. Coordinates that were moved come before all
    // stored objects. Kinds 1 to 5 do not call showTarget, so the recursion is one level deep.
    case 6:
        if (target->isCoordinatesMoved()) {
            if (target->getPosition(point))
                centreOnPoint(point);
        } else if (target->hasIndexObject()) {
            showTarget(target, 5);
        } else if (target->hasHouseNumberObject()) {
            showTarget(target, 4);
        } else if (target->hasMapPoi()) {
            showTarget(target, 3);
        } else if (target->hasStreetObject()) {
            showTarget(target, 2);
        } else if (target->hasStreet()) {
            if (target->hasSingleStreetId())
                for (std::uint32_t id : target->getStreetIds())
                    showObject(id, true);
        } else if (target->hasCity()) {
            showTarget(target, 1);
        } else if (target->hasCoordinates() && target->getPosition(point)) {
            centreOnPoint(point);
        }
        break;
    default:
        break;
    }
}

// Fills a new target from a record that holds nothing but the coordinates set here. A target is
// returned only if the record reports kFilled; any other outcome gives an empty handle, so callers
// need not deal with a half-filled target.
TargetHandle MapControlImpl::createTargetAt(const GeoPointF& point) {
    if (facade_ == nullptr)
        return TargetHandle();
    StoredTargetHandle record = StoredTargetRecord::Make(facade_);
    TargetHandle target = TargetImpl::Make(facade_);
    if (!record || !target)
        return TargetHandle();
    record->x = point.x;
    record->y = point.y;
    return record->fillTarget(target, true) == StoredTargetRecord::kFilled ? target
                                                                           : TargetHandle();
}

// The window is checked here because screenToGeo answers 0, 0 without one, which would otherwise
// be looked up as a real place.
TargetHandle MapControlImpl::createTargetAtScreenPoint(const POINT& point) {
    if (host_ == nullptr)
        return TargetHandle();
    return createTargetAt(screenToGeo(point));
}
