#pragma once
// Road-number shields: the number a shield shows is cut out of the road's number text by
// the route-number prefixes of the map's country and the road class, then the shield is
// placed along the road by the draw target's label layer.

#include "maprender/IRoadNumberTarget.h"
#include "maprender/ShieldStyleTable.h"
#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>
#include <string>

struct RoadNumberShield {
    std::wstring number;
    ShieldColours colours;
    std::uint32_t roadClass = 0; // the class whose prefix found the number
};

// The shield for a number text ("A7/E45", "I-95 N"); false when the text holds no number
// of the class. Countries 49 and 10 lose a direction suffix, try the first and then the
// second class, and show only the digits of the number.
bool FindRoadNumber(const std::wstring& numberText, std::uint16_t country, std::uint32_t roadClass,
                    RoadNumberShield& out);

// Draws the shield of the name id's number text along the points (1/100 pixel); in a
// tilted view the points are clipped first. The label layer's result, or 0 when nothing
// is drawn.
std::int32_t DrawRoadNumber(IRoadNumberTarget& target, std::uint32_t nameId,
                            const ScreenPoint* points, std::uint32_t count, std::uint16_t country,
                            std::uint32_t roadClass);
