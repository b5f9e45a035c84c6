#pragma once
// The compass rose drawn over the finished map when the view parameters ask for it: a
// ring of 70 pixels, ticks with the letters N, E, S and W turned with the map's heading,
// and an arrow head on the ring at the heading. Every point is built flat and mapped
// through the projection, so the rose lies on the ground of a tilted view.

#include "maprender/MapProjection.h"
#include "platform/gdi/Gdi.h"

namespace CompassRose {
constexpr int kRingRadius = 70;
constexpr int kTickRadius = 50;
constexpr int kBarbRadius = 55;
constexpr double kBarbAngle = 0.15; // radians either side of the heading
constexpr int kCornerInset = 75;    // from the client area's bottom-right corner
constexpr int kPenWidth = 2;
// Degrees to radians as the rose turns its letters (pi taken as 3.14159).
constexpr double kHeadingToRadians = 0.01745327777777778;
// One degree of the ring.
constexpr double kRingStep = 0.017453292519944444;
constexpr int kRingVertices = 360;
} // namespace CompassRose

// (r cos a, r sin a), each rounded half away from zero.
POINT PolarPoint(double angle, int radius);

// Draws the rose with a black pen of width 2 into dc. corner: the client area's
// bottom-right corner in pixels; heading in degrees.
void DrawCompassRose(HDC dc, POINT corner, double heading, const MapProjection& projection);
