#pragma once
// The GPS status the user interface shows: whether a receiver delivers data and has a
// valid fix, the values of the last fix, and the names of the place where the position is
// matched. The GPS manager fills it; every reader copies it.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class GPSInfo {
public:
    // Status values.
    static constexpr std::int32_t kNoData = 0;
    static constexpr std::int32_t kNoFix = 1;
    static constexpr std::int32_t kValidFix = 2;

    GPSInfo() { Reset(); }

    // Every number 0, the road value -1, the texts empty, the date and time all 0.
    void Reset();

    std::int32_t status;     // 0 no data, 1 data but no valid fix, 2 a valid fix
    float longitude;         // degrees, east positive
    float latitude;          // degrees, north positive
    std::int32_t satellites; // in use
    std::int32_t utcTime;    // seconds since midnight UTC of the fix
    float hdop;
    std::int32_t altitude;  // metres
    std::int32_t gradient;  // slope of the road in percent
    std::int32_t speed;     // km/h
    std::int32_t heading;   // degrees
    std::int32_t roadValue; // a number of the matched road; -1 when not matched
    std::wstring street;    // the matched road's name
    std::wstring roadText;  // a second text of that road
    std::wstring city;
    std::wstring country;
    bool matched;           // the matched-road values are current
    std::int32_t countryId; // as the address search and the targets use it
    std::uint16_t receiverCode1;
    std::int16_t receiverCode2;
    SYSTEMTIME utcDateTime; // as the receiver reported it; day of week and milliseconds 0
};
