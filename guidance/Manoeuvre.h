#pragma once
// A manoeuvre the driver is advised of: its kind, where along the route it lies, the junction
// picture's geometry and the street it leads into.

#include <cstdint>
#include <string>
#include <vector>

struct Manoeuvre {
    std::int32_t kind = 0;     // AdviceKind
    std::size_t step = 0;      // the route element it leads into (the last one for the arrival)
    std::int32_t distance = 0; // metres from the start of the route
    std::int32_t time = 0;     // seconds from the start of the route
    std::int32_t itemType = 0; // AdviceItem type
    float exitAngle = 0.0f;
    std::vector<float> armAngles;
    std::vector<float> forbiddenArmAngles;
    std::uint8_t roundaboutDirection = 0;
    int exit = 0; // roundabouts: the number of the exit taken
    float uTurnValue = 0.0f;
    std::wstring street; // the street after the manoeuvre
};
