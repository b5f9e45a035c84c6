#include "maprender/OverlayGeometry.h"

#include "maprender/IOverlayWindow.h"

#include <algorithm>

namespace OverlayGeometry {

bool Intersects(const GeoRectF& a, const GeoRectF& b) {
    if ((b.x0 > a.x0 && b.x0 >= a.x1) || (b.x0 < a.x0 && b.x1 <= a.x0))
        return false;
    if ((b.y0 > a.y0 && b.y0 >= a.y1) || (b.y0 < a.y0 && b.y1 <= a.y0))
        return false;
    return true;
}

RECT ScreenBoundsOfGeoRect(IOverlayWindow& window, const GeoRectF& r) {
    const POINT corners[] = {
        window.GeoToScreen({r.x0, r.y0}),
        window.GeoToScreen({r.x1, r.y0}),
        window.GeoToScreen({r.x0, r.y1}),
        window.GeoToScreen({r.x1, r.y1}),
    };
    RECT bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& p : corners) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}

void InflateScreenRect(RECT& rect, SIZE size) {
    rect.left -= size.cx;
    rect.top -= size.cy;
    rect.right += size.cx;
    rect.bottom += size.cy;
}

void InvalidateGeoArea(const GeoRectF& r, IOverlayWindow& window, SIZE margin) {
    if (r.IsEmpty())
        return;
    RECT rect = ScreenBoundsOfGeoRect(window, r);
    InflateScreenRect(rect, margin);
    window.Invalidate(&rect);
}

} // namespace OverlayGeometry
