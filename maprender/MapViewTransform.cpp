#include "maprender/MapViewTransform.h"

#include "maprender/LinearProjection.h"

#include <utility>

MapViewTransform::MapViewTransform(const GeoRect& world) : MapViewState(world) {}

MapViewTransform::~MapViewTransform() {
    while (projectionHolder_.load() == GetCurrentThreadId() && projectionHolds_ != 0) {
        UnlockProjection();
    }
}

PixelPoint MapViewTransform::GeoToPixel(const GeoPoint& point) {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GeoToPixel(point);
}

GeoPoint MapViewTransform::PixelToGeo(const PixelPoint& pixel) {
    CriticalSectionGuard guard(lock_);
    return MapViewState::PixelToGeo(pixel);
}

GeoRect MapViewTransform::GetWorldRect() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetWorldRect();
}

void MapViewTransform::SetScale(double metresPerPixel) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetScale(metresPerPixel);
}

double MapViewTransform::GetScale() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetScale();
}

void MapViewTransform::SetCenter(const GeoPoint& center) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetCenter(center);
}

GeoPoint MapViewTransform::GetCenter() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetCenter();
}

void MapViewTransform::SetHeading(double heading) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetHeading(heading);
}

double MapViewTransform::GetHeading() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetHeading();
}

void MapViewTransform::SetProjection(std::unique_ptr<MapProjection> projection) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetProjection(std::move(projection));
}

void MapViewTransform::SetViewportSize(std::int32_t width, std::int32_t height) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetViewportSize(width, height);
}

ViewportSize MapViewTransform::GetViewportSize() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetViewportSize();
}

void MapViewTransform::ZoomIn() {
    CriticalSectionGuard guard(lock_);
    MapViewState::ZoomIn();
}

void MapViewTransform::ZoomOut() {
    CriticalSectionGuard guard(lock_);
    MapViewState::ZoomOut();
}

void MapViewTransform::ZoomToRect(const GeoRect& rect) {
    CriticalSectionGuard guard(lock_);
    MapViewState::ZoomToRect(rect);
}

GeoRect MapViewTransform::GetVisibleArea() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetVisibleArea();
}

void MapViewTransform::ScrollX(std::int32_t amount, std::int32_t direction) {
    CriticalSectionGuard guard(lock_);
    MapViewState::ScrollX(amount, direction);
}

void MapViewTransform::ScrollY(std::int32_t amount, std::int32_t direction) {
    CriticalSectionGuard guard(lock_);
    MapViewState::ScrollY(amount, direction);
}

void MapViewTransform::ScrollAlongHeadingX(std::int32_t amount, std::int32_t direction) {
    CriticalSectionGuard guard(lock_);
    MapViewState::ScrollAlongHeadingX(amount, direction);
}

void MapViewTransform::ScrollAlongHeadingY(std::int32_t amount, std::int32_t direction) {
    CriticalSectionGuard guard(lock_);
    MapViewState::ScrollAlongHeadingY(amount, direction);
}

void MapViewTransform::SetProjectionType(std::int32_t code) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetProjectionType(code);
}

std::int32_t MapViewTransform::GetProjectionType() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetProjectionType();
}

void MapViewTransform::SetPerspectiveSettings(const PerspectiveSettings& settings) {
    CriticalSectionGuard guard(lock_);
    MapViewState::SetPerspectiveSettings(settings);
}

PerspectiveSettings MapViewTransform::GetPerspectiveSettings() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::GetPerspectiveSettings();
}

bool MapViewTransform::TiltUp() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::TiltUp();
}

bool MapViewTransform::TiltDown() {
    CriticalSectionGuard guard(lock_);
    return MapViewState::TiltDown();
}

void MapViewTransform::FitWorldHeight() {
    CriticalSectionGuard guard(lock_);
    const GeoRect world = MapViewState::GetWorldRect();
    const std::int32_t x = static_cast<std::int32_t>((std::int64_t{world.x0} + world.x1) / 2);
    MapViewState::ZoomToRect(GeoRect{x, world.y0, x, world.y1});
}

void MapViewTransform::FitWorldWidth() {
    CriticalSectionGuard guard(lock_);
    const GeoRect world = MapViewState::GetWorldRect();
    const std::int32_t y = static_cast<std::int32_t>((std::int64_t{world.y0} + world.y1) / 2);
    MapViewState::ZoomToRect(GeoRect{world.x0, y, world.x1, y});
}

void MapViewTransform::InitDefaults() {
    CriticalSectionGuard guard(lock_);
    const GeoRect world = GetWorldRect();
    SetProjection(std::make_unique<LinearProjection>(world));
    SetCenter(world.Center());
    SetScale(10.0);
}

MapProjection* MapViewTransform::LockProjection() {
    lock_.Enter();
    ++projectionHolds_;
    projectionHolder_.store(GetCurrentThreadId());
    return Projection();
}

void MapViewTransform::UnlockProjection() {
    // Only the thread that locked may release; a release without a hold of this thread is
    // ignored, so it cannot leave a section that another thread holds.
    if (projectionHolder_.load() != GetCurrentThreadId() || projectionHolds_ == 0) {
        return;
    }
    if (--projectionHolds_ == 0) {
        projectionHolder_.store(0);
    }
    lock_.Leave();
}

void MapViewTransform::NotifyProjectionChanged() {
    CriticalSectionGuard guard(lock_);
    FireProjectionChanged();
}
