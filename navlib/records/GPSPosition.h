#pragma once
// A fix together with its matched position: the record that the GPS receiver and the map
// matcher pass to the onboard server and the managers. Plain data, copied whole.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/GPSFix.h"

#include <cstdint>

class GPSPosition {
public:
    static constexpr int kInterpolatedPoints = 10;

    GPSPosition();

    GPSFix fix;
    GeoPointF matchedA;       // the matched position (longitude, latitude)
    GeoPointF matchedB;       // start point of the matched segment
    GeoPointF matchedC;       // end point of the matched segment
    std::int32_t elementId;   // the road element matched to; -1 none
    std::int32_t elementIdB;  // the second element id; -1 none
    std::int16_t matchValueA; // heading of the matched road, degrees
    std::int16_t roadSpeed;   // km/h on the matched element
    std::uint8_t matchFlag;   // snapped: set, elementId is the current element
    // The positions and headings (degrees) for the coming second, in order.
    GeoPointF matcherData[kInterpolatedPoints];
    std::int16_t matcherText[kInterpolatedPoints];
};
