#pragma once
// A calculated route as the records and the layers below and above the routing engine hold
// it: a cursor over its elements that also tells the links meeting at the current element's
// junction and the shapes of elements and junction links. The routing engine implements it;
// holders reach a route only through counted pointers, whose counts are interlocked because
// routes pass between the server, the GPS side and the views. One cursor is walked by one
// thread at a time.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "navlib/records/JunctionLink.h"
#include "navlib/records/RouteElementIterator.h"
#include "navlib/records/TaggedGeoPointF.h"

#include <list>
#include <vector>

class Route;

using RoutePtr = vexo::RefCntPtr<Route, vexo::MTModel>;

class Route : public RouteElementIterator {
public:
    // The links of the current element's junction other than the arriving and the outgoing
    // one: into allowed the turn from the arriving link is allowed, into forbidden it is not.
    // Both lists are cleared first and stay empty at the first element.
    virtual void GetJunctionLinks(std::list<JunctionLink>& allowed,
                                  std::list<JunctionLink>& forbidden) = 0;
    // The shape of the element (link id in the tag, start point) at or before the current one,
    // or of a link of the current junction lists; false and empty when there is none.
    virtual bool GetShapeOf(const TaggedGeoPointF& point, std::vector<GeoPointF>& out) = 0;
    // A new cursor on the same route, standing on its first element; empty when it cannot be
    // made.
    virtual RoutePtr NewFromStart() const = 0;
    // A cursor standing where this one stands; empty when it cannot be made.
    virtual RoutePtr Clone() const = 0;
    // Moves to the element before; false when the walk has left the elements.
    virtual bool Previous() = 0;
};
