#include "onboardserver/geometry/PointMath.h"

float SquaredDistance(const GeoPointF& a, const GeoPointF& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

GeoPointF PointDifference(const GeoPointF& a, const GeoPointF& b) {
    return GeoPointF{a.x - b.x, a.y - b.y};
}

GeoPointF& ProjectPointOnSegment(const GeoPointF& p, GeoPointF& out, const GeoPointF& a,
                                 const GeoPointF& b) {
    GeoPointF d = PointDifference(b, a);
    GeoPointF ap = PointDifference(p, a);
    float lengthSquared = d.x * d.x + d.y * d.y;
    float t = 0.0f;
    if (lengthSquared != 0.0f) {
        t = (ap.x * d.x + ap.y * d.y) / lengthSquared;
        if (t < 0.0f) {
            t = 0.0f;
        } else if (t > 1.0f) {
            t = 1.0f;
        }
    }
    // Worked out before storing: out may be p, a or b.
    GeoPointF nearest{a.x + t * d.x, a.y + t * d.y};
    out = nearest;
    return out;
}

GeoPointF ProjectPointOnSegment(const GeoPointF& p, const GeoPointF& a, const GeoPointF& b) {
    GeoPointF out{0.0f, 0.0f};
    return ProjectPointOnSegment(p, out, a, b);
}
