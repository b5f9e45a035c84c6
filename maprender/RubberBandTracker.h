#pragma once
// Zooming by drawing a box on the map: Track captures the pen, draws the band while the
// pen moves (as the outline of a geographic rectangle seen through the projection, so it
// follows the map's grid on a rotated or tilted map) and on release turns it into a
// geographic rectangle. A drag towards the upper left means zoom out.
//
// The map window fills the record and holds the view lock for the whole call; while Track
// runs, the window's messages go through its loop.

#include "framework/geo/GeoRect.h"
#include "maprender/MapProjection.h"
#include "platform/user/User.h"

struct RubberBandTracker {
    MapProjection* projection;
    GeoRect result; // zeroed by the caller; filled when the band is accepted
    HWND window;

    // True when the band was accepted (result filled). end, when given, receives the last
    // pen position either way. False at once when some window has the mouse captured.
    static bool Track(RubberBandTracker& tracker, POINT start, int minimumDistance, POINT* end);
    // Inverts the band between the pixel points a and b: drawing it twice restores dc.
    static void DrawBand(const RubberBandTracker& tracker, HDC dc, POINT a, POINT b);
    // The result rectangle of a band from a to b.
    static void ApplyBand(RubberBandTracker& tracker, POINT a, POINT b);
};
