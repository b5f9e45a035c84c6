#pragma once
// A start, via or target point of a route calculation as the records hold it. The routing
// engine implements it; holders reach it only through counted pointers with interlocked
// counts.

class RoutePoint {
public:
    virtual ~RoutePoint() = default;
};
