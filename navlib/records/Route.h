#pragma once
// A calculated route as the records and the layers below the routing engine hold it. The
// routing engine implements it; holders reach a route only through counted pointers, whose
// counts are interlocked because routes pass between the server, the GPS side and the
// views.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

class Route;

using RoutePtr = vexo::RefCntPtr<Route, vexo::MTModel>;

class Route {
public:
    virtual ~Route() = default;

    // A new cursor on the same route, standing on its first element.
    virtual RoutePtr NewFromStart() const = 0;
};
