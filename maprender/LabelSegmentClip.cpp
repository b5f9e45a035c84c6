#include "maprender/LabelSegmentClip.h"

#include "maprender/MapProjection.h"

#include <cmath>
#include <cstdlib>

namespace {

// Liang-Barsky: the part of a..b inside the box, false when none (a point touching counts).
bool ClipToBox(ScreenPoint a, ScreenPoint b, double x0, double y0, double x1, double y1,
               ScreenPoint& outA, ScreenPoint& outB) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    outA = ScreenPoint{static_cast<std::int32_t>(std::lround(a.x + t0 * dx)),
                       static_cast<std::int32_t>(std::lround(a.y + t0 * dy))};
    outB = ScreenPoint{static_cast<std::int32_t>(std::lround(a.x + t1 * dx)),
                       static_cast<std::int32_t>(std::lround(a.y + t1 * dy))};
    return true;
}

std::int64_t Length(ScreenPoint a, ScreenPoint b) {
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(a.x) - b.x);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(a.y) - b.y);
    return dx > dy ? dx + dy / 3 : dy + dx / 3;
}

} // namespace

void ClipLabelSegments(const MapProjection& projection, const ScreenPoint* points,
                       std::uint32_t count, std::vector<ScreenPoint>& out) {
    out.clear();
    bool previousKept = false;
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        ScreenPoint a{}, b{};
        if (!projection.ClipSegment(points[i], points[i + 1], a, b)) {
            previousKept = false;
            continue;
        }
        if (!previousKept)
            out.push_back(a);
        if (b.x != a.x || b.y != a.y)
            out.push_back(b);
        previousKept = true;
    }
}

void ClipLabelLineToView(const ScreenPoint* points, std::uint32_t count, const RECT& view,
                         std::vector<ScreenPoint>& out) {
    out.clear();
    const double x0 = view.left * 100.0, y0 = view.top * 100.0;
    const double x1 = view.right * 100.0, y1 = view.bottom * 100.0;
    std::vector<ScreenPoint> run;
    std::int64_t runLength = 0, bestLength = -1;
    auto endRun = [&] {
        if (run.size() >= 2 && runLength > bestLength) {
            bestLength = runLength;
            out = run;
        }
        run.clear();
        runLength = 0;
    };
    for (std::uint32_t i = 0; points != nullptr && i + 1 < count; ++i) {
        ScreenPoint a{}, b{};
        if (!ClipToBox(points[i], points[i + 1], x0, y0, x1, y1, a, b)) {
            endRun();
            continue;
        }
        // A segment cut at its start begins a new run.
        if (!run.empty() && (run.back().x != a.x || run.back().y != a.y))
            endRun();
        if (run.empty())
            run.push_back(a);
        if (b.x != a.x || b.y != a.y) {
            run.push_back(b);
            runLength += Length(a, b);
        }
    }
    endRun();
}
