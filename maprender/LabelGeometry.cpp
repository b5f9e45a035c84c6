/*
 * Builds label boxes in 1/100 pixel and answers whether they meet each other or the view.
 * BuildLabelBox derives corners and bounds from the anchor, and the overlap tests read only these.
 * Moving a box shifts its parts, while reprojecting it builds them anew from the moved anchor.
 */
#include "maprender/LabelGeometry.h"

#include "maprender/MapProjection.h"

#include <algorithm>
#include <cmath>

void LabelGeometry::BuildLabelBox(LabelBox& label, LabelPoint anchor, std::int32_t width,
                                  std::int32_t height, double angle) {
    label.angle = angle;
    label.width = width;
    label.height = height;
    label.anchor = anchor;
    const std::int32_t ax = anchor.x, ay = anchor.y;
    if (angle == 0.0) {
        const std::int32_t hw = width / 2, hh = height / 2;
        label.bounds = {ax - hw, ay - hh, ax + hw, ay + hh};
        label.A = {label.bounds.x0, label.bounds.y0};
        label.B = {label.bounds.x1, label.bounds.y0};
        label.C = {label.bounds.x1, label.bounds.y1};
        label.D = {label.bounds.x0, label.bounds.y1};
        return;
    }
    // With y growing downward, a positive angle turns the text upward. Width 200, height 100 and a
    // quarter turn give u = (0, -100) and v = (-50, 0), so about anchor (0, 0) A is (-50, 100) and
    // B is (-50, -100).
    const double s = std::sin(angle) * 0.5, c = std::cos(angle) * 0.5;
    // Half the text direction and half the upward direction.
    const auto ux = static_cast<std::int32_t>(width * c);
    const auto uy = static_cast<std::int32_t>(-(width * s));
    const auto vx = static_cast<std::int32_t>(-(height * s));
    const auto vy = static_cast<std::int32_t>(-(height * c));
    label.A = {ax - ux + vx, ay - uy + vy};
    label.B = {ax + ux + vx, ay + uy + vy};
    label.C = {ax + ux - vx, ay + uy - vy};
    label.D = {ax - ux - vx, ay - uy - vy};
    // Two corners per side are enough only while the cosine is not negative, so the angle must
    // stay within a quarter turn either way.
    label.bounds = {std::min(label.A.x, label.D.x), std::min(label.A.y, label.B.y),
                    std::max(label.B.x, label.C.x), std::max(label.C.y, label.D.y)};
}

bool LabelGeometry::BoundsOverlap(const LabelBounds& r, const LabelBounds& q) {
    // For r from 0 to 100, a q starting at 100 is clear of it and one starting at 99 overlaps.
    if ((q.x0 > r.x0 && q.x0 >= r.x1) || (q.x0 < r.x0 && q.x1 <= r.x0))
        return false;
    if ((q.y0 > r.y0 && q.y0 >= r.y1) || (q.y0 < r.y0 && q.y1 <= r.y0))
        return false;
    return true;
}

int LabelGeometry::Side(LabelPoint a, LabelPoint b, LabelPoint c) {
    const std::int64_t v = (std::int64_t{c.y} - a.y) * b.x + (std::int64_t{a.y} - b.y) * c.x +
                           (std::int64_t{b.y} - c.y) * a.x;
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool LabelGeometry::SegmentsCross(LabelPoint p1, LabelPoint p2, LabelPoint q1, LabelPoint q2) {
    // An end point lying exactly on the other line gives 0 against +1 or -1, so a mere touch is no
    // crossing.
    return Side(p1, p2, q1) == -Side(p1, p2, q2) && Side(q1, q2, p1) == -Side(q1, q2, p2);
}

bool LabelGeometry::BoxesOverlap(const LabelBox& n, const LabelBox& p) {
    if (!BoundsOverlap(n.bounds, p.bounds))
        return false;
    struct Edge {
        LabelPoint a, b;
    };
    const Edge ne[4] = {{n.A, n.B}, {n.B, n.C}, {n.C, n.D}, {n.D, n.A}};
    const Edge pe[4] = {{p.A, p.B}, {p.B, p.C}, {p.C, p.D}, {p.D, p.A}};
    // Each edge of n against the same edge of p and the two after it.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) {
            // Starting with the same edge catches two identical boxes, whose matching edges are
            // collinear.
            const Edge& q = pe[(i + k) % 4];
            if (SegmentsCross(ne[i].a, ne[i].b, q.a, q.b))
                return true;
        }
    return false;
}

bool LabelGeometry::LabelInRect(const LabelBox& label, const LabelBounds& viewPixels) {
    const LabelBounds view{viewPixels.x0 * 100, viewPixels.y0 * 100, viewPixels.x1 * 100,
                           viewPixels.y1 * 100};
    return BoundsOverlap(label.bounds, view);
}

void LabelGeometry::ReprojectLabel(LabelBox& label, const MapProjection& oldProjection,
                                   const MapProjection& newProjection) {
    const GeoPoint map = oldProjection.ScreenToGeo(ScreenPoint{label.anchor.x, label.anchor.y});
    const ScreenPoint screen = newProjection.GeoToScreen(map);
    BuildLabelBox(label, LabelPoint{screen.x, screen.y}, label.width, label.height, label.angle);
}

void LabelGeometry::TranslateLabel(LabelBox& label, LabelPoint offset) {
    label.bounds.x0 += offset.x;
    label.bounds.x1 += offset.x;
    label.bounds.y0 += offset.y;
    label.bounds.y1 += offset.y;
    for (LabelPoint* corner : {&label.A, &label.B, &label.C, &label.D}) {
        corner->x += offset.x;
        corner->y += offset.y;
    }
    // The anchor has to follow the box, because ReprojectLabel rebuilds from it.
    label.anchor = {(label.bounds.x0 + label.bounds.x1) / 2,
                    (label.bounds.y0 + label.bounds.y1) / 2};
}
