#pragma once
// A region: one rectangle, empty when its right or bottom does not pass its left or top.
// Intersections of rectangles stay rectangles, which is all the clipping of the drawing
// code needs.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/detail/GdiObject.h"

namespace platform::gdi {

class GdiRegion : public GdiObject {
public:
    explicit GdiRegion(const RECT& box) : box(box) {}

    static bool IsEmpty(const RECT& box) { return box.right <= box.left || box.bottom <= box.top; }
    // An empty intersection is the all-zero rectangle.
    static RECT Intersect(const RECT& a, const RECT& b);

    RECT box;
};

} // namespace platform::gdi
