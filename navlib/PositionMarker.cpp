/*
 * Draws the arrow and ring by transforming fixed vertex tables for each call and filling them as
 * polygons on an off-screen surface. The tables are in marker units around the origin, with y
 * growing downwards and the arrow's tip at negative y. SetScale only marks them dirty, and the
 * next Draw that has a surface writes them. Draw keeps the surface between calls while the window
 * size stays the same.
 */
#include "navlib/PositionMarker.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

eGML_Vector2 Unit(double x, double y) {
    return eGML_Vector2{static_cast<eGML_Fixed>(std::lround(x * eGML_FixedOne)),
                        static_cast<eGML_Fixed>(std::lround(y * eGML_FixedOne))};
}

std::vector<eGML_Vector2> Table(std::initializer_list<std::pair<int, int>> points) {
    std::vector<eGML_Vector2> out;
    for (const auto& [x, y] : points)
        out.push_back(Unit(x, y));
    return out;
}

} // namespace

void PositionMarker::SetScale(float scale) {
    const auto fixed = static_cast<eGML_Fixed>(std::lround(scale * eGML_FixedOne));
    // Comparing in fixed point ignores changes smaller than one step. The negated test turns away
    // zero, negative values and NaN alike.
    if (!(scale > 0.0f) || fixed == scale_)
        return;
    scale_ = fixed;
    dirty_ = true;
}

void PositionMarker::WriteGeometry() {
    leftHalf_ = Table({{0, -11}, {-10, 7}, {-10, 9}, {0, 0}});
    leftShade_ = Table({{0, 4}, {-8, 9}, {-10, 9}, {0, 0}});
    outline_ = Table(
        {{1, -12}, {-1, -12}, {-11, 7}, {-11, 10}, {-7, 10}, {0, 6}, {7, 10}, {11, 10}, {11, 7}});
    shadowOutline_ = Table(
        {{-2, -13}, {-12, 6}, {-12, 11}, {-7, 11}, {0, 7}, {7, 11}, {12, 11}, {12, 6}, {2, -13}});
    // A closed annulus: the inner circle one way, the outer one back.
    ring_.clear();
    // 181 points on radius 16 and 181 back on radius 18 make one outline whose two joining edges
    // coincide at 0 degrees, so only the band between the circles is filled.
    for (int degrees = 0; degrees <= 360; degrees += 2)
        ring_.push_back(
            Unit(16.0 * std::cos(degrees * kPi / 180.0), 16.0 * std::sin(degrees * kPi / 180.0)));
    for (int degrees = 360; degrees >= 0; degrees -= 2)
        ring_.push_back(
            Unit(18.0 * std::cos(degrees * kPi / 180.0), 18.0 * std::sin(degrees * kPi / 180.0)));
    dirty_ = false;
    ++geometryWrites_;
}

bool PositionMarker::Draw(HDC dc, std::int32_t width, std::int32_t height, std::int32_t x,
                          std::int32_t y, double heading, std::int32_t tilt) {
    if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit || width < 1 || height < 1)
        return false;
    if (!surface_ || width != width_ || height != height_) {
        // The old surface is let go before the new one is made. If creation fails, surface_ stays
        // empty and the next call tries again.
        surface_ = DibSurfacePtr();
        CreateDibSurface(surface_, dc, width, height);
        if (!surface_)
            return false;
        width_ = width;
        height_ = height;
    }
    if (dirty_)
        WriteGeometry();
    eGML_Screen* screen = surface_->GetScreen();
    if (screen == nullptr)
        return false;

    const double angle = heading * kPi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A tilt of 60 degrees gives 0.5, so a point 10 pixels below the centre lands 5 below it.
    const double depth = std::cos(tilt * kPi / 180.0);
    const double unit = static_cast<double>(scale_) / eGML_FixedOne;
    // Marker units to window pixels: mirrored, turned (or not, for the ring), laid down.
    auto place = [&](const Shape& shape, bool mirror, bool turn) {
        Shape out;
        out.reserve(shape.size());
        for (const eGML_Vector2& v : shape) {
            double px = static_cast<double>(v.x) / eGML_FixedOne * (mirror ? -1.0 : 1.0);
            double py = static_cast<double>(v.y) / eGML_FixedOne;
            if (turn) {
                // The old px is needed for both results, so rx holds the new one. At heading 90
                // the tip (0, -11) becomes (11, 0) and points right, to the east.
                const double rx = px * c - py * s;
                py = px * s + py * c;
                px = rx;
            }
            out.push_back(Unit(x + px * unit, y + py * unit * depth));
        }
        return out;
    };
    auto fill = [&](const Shape& shape, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        screen->DrawPolygon(shape.data(), static_cast<std::uint32_t>(shape.size()),
                            screen->MakeColor(r, g, b), 0);
    };

    // The map is copied in first because the whole rectangle is copied back at the end.
    BitBlt(surface_->GetMemoryDC(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    screen->SetClipRect(0, 0, width, height);
    screen->Lock();
    // Painted back to front: the shadow outline, the white outline, then the two arrow halves,
    // each with its shade beneath. The right half reuses the left half's tables, mirrored.
    fill(place(shadowOutline_, false, true), 0, 0, 0);
    fill(place(outline_, false, true), 255, 255, 255);
    fill(place(leftShade_, false, true), 66, 10, 16);
    fill(place(leftHalf_, false, true), 255, 0, 42);
    fill(place(leftShade_, true, true), 131, 0, 29);
    fill(place(leftHalf_, true, true), 66, 10, 16);
    // A circle looks the same at every heading, so it is not turned; the tilt still flattens it.
    fill(place(ring_, false, false), 0, 0, 0);
    screen->Unlock();
    BitBlt(dc, 0, 0, width, height, surface_->GetMemoryDC(), 0, 0, SRCCOPY);
    return true;
}
