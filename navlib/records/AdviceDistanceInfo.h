#pragma once
// The speed limit of the road element the car is on, with the current speed and how far it
// exceeds the limit.

#include <cstdint>

class AdviceDistanceInfo {
public:
    static constexpr std::int32_t kDefaultCountry = 17;
    static constexpr std::int32_t kUnknown = -1;

    AdviceDistanceInfo() : currentSpeed(0) { clear(); }
    AdviceDistanceInfo(const AdviceDistanceInfo& other) = default;
    // Copies every field but the current speed.
    AdviceDistanceInfo& operator=(const AdviceDistanceInfo& other);

    // Back to "no element, limit unknown"; the current speed stays.
    void clear();

    std::int32_t elementId;      // matched road element; -1 none
    std::int32_t countryCode;    // of the element's map object
    std::int32_t speedLimit;     // 1..997; -1 unknown
    std::int32_t currentSpeed;   // in mph in the countries that use miles
    std::int32_t excess;         // current speed minus the limit; -1 while the limit is unknown
    std::uint8_t milesCountry;   // the country code is 48 or 49
    std::uint8_t roadFlag;       // bit 0 of the routing engine's element flag
    std::int32_t limitCondition; // of the first conditional limit; 0 unconditional
};
