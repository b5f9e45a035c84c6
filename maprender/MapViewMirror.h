#pragma once
// The transform that follows the front one: whenever the front's projection changes, the
// mirror becomes a copy of the front. While a paint runs, changes from other threads are
// made on the mirror and reach the front at the paint's commit (MapViewPair).

#include "framework/core/ConnectionList.h"
#include "maprender/MapViewTransform.h"

class MapViewMirror : public MapViewTransform {
public:
    // Built on the front's world rectangle and subscribed to its ProjectionChanged event.
    // The front must outlive the mirror.
    explicit MapViewMirror(MapViewTransform& front);
    // Leaves the front's event first.
    ~MapViewMirror() override;

    // Makes the mirror a copy of the front: its perspective settings, a clone of the given
    // projection, and the projection's centre, scale and viewport.
    void OnProjectionChanged(MapProjection* projection);

    // Subscribes to / leaves the front's ProjectionChanged event (the commit leaves it
    // while it copies, so its changes do not echo back).
    void Follow();
    void Unfollow();

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    vexo::ConnectionList connections_;
    MapViewTransform* front_;
};
