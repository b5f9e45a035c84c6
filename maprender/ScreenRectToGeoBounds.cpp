#include "maprender/ScreenRectToGeoBounds.h"

#include "maprender/MapViewState.h"

#include <algorithm>

GeoRect ScreenRectToGeoBounds(const MapProjection& projection, const RECT& rect) {
    const std::int64_t halfWidth =
        std::max<std::int64_t>((std::int64_t{rect.right} - rect.left) / 2, 1);
    const std::int64_t halfHeight =
        std::max<std::int64_t>((std::int64_t{rect.bottom} - rect.top) / 2, 1);
    auto sample = [&](std::int64_t x, std::int64_t y) {
        return projection.ScreenToGeo(MapViewState::PixelToScreen(
            PixelPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}));
    };
    const GeoPoint first = sample(rect.left, rect.top);
    GeoRect bounds{first.x, first.y, first.x, first.y};
    // 64-bit steps, so a rectangle reaching the 32-bit limit still ends.
    for (std::int64_t x = rect.left; x <= rect.right; x += halfWidth) {
        for (std::int64_t y = rect.top; y <= rect.bottom; y += halfHeight) {
            const GeoPoint g = sample(x, y);
            bounds.x0 = std::min(bounds.x0, g.x);
            bounds.y0 = std::min(bounds.y0, g.y);
            bounds.x1 = std::max(bounds.x1, g.x);
            bounds.y1 = std::max(bounds.y1, g.y);
        }
    }
    return bounds;
}
