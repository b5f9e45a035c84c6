#include "navlib/MapControlImpl.h"

#include "framework/core/CriticalSectionGuard.h"
#include "maprender/MapWindowHost.h"
#include "maprender/PerspectiveProjection.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <cstdio>
#include <cwchar>

MapControlImpl::MapControlImpl(MapInterpolation::Clock* clock)
    : interpolation_(
          [this](const GeoPointF& point, std::int16_t heading) { moveTo(point, heading); }, clock) {
}

MapControlImpl::~MapControlImpl() {
    destroyMapWindow();
}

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

bool MapControlImpl::createMapWindow(HWND parent, std::int32_t left, std::int32_t top,
                                     std::int32_t right, std::int32_t bottom) {
    if (host_ != nullptr)
        destroyMapWindow();
    CriticalSectionGuard guard(windowLock_);
    auto host = std::make_unique<MapWindowHost>();
    windowRect_ = RECT{left, top, right, bottom};
    if (!host->Create(parent, &windowRect_, kWindowStyle, 0))
        return false;
    host_ = std::move(host);
    zoomTables_.setZoomTables(ZoomTables::kDefaultSpeedTable, ZoomTables::kDefault3DTable);
    northUpNow_ = northUpBrowsing_.load();
    host_->EnableCompositor(false, nullptr);
    host_->SetMapDrawer(drawer_);
    host_->OverlayPaintList()->connect(this, &MapControlImpl::OnWindowPainted);
    ApplyView(false);
    view3D_ = host_->GetPerspectiveSettings().enabled != 0;
    ApplyScaleLimits();
    interpolation_.Start();
    return true;
}

bool MapControlImpl::destroyMapWindow() {
    // The thread ends before the window lock is taken: a move step never meets a window
    // being destroyed.
    interpolation_.Stop();
    CriticalSectionGuard guard(windowLock_);
    if (host_ == nullptr)
        return false;
    host_->OverlayPaintList()->disconnect(this);
    if (host_->GetHwnd() != nullptr)
        DestroyWindow(host_->GetHwnd());
    mapReady_ = false;
    host_.reset();
    return true;
}

HWND MapControlImpl::getWindowHandle() {
    return host_ != nullptr ? host_->GetHwnd() : nullptr;
}

void MapControlImpl::invalidate() {
    if (host_ != nullptr)
        host_->Invalidate();
}

void MapControlImpl::OnWindowPainted(HDC*) {
    interpolation_.PaintingDone();
    if (!mapReady_) {
        if (!followPosition_)
            host_->EnableCompositor(true, nullptr);
        mapReady_ = true;
    }
    mapPainted_.emit(0);
}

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

void MapControlImpl::setFollowPosition(bool on) {
    if (on == followPosition_)
        return;
    if (on) {
        if (host_ == nullptr)
            return;
        host_->EnableCompositor(false, nullptr);
    } else if (host_ != nullptr && mapReady_) {
        host_->EnableCompositor(true, nullptr);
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

void MapControlImpl::ApplyCamera(const Zoom3DEntry& entry, bool switching) {
    MapProjection* projection = host_->LockProjection();
    auto* perspective = dynamic_cast<PerspectiveProjection*>(projection);
    if (perspective != nullptr) {
        const Zoom3DCamera camera = ZoomTables::CameraFor(
            entry, windowRect_.bottom - windowRect_.top, displayScaleFactor_, switching);
        PerspectiveSettings settings;
        settings.enabled = 1;
        settings.tilt = camera.tilt;
        settings.viewerDistance = camera.setEyeDistance ? camera.eyeDistance : -1;
        settings.nearOffset = -1;
        settings.depthScale = camera.setPerspectiveFactor ? camera.perspectiveFactor : 0.0f;
        perspective->ApplySettings(settings);
        perspective->SetScale(camera.scale);
    }
    host_->UnlockProjection(true);
}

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
    if (on)
        setNorthUpNavigating(!navigationMode_);
}

void MapControlImpl::setNightMode(bool night) {
    nightMode_ = night;
    // The window lock keeps the host alive meanwhile; it draws under a lock of its own.
    CriticalSectionGuard guard(windowLock_);
    if (host_ == nullptr)
        return;
    host_->SetNightMode(night);
    host_->Invalidate();
}

void MapControlImpl::set3DWhileNavigating(bool on) {
    view3DWhileNavigating_ = on;
    if (navigationMode_)
        set3DView(on);
}

bool MapControlImpl::is3DActive() {
    return host_ != nullptr && host_->GetPerspectiveSettings().enabled != 0;
}

void MapControlImpl::ApplyScaleLimits() {
    if (host_ != nullptr)
        host_->SetScaleLimits(minimumScale_ / displayScaleFactor_,
                              maximumScale_ / displayScaleFactor_);
}

void MapControlImpl::setDisplayScaleFactor(float factor) {
    if (!(factor > 0.0f) || factor == displayScaleFactor_)
        return;
    displayScaleFactor_ = factor;
    ApplyScaleLimits();
}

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

double MapControlImpl::getScale() {
    return host_ != nullptr && mapReady_ ? host_->MapWindow::GetScale() : -1.0;
}

void MapControlImpl::setScale(double scale) {
    if (host_ != nullptr)
        host_->SetScale(scale);
}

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

void MapControlImpl::showWholeMap() {
    GeoRectF world{};
    if (drawer_ == nullptr || !drawer_->IsMapLoaded() || host_ == nullptr || view3D_ ||
        !drawer_->GetMapBounds(world))
        return;
    host_->ShowArea(world);
    if (host_->MapWindow::GetScale() > 6400.0 / displayScaleFactor_)
        host_->SetScale(6400.0 / displayScaleFactor_);
}

std::wstring MapControlImpl::getViewStateText() {
    if (host_ == nullptr)
        return {};
    const GeoRectF area = getVisibleArea();
    wchar_t text[128];
    std::swprintf(text, 128, L"%f|%f|%f|%f|", static_cast<double>(area.x0),
                  static_cast<double>(area.y0), static_cast<double>(area.x1),
                  static_cast<double>(area.y1));
    return text;
}

bool MapControlImpl::setViewStateText(const std::wstring& text) {
    GeoRectF world{};
    if (drawer_ == nullptr || !drawer_->IsMapLoaded() || host_ == nullptr || view3D_ ||
        !drawer_->GetMapBounds(world))
        return false;
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t start = 0;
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
        host_->ShowArea(area);
        return true;
    }
    showWholeMap();
    return false;
}

void MapControlImpl::setPositionAnchor(std::int32_t x, std::int32_t y) {
    anchorX_ = x;
    anchorY_ = y;
}

POINT MapControlImpl::getPositionAnchor() {
    return POINT{anchorX_.load(), anchorY_.load()};
}

GeoPointF MapControlImpl::GetMarkerPosition() {
    CriticalSectionGuard guard(windowLock_);
    return markerPosition_;
}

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
    rawPosition_ = GeoPointF{fix.longitude, fix.latitude};
    interpolation_.Queue(position.matcherData, position.matcherText,
                         interpolation10_ ? GPSPosition::kInterpolatedPoints : 1);
    if (!navigationMode_)
        return;
    // The speed is read as signed and widened: unknown (-1) becomes the largest speed.
    const auto speed = static_cast<std::uint32_t>(static_cast<std::int32_t>(fix.speed));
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

void MapControlImpl::moveTo(const GeoPointF& point, std::int16_t heading) {
    CriticalSectionGuard guard(windowLock_);
    markerPosition_ = point;
    if (markerSuppressed_ || host_ == nullptr)
        return;
    if (followPosition_) {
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
        const GeoPoint centre{p.x + c.x - q.x, p.y + c.y - q.y};
        host_->SetView(MicroDegreesToDegrees(centre), viewHeading, 0.0);
    } else if (showPosition_) {
        InvalidateRect(host_->GetHwnd(), nullptr, FALSE);
    }
}
