#pragma once
// A walk over the integer map points of a polyline: the points of a map object, or a
// vector of points handed in by the drawing context.

#include "framework/geo/GeoPoint.h"

#include <cstdint>

class IPointIterator {
public:
    virtual ~IPointIterator() = default;
    // Whether a current point exists.
    virtual bool IsValid() const = 0;
    virtual GeoPoint Current() const = 0;
    // Answers the current point and moves on by one.
    virtual GeoPoint Next() = 0;
    virtual std::uint32_t Count() const = 0;
};
