#include "maprender/CompassRose.h"

#include "navlib/geometry/CoordinateConversions.h"

#include <cmath>
#include <vector>

using namespace CompassRose;

namespace {

// A glyph point (h to the letter's right, v outwards, in steps of u).
struct Stroke {
    int h;
    int v;
};

class RoseDrawer {
public:
    RoseDrawer(HDC dc, POINT center, const MapProjection& projection)
        : dc_(dc), center_(center), projection_(projection) {}

    // The polar value placed in direction k (0 N, 1 E, 2 S, 3 W), mapped onto the screen.
    POINT Map(POINT polar, int k) const {
        POINT flat{};
        switch (k) {
        case 0:
            flat = POINT{center_.x + polar.y, center_.y - polar.x};
            break;
        case 1:
            flat = POINT{center_.x + polar.x, center_.y + polar.y};
            break;
        case 2:
            flat = POINT{center_.x - polar.y, center_.y + polar.x};
            break;
        default:
            flat = POINT{center_.x - polar.x, center_.y - polar.y};
            break;
        }
        const PixelPoint pixel = DividePointBy100(
            projection_.FlatToPerspective(ScreenPoint{flat.x * 100, flat.y * 100}));
        return POINT{pixel.x, pixel.y};
    }

    void Line(const std::vector<POINT>& polar, int k) const {
        std::vector<POINT> points;
        points.reserve(polar.size());
        for (const POINT& p : polar)
            points.push_back(Map(p, k));
        Polyline(dc_, points.data(), static_cast<int>(points.size()));
    }

private:
    HDC dc_;
    POINT center_;
    const MapProjection& projection_;
};

} // namespace

POINT PolarPoint(double angle, int radius) {
    return POINT{RoundHalfAway(radius * std::cos(angle)), RoundHalfAway(radius * std::sin(angle))};
}

void DrawCompassRose(HDC dc, POINT corner, double heading, const MapProjection& projection) {
    ScreenPoint middle{};
    if (projection.GetHorizonRow() != 0) {
        const ViewportSize viewport = projection.GetViewport();
        middle = ScreenPoint{viewport.width / 2 * 100, viewport.height / 2 * 100};
    } else {
        middle = ScreenPoint{(corner.x - kCornerInset) * 100, (corner.y - kCornerInset) * 100};
    }
    const PixelPoint center = DividePointBy100(projection.PerspectiveToFlat(middle));
    const RoseDrawer rose(dc, POINT{center.x, center.y}, projection);

    HPEN pen = CreatePen(PS_SOLID, kPenWidth, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);

    const double a = heading * kHeadingToRadians;
    const POINT p50 = PolarPoint(a, kTickRadius);
    const POINT p70 = PolarPoint(a, kRingRadius);
    // About 5 pixels outwards, and the same step to the letters' right.
    const POINT u{(p70.x - p50.x) >> 2, (p70.y - p50.y) >> 2};
    const POINT w{u.y, -u.x};
    auto glyph = [&](std::initializer_list<Stroke> strokes) {
        std::vector<POINT> points;
        for (const Stroke& s : strokes)
            points.push_back(POINT{p50.x + s.v * u.x - s.h * w.x, p50.y + s.v * u.y - s.h * w.y});
        return points;
    };
    const std::vector<POINT> tick{p50, p70};

    rose.Line(tick, 0);
    rose.Line(glyph({{-1, -5}, {-1, -1}, {1, -5}, {1, -1}, {1, -1}}), 0);
    rose.Line(tick, 1);
    rose.Line(glyph({{1, -1}, {-1, -1}, {-1, -5}, {1, -5}, {1, -5}}), 1);
    rose.Line(glyph({{1, -3}, {-1, -3}}), 1);
    rose.Line(tick, 2);
    rose.Line(glyph({{1, -1}, {-1, -1}, {-1, -3}, {1, -3}, {1, -5}, {-1, -5}, {-1, -5}}), 2);
    rose.Line(tick, 3);
    rose.Line(glyph({{-2, -1}, {-1, -5}, {0, -1}, {1, -5}, {2, -1}}), 3);
    rose.Line({p70, PolarPoint(a - kBarbAngle, kBarbRadius)}, 0);
    rose.Line({p70, PolarPoint(a + kBarbAngle, kBarbRadius)}, 0);
    std::vector<POINT> ring;
    ring.reserve(kRingVertices);
    for (int i = 0; i < kRingVertices; ++i)
        ring.push_back(PolarPoint(i * kRingStep, kRingRadius));
    rose.Line(ring, 0);

    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
