#pragma once
// Construction and overlap tests of label boxes: the box of an anchor, a size and an
// angle; overlap of bounds (touching edges do not count), then of edges by the signs of
// cross products; the view test and the move of a box from one projection to another.

#include "maprender/LabelBox.h"

#include <cstdint>

class MapProjection;

class LabelGeometry {
public:
    // Stores angle, size and anchor and builds the bounds and corners about the anchor.
    static void BuildLabelBox(LabelBox& label, LabelPoint anchor, std::int32_t width,
                              std::int32_t height, double angle);
    // False when q lies at or beyond r's edges on either axis.
    static bool BoundsOverlap(const LabelBounds& r, const LabelBounds& q);
    // The sign (+1, 0, -1) of which side of the line a-b the point c lies on. The products
    // are taken in 64 bits: label units of points a few hundred pixels apart overflow 32.
    static int Side(LabelPoint a, LabelPoint b, LabelPoint c);
    // Collinear segments (all signs 0) count as crossing.
    static bool SegmentsCross(LabelPoint p1, LabelPoint p2, LabelPoint q1, LabelPoint q2);
    // Bounds first, then the twelve edge pairs; a box wholly inside the other does not
    // overlap it.
    static bool BoxesOverlap(const LabelBox& n, const LabelBox& p);
    // The view rectangle is in pixels.
    static bool LabelInRect(const LabelBox& label, const LabelBounds& viewPixels);
    // Takes the anchor to the map through the old projection and back to the screen
    // through the new one, and rebuilds the box there with its size and angle.
    static void ReprojectLabel(LabelBox& label, const MapProjection& oldProjection,
                               const MapProjection& newProjection);
    // Moves bounds, corners and anchor; the anchor then becomes the bounds' centre.
    static void TranslateLabel(LabelBox& label, LabelPoint offset);
};
