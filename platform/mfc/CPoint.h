/*
 * Adds constructors, Offset and comparison to POINT but no data, so a CPoint can stand wherever a
 * POINT is expected.
 */
#pragma once
// A point with the class library's names.

#include "platform/gdi/Gdi.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(const POINT& point) : POINT(point) {}
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
};
