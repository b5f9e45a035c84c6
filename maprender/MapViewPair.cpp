#include "maprender/MapViewPair.h"

#include <cmath>
#include <memory>
#include <utility>

MapViewPair::MapViewPair(CountedEventHandle paintingEvent)
    : paintingEvent_(std::move(paintingEvent)) {}

MapViewPair::~MapViewPair() {
    paintingEvent_.release();
    mirror_.release();
    front_.release();
}

bool MapViewPair::Init(const GeoRect& world) {
    mirror_.release();
    front_.release();
    auto* front = new MapViewTransform(world);
    front_ = TransformPtr(front);
    if (front_.IsEmpty()) {
        delete front;
        return false;
    }
    front_->InitDefaults();
    auto* mirror = new MapViewMirror(*front_);
    mirror_ = MirrorPtr(mirror);
    if (mirror_.IsEmpty()) {
        delete mirror;
        front_.release();
        return false;
    }
    return true;
}

MapViewTransform* MapViewPair::Active() const {
    if (front_.IsEmpty()) {
        return nullptr;
    }
    if (!mirror_.IsEmpty() && !paintingEvent_.IsEmpty() && paintingEvent_->IsSignalled()) {
        return mirror_.get();
    }
    return front_.get();
}

void MapViewPair::Commit() {
    if (front_.IsEmpty() || mirror_.IsEmpty()) {
        return;
    }
    MapViewTransform& front = *front_;
    MapViewMirror& mirror = *mirror_;
    MapProjection* frontProjection = front.LockProjection();
    if (frontProjection == nullptr) {
        front.UnlockProjection();
        return;
    }
    const std::unique_ptr<MapProjection> snapshot = frontProjection->Clone();
    MapProjection* mirrored = mirror.LockProjection();
    // The front's setters below fire ProjectionChanged: the mirror must not copy them back.
    mirror.Unfollow();

    bool replaced = false;
    auto replace = [&] {
        if (!replaced) {
            front.SetProjection(mirrored->Clone());
            replaced = true;
        }
    };
    const GeoPoint center = mirrored->GetCenter();
    const GeoPoint oldCenter = snapshot->GetCenter();
    if (center.x != oldCenter.x || center.y != oldCenter.y) {
        replace();
        front.SetCenter(center);
    }
    if (std::fabs(snapshot->GetScale() - mirrored->GetScale()) > 1e-7) {
        replace();
        front.SetScale(mirrored->GetScale());
    }
    const ViewportSize viewport = mirrored->GetViewport();
    if (!(viewport == snapshot->GetViewport())) {
        replace();
        front.SetViewportSize(viewport.width, viewport.height);
    }
    if (snapshot->GetHeading() != mirrored->GetHeading()) {
        replace();
        front.SetHeading(mirrored->GetHeading());
    }
    const PerspectiveSettings settings = mirror.GetPerspectiveSettings();
    if (!(settings == front.GetPerspectiveSettings())) {
        front.SetPerspectiveSettings(settings);
    }

    mirror.Follow();
    front.UnlockProjection();
    mirror.UnlockProjection();
}

void MapViewPair::SetView(const GeoPoint& center, double heading, double scale) {
    if (front_.IsEmpty() || mirror_.IsEmpty()) {
        return;
    }
    MapProjection* projection = mirror_->LockProjection();
    if (projection != nullptr) {
        if (scale != 0.0) {
            projection->SetScale(scale);
        }
        if (center.x != -1 || center.y != -1) {
            projection->SetCenter(center);
        }
        if (heading != -360.0) {
            projection->SetHeading(heading);
        }
    }
    mirror_->UnlockProjection();
    if (front_->HolderCount() == 0) {
        Commit();
    }
}

void MapViewPair::UnlockFront(bool notify) {
    if (front_.IsEmpty()) {
        return;
    }
    if (notify) {
        front_->NotifyProjectionChanged();
    }
    front_->UnlockProjection();
}

GeoRect MapViewPair::GetWorldRect() const {
    if (front_.IsEmpty()) {
        return GeoRect{0, 0, 0, 0};
    }
    return front_->GetWorldRect();
}
