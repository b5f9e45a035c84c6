#include "maprender/TrafficArrow.h"

#include <cmath>

namespace {

constexpr double kWingAngle = 0.314159;

// (length cos angle, length sin angle), each truncated toward zero.
POINT Offset(double length, double angle) {
    return POINT{static_cast<LONG>(length * std::cos(angle)),
                 static_cast<LONG>(length * std::sin(angle))};
}

POINT Add(POINT a, POINT b) {
    return POINT{a.x + b.x, a.y + b.y};
}

POINT Sub(POINT a, POINT b) {
    return POINT{a.x - b.x, a.y - b.y};
}

} // namespace

std::vector<POINT> TrafficArrow::Build(POINT from, POINT tip, bool singleDirection) {
    const double a =
        std::atan2(static_cast<double>(tip.y - from.y), static_cast<double>(tip.x - from.x));
    const POINT wing1 = Offset(28.0, a - kWingAngle);
    const POINT wing2 = Offset(28.0, a + kWingAngle);
    const POINT s = Offset(32.0, a);
    const POINT w{static_cast<LONG>(4.0 * std::sin(a)), static_cast<LONG>(-4.0 * std::cos(a))};
    const POINT e = Offset(8.0, a);

    const POINT p0 = Sub(Sub(tip, w), s);
    const POINT p1 = Add(p0, e);
    const POINT p2 = Sub(tip, wing1);
    const POINT p3 = tip;
    const POINT p4 = Sub(tip, wing2);
    const POINT p5 = Add(Sub(Add(tip, w), s), e);
    const POINT p6 = Sub(Add(tip, w), s);
    std::vector<POINT> polygon{p0, p1, p2, p3, p4, p5, p6};
    if (!singleDirection) {
        const POINT m = Sub(POINT{(p1.x + p5.x) / 2, (p1.y + p5.y) / 2}, s);
        polygon.push_back(Add(m, wing1));
        polygon.push_back(m);
        polygon.push_back(Add(m, wing2));
    }
    return polygon;
}
