#pragma once
// The direction arrow of a traffic stretch: a polygon 32 pixels long with its tip at T,
// pointing from F to T, a shaft stub 8 pixels wide and a head of two 28-pixel wings at
// 0.314159 radians either side; a message about both directions adds a second head that
// points back.

#include "platform/gdi/Gdi.h"

#include <vector>

class TrafficArrow {
public:
    // Seven points for one direction, ten for both.
    static std::vector<POINT> Build(POINT from, POINT tip, bool singleDirection);
};
