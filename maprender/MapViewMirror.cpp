#include "maprender/MapViewMirror.h"

MapViewMirror::MapViewMirror(MapViewTransform& front)
    : MapViewTransform(front.GetWorldRect()), front_(&front) {
    // Subscribed and copied under the front's lock, so no change of the front falls in
    // between: from here on the mirror is a copy of the front.
    front.LockProjection();
    Follow();
    OnProjectionChanged(front.Projection());
    front.UnlockProjection();
}

MapViewMirror::~MapViewMirror() {
    // Only a live subscription touches the front: when the front ended first, its event
    // has already removed the connection from this list.
    if (!connections_.empty()) {
        Unfollow();
    }
}

void MapViewMirror::Follow() {
    front_->Connect(front_->ProjectionChanged(), this, &MapViewMirror::OnProjectionChanged);
}

void MapViewMirror::Unfollow() {
    front_->Disconnect(front_->ProjectionChanged(), this);
}

void MapViewMirror::OnProjectionChanged(MapProjection* projection) {
    if (projection == nullptr) {
        return;
    }
    LockProjection();
    SetPerspectiveSettings(front_->GetPerspectiveSettings());
    SetProjection(projection->Clone());
    SetCenter(projection->GetCenter());
    SetScale(projection->GetScale());
    const ViewportSize viewport = projection->GetViewport();
    SetViewportSize(viewport.width, viewport.height);
    UnlockProjection();
}
