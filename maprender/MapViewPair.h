#pragma once
// The two view transforms of a map window: the front, which painting and every reader
// use, and the mirror, which follows the front and takes the changes that arrive while a
// paint runs (the painting event is signalled). The paint's commit copies the mirror into
// the front at one fixed point, so a paint never sees a view that changes half-way.
//
// Lock order: the front's lock before the mirror's.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "maprender/CountedEventHandle.h"
#include "maprender/MapViewMirror.h"
#include "maprender/MapViewTransform.h"

class MapViewPair {
public:
    using TransformPtr = vexo::RefCntPtr<MapViewTransform, vexo::MTModel>;
    using MirrorPtr = vexo::RefCntPtr<MapViewMirror, vexo::MTModel>;

    // Takes its own reference to the window's painting event (which may be empty: then
    // the front is always the active transform).
    explicit MapViewPair(CountedEventHandle paintingEvent);
    // Releases the painting event, the mirror and the front, in this order.
    ~MapViewPair();
    MapViewPair(const MapViewPair&) = delete;
    MapViewPair& operator=(const MapViewPair&) = delete;

    // Creates the front on the world rectangle (micro-degrees) with its defaults (centre
    // of the world, scale 10) and the mirror as a copy of it. A second Init replaces both.
    bool Init(const GeoRect& world);

    // Null before Init; the mirror while the painting event is signalled; else the front.
    MapViewTransform* Active() const;
    MapViewTransform* Front() const { return front_.get(); }
    MapViewMirror* Mirror() const { return mirror_.get(); }

    // Copies what differs in the mirror into the front, through the front's own setters
    // (which fire its events). A scale change of at most 1e-7 is not copied; headings
    // are compared exactly.
    void Commit();

    // One combined change on the mirror's projection, then a commit at once when nobody
    // holds the front (otherwise the running paint's commit takes it). Centre (-1, -1),
    // heading -360.0 and scale 0.0 leave that value as it is.
    void SetView(const GeoPoint& center, double heading, double scale);

    // Releases a LockProjection of the front; with notify set, first announces the change
    // (the front's ProjectionChanged, which also brings the mirror up to date).
    void UnlockFront(bool notify);

    // The front's world rectangle; zeros before Init.
    GeoRect GetWorldRect() const;

private:
    TransformPtr front_;
    MirrorPtr mirror_;
    CountedEventHandle paintingEvent_;
};
