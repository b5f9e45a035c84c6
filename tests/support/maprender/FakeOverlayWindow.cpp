#include "tests/support/maprender/FakeOverlayWindow.h"

#include <algorithm>
#include <cmath>

FakeOverlayWindow::FakeOverlayWindow(float west, float north, double pixelsPerDegree, int width,
                                     int height)
    : west_(west), north_(north), pixelsPerDegree_(pixelsPerDegree), width_(width),
      height_(height) {}

void FakeOverlayWindow::AddObject(std::uint32_t id, std::uint32_t typeClass,
                                  std::vector<GeoPointF> points) {
    OverlayDrawObject object;
    object.typeClass = typeClass;
    if (!points.empty()) {
        object.bounds = GeoRectF{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const GeoPointF& p : points)
            object.bounds.Extend(p);
    }
    object.points = std::move(points);
    objects_[id] = std::move(object);
}

void FakeOverlayWindow::AddLine(std::uint32_t id, std::vector<GeoPointF> points,
                                std::uint32_t attributeWord) {
    AddObject(id, 1, std::move(points));
    objects_[id].attributeWord = attributeWord;
}

GeoPointF FakeOverlayWindow::At(int x, int y) const {
    return GeoPointF{static_cast<float>(west_ + x / pixelsPerDegree_),
                     static_cast<float>(north_ - y / pixelsPerDegree_)};
}

bool FakeOverlayWindow::GetMapObject(std::uint32_t id, OverlayDrawObject& out) {
    if (onLookup)
        onLookup(id);
    auto found = objects_.find(id);
    if (found == objects_.end())
        return false;
    out = found->second;
    return true;
}

POINT FakeOverlayWindow::GeoToScreen(const GeoPointF& point) {
    return POINT{static_cast<LONG>(std::lround((point.x - west_) * pixelsPerDegree_)),
                 static_cast<LONG>(std::lround((north_ - point.y) * pixelsPerDegree_))};
}

bool FakeOverlayWindow::GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, POINT& outA,
                                           POINT& outB) {
    outA = GeoToScreen(a);
    outB = GeoToScreen(b);
    // Visible when the segment's box meets the viewport (no clipping of the ends).
    return std::max(outA.x, outB.x) >= 0 && std::min(outA.x, outB.x) < width_ &&
           std::max(outA.y, outB.y) >= 0 && std::min(outA.y, outB.y) < height_;
}

GeoRectF FakeOverlayWindow::GetVisibleArea() {
    const GeoPointF topLeft = At(0, 0);
    const GeoPointF bottomRight = At(width_, height_);
    return GeoRectF{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

void FakeOverlayWindow::Invalidate(const RECT* rect) {
    if (rect == nullptr)
        ++wholeInvalidations;
    else
        invalidated.push_back(*rect);
}

void FakeOverlayWindow::SetOverlayPolyline(std::uint32_t id, const std::vector<GeoPointF>& points) {
    polylines.emplace_back(id, points);
}

DWORD FakeOverlayWindow::Draw(HDC dc) {
    DWORD flags = 2;
    beginDraw_.emit({dc, &flags});
    for (DWORD typeClass : {0u, 1u, 2u})
        beginGroup_.emit({dc, typeClass << 16});
    if (flags & 4)
        beginGroup_.emit({dc, 0x300FFu});
    if (flags & 2)
        endDraw_.emit(dc);
    return flags;
}

BYTE FakeOverlayWindow::Tap(int x, int y) {
    BYTE handled = 0;
    stylus_.emit(MapStylusArgs{0, static_cast<LPARAM>((y << 16) | x), &handled});
    return handled;
}
