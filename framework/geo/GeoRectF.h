#pragma once
// A rectangle in floating-point degrees: x0 west, y0 south, x1 east, y1 north. The in-place
// operations do not normalise on their own; Union and Extend assume a normalised rectangle.
// All arithmetic and comparisons are single precision.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"

#include <cstdint>

struct GeoRectF {
    float x0;
    float y0;
    float x1;
    float y1;

    // Swaps the bounds of each axis whose low bound lies above its high bound.
    void Normalize() {
        if (x0 > x1) {
            float t = x0;
            x0 = x1;
            x1 = t;
        }
        if (y0 > y1) {
            float t = y0;
            y0 = y1;
            y1 = t;
        }
    }

    // Grows every side by the margin; a negative margin shrinks and may invert the rectangle.
    void Inflate(GeoPointF d) {
        x0 = x0 - d.x;
        x1 = d.x + x1;
        y0 = y0 - d.y;
        y1 = d.y + y1;
    }

    // Joins the other rectangle in. Each bound keeps its own value only when its comparison
    // holds, so a bound that is not a number takes the other operand's bound.
    void Union(GeoRectF o) {
        x0 = x0 < o.x0 ? x0 : o.x0;
        x1 = x1 > o.x1 ? x1 : o.x1;
        y0 = y0 < o.y0 ? y0 : o.y0;
        y1 = y1 > o.y1 ? y1 : o.y1;
    }

    // Takes the point in, with the same comparisons as Union.
    void Extend(GeoPointF p) {
        x0 = x0 < p.x ? x0 : p.x;
        x1 = x1 > p.x ? x1 : p.x;
        y0 = y0 < p.y ? y0 : p.y;
        y1 = y1 > p.y ? y1 : p.y;
    }

    GeoPointF Center() const { return GeoPointF{(x1 + x0) * 0.5f, (y1 + y0) * 0.5f}; }

    // True when all four bounds are 0.0 (callers use that rectangle for "no area").
    bool IsEmpty() const { return x0 == 0.0f && y0 == 0.0f && x1 == 0.0f && y1 == 0.0f; }

    // A micro-degree rectangle in degrees: each bound widened to double, times 1e-6 and
    // narrowed to float.
    static GeoRectF FromMicroDegrees(const GeoRect& r) {
        return GeoRectF{Degrees(r.x0), Degrees(r.y0), Degrees(r.x1), Degrees(r.y1)};
    }

private:
    static float Degrees(std::int32_t microDegrees) {
        return static_cast<float>(static_cast<double>(microDegrees) * 1e-6);
    }
};
