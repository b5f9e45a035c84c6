#include "positioning/SegmentRef.h"

#include "framework/geo/GeoMath.h"

#include <cstdlib>

SegmentRef SegmentRef::Reversed() const {
    std::int32_t code = oneWay;
    if (code == kForwardOnly) {
        code = kBackwardOnly;
    } else if (code == kBackwardOnly) {
        code = kForwardOnly;
    }
    return SegmentRef(id, end, start, code);
}

std::int16_t SegmentRef::Heading(bool normalise, bool ignoreOneWay) const {
    int b = static_cast<int>(FlatBearing(start, end));
    if (!normalise) {
        return static_cast<std::int16_t>(b);
    }
    const bool restricted = !ignoreOneWay && oneWay == kBackwardOnly;
    if (end.x < start.x) {
        if (b < 180) {
            b += 180;
        }
        if (restricted && b > 180) {
            b -= 180;
        }
    } else if (end.x > start.x) {
        if (b > 180) {
            b -= 180;
        }
        if (restricted && b < 180) {
            b += 180;
        }
    } else {
        b = end.y > start.y ? 360 : 180;
    }
    return static_cast<std::int16_t>(b);
}

bool SegmentRef::operator==(const SegmentRef& other) const {
    return id == other.id && SamePoint(start, other.start) && SamePoint(end, other.end);
}

int HeadingDifference(int a, int b) {
    int d = std::abs(a - b);
    return d <= 180 ? d : 360 - d;
}
