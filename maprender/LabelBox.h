#pragma once
// The geometry of one placed or candidate text label, in label units (1/100 pixel): the
// axis-aligned bounds around the corners, the four corners of the possibly rotated box
// (A the text origin, B along the text direction, C opposite A, D below A), the angle in
// radians, the size and the anchor at the centre.

#include <cstdint>

struct LabelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const LabelPoint&) const = default;
};

struct LabelBounds {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;

    bool operator==(const LabelBounds&) const = default;
};

struct LabelBox {
    LabelBounds bounds;
    LabelPoint A, B, C, D;
    double angle = 0.0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    LabelPoint anchor;
};
