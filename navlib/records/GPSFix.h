#pragma once
// One receiver fix as the GPS side fills it and the managers read it. A plain value type,
// copied field by field. The comments give the values the GPS side stores.

#include "platform/WinTypes.h"

#include <cstdint>

class GPSFix {
public:
    // Fix kinds.
    static constexpr std::int16_t kSatellitePosition = 0;
    static constexpr std::int16_t kNoPosition = -1;
    static constexpr std::int16_t kDeadReckoned = -2;
    // Marker values of unknown measurements.
    static constexpr float kUnknownAltitude = -5000.0f;
    static constexpr float kHdopUnknown = -1.0f;
    static constexpr float kHdopNoData = -2.0f;
    static constexpr float kHdopNoSolution = -3.0f;
    static constexpr int kTextLength = 10; // date and time texts, terminator included

    GPSFix();

    float longitude; // degrees, west negative
    float latitude;  // degrees, south negative
    // Fix kind: 0 a satellite position, -1 none, -2 dead-reckoned.
    std::int16_t positionValid;
    float altitude; // metres; -5000.0 unknown
    std::int16_t reserved;
    std::int16_t satellites;  // in use; -1 unknown
    std::int16_t course;      // degrees
    std::int16_t courseValid; // 0 valid, -1 not
    std::int16_t speed;       // km/h over ground
    std::int16_t speedValid;  // 0 valid, -1 not
    // Dilution of precision: -1.0 unknown, -2.0 no data from the receiver, -3.0 or below no
    // satellite solution.
    float hdop;
    std::uint32_t utcTime;       // seconds since 1970
    std::uint32_t tickCount;     // tick count when the fix arrived
    float extraValue;            // dead-reckoned distance in metres since the last satellite fix
    std::int16_t status;         // the receiver's accuracy character; 'Y', 'Z' and '0' mean no fix
    std::int16_t fixMode;        // velocity code; 1 means no fix
    WCHAR dateText[kTextLength]; // ddmmyy, zero-terminated
    WCHAR timeText[kTextLength]; // hhmmss, zero-terminated
};
