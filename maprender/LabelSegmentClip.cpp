#include "maprender/LabelSegmentClip.h"

#include "maprender/MapProjection.h"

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
