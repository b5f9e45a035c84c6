#include "maprender/RubberBandTracker.h"

#include "maprender/ScreenRectToGeoBounds.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

PixelPoint ToPixels(const MapProjection& projection, std::int32_t x, std::int32_t y) {
    return DividePointBy100(projection.GeoToScreen(GeoPoint{x, y}));
}

void Draw(HDC dc, const std::vector<POINT>& points, size_t count) {
    Polyline(dc, points.data(), static_cast<int>(count));
}

POINT FromLParam(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(lParam & 0xFFFF),
                 static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

} // namespace

void RubberBandTracker::DrawBand(const RubberBandTracker& tracker, HDC dc, POINT a, POINT b) {
    const MapProjection& projection = *tracker.projection;
    const GeoPoint g1 = projection.ScreenToGeo(ScreenPoint{a.x * 100, a.y * 100});
    const GeoPoint g2 = projection.ScreenToGeo(ScreenPoint{b.x * 100, b.y * 100});
    const double minX = std::min(g1.x, g2.x);
    const double maxX = std::max(g1.x, g2.x);
    const double minY = std::min(g1.y, g2.y);
    const double maxY = std::max(g1.y, g2.y);
    const long spanX = std::labs(static_cast<long>(a.x) - b.x);
    const long spanY = std::labs(static_cast<long>(a.y) - b.y);
    const double stepX = spanX != 0 ? (maxX - minX) / static_cast<double>(spanX) : 0.0;
    const double stepY = spanY != 0 ? (maxY - minY) / static_cast<double>(spanY) : 0.0;

    // The edges of constant latitude, one point per pixel of the drag.
    if (stepX != 0.0) {
        std::vector<POINT> first;
        std::vector<POINT> second;
        double x = minX;
        for (long i = 0; i <= spanX && x <= maxX; ++i, x += stepX) {
            const auto lon = static_cast<std::int32_t>(x);
            const PixelPoint p1 = ToPixels(projection, lon, g1.y);
            const PixelPoint p2 = ToPixels(projection, lon, g2.y);
            first.push_back(POINT{p1.x, p1.y});
            second.push_back(POINT{p2.x, p2.y});
        }
        if (first.size() >= 2 && second.size() >= 2) {
            Draw(dc, first, first.size());
            Draw(dc, second, second.size());
        }
    }
    // The edges of constant longitude; their last points are the corners the other two
    // edges already drew.
    if (stepY != 0.0) {
        std::vector<POINT> first;
        std::vector<POINT> second;
        double y = minY;
        for (long i = 0; i <= spanY && y <= maxY; ++i, y += stepY) {
            const auto lat = static_cast<std::int32_t>(y);
            const PixelPoint p1 = ToPixels(projection, g1.x, lat);
            const PixelPoint p2 = ToPixels(projection, g2.x, lat);
            first.push_back(POINT{p1.x, p1.y});
            second.push_back(POINT{p2.x, p2.y});
        }
        if (first.size() > 2 && second.size() > 2) {
            Draw(dc, first, first.size() - 1);
            Draw(dc, second, second.size() - 1);
        }
    }
}

void RubberBandTracker::ApplyBand(RubberBandTracker& tracker, POINT a, POINT b) {
    RECT rect{};
    if (a.x > b.x && a.y > b.y) {
        // Towards the upper left: zoom out, the screen shrinking into the dragged box.
        const ViewportSize viewport = tracker.projection->GetViewport();
        GeoRect grown{-a.x, -a.y, 2 * viewport.width - b.x, 2 * viewport.height - b.y};
        const GeoPoint from = grown.Center();
        const GeoPoint to = GeoRect{a.x, a.y, b.x, b.y}.Center();
        rect = RECT{grown.x0 + to.x - from.x, grown.y0 + to.y - from.y, grown.x1 + to.x - from.x,
                    grown.y1 + to.y - from.y};
    } else {
        rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    GeoRect bounds = ScreenRectToGeoBounds(*tracker.projection, rect);
    tracker.result = GeoRect{std::min(bounds.x0, bounds.x1), std::min(bounds.y0, bounds.y1),
                             std::max(bounds.x0, bounds.x1), std::max(bounds.y0, bounds.y1)};
}

bool RubberBandTracker::Track(RubberBandTracker& tracker, POINT start, int minimumDistance,
                              POINT* end) {
    if (GetCapture() != nullptr)
        return false;
    HWND window = tracker.window;
    SetCapture(window);
    RECT pending{};
    const bool hadUpdate = GetUpdateRect(window, &pending, FALSE) != FALSE;
    HDC dc = GetDC(window);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    SetROP2(dc, R2_NOT);

    DrawBand(tracker, dc, start, start);
    POINT current = start;
    bool cancelled = true;
    bool penUp = false;
    MSG message{};
    for (bool tracking = true; tracking;) {
        const BOOL got = GetMessageW(&message, window, 0, 0);
        if (got <= 0) {
            // A quit request ends the band and goes on to the outer loop.
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        switch (message.message) {
        case WM_MOUSEMOVE:
            DrawBand(tracker, dc, start, current);
            current = FromLParam(message.lParam);
            DrawBand(tracker, dc, start, current);
            cancelled = false;
            break;
        case WM_PAINT:
            // What the paint would draw goes under the band: the band starts again on the
            // next move.
            ValidateRect(window, nullptr);
            cancelled = true;
            break;
        case WM_KEYDOWN:
            if (message.wParam == VK_ESCAPE) {
                cancelled = true;
                tracking = false;
            }
            break;
        case WM_LBUTTONUP:
            penUp = true;
            tracking = false;
            break;
        case WM_RBUTTONDOWN:
            cancelled = true;
            tracking = false;
            break;
        default:
            DispatchMessageW(&message);
            break;
        }
    }
    if (penUp && std::abs(current.x - start.x) < minimumDistance &&
        std::abs(current.y - start.y) < minimumDistance)
        cancelled = true;

    DrawBand(tracker, dc, start, current);
    SelectObject(dc, oldBrush);
    ReleaseDC(window, dc);
    ReleaseCapture();
    if (end != nullptr)
        *end = current;
    if (!cancelled)
        ApplyBand(tracker, start, current);
    if (hadUpdate)
        InvalidateRect(window, &pending, FALSE);
    return !cancelled;
}
