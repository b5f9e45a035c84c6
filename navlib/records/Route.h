#pragma once
// A calculated route as the records and the layers below the routing engine hold it. The
// routing engine implements it; holders reach a route only through counted pointers, whose
// counts are interlocked because routes pass between the server, the GPS side and the
// views.

class Route {
public:
    virtual ~Route() = default;
};
