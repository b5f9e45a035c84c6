#pragma once
// The map matcher's limits with their defaults.

#include <cstdint>

struct MatcherSettings {
    std::int32_t areaSize = 400;         // metres; side of the square searched around a fix
    std::int32_t loadAttempts = 3;       // growing squares tried while none holds a segment
    std::int32_t segmentsEvaluated = 20; // nearest segments evaluated per fix
    std::int32_t offRoadDistance = 70;   // metres; farther candidates are off the network
    std::int32_t pathDistance = 50;      // metres; reach of the continuation path preference
    std::int32_t offRoadCount = 3;       // recent matches that must have been near roads
    std::int32_t minSpeed = 3;           // km/h; at or below it fixes are compared with history
    std::int32_t maxHdop = 51;           // fixes with a larger HDOP are not usable
    bool recalculateSpeed = false;       // speed from distance and time between matches
};
