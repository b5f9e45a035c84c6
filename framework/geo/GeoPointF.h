#pragma once
// A map position in floating-point degrees: x longitude, y latitude. Some callers use the
// type for other pairs of values (margins, plane coordinates).

struct GeoPointF {
    float x;
    float y;

    // Scales both coordinates by s, in single precision.
    GeoPointF operator*(const float& s) const { return GeoPointF{s * x, s * y}; }
};
