#pragma once
// One position fix as a receiver source hands it on. Unknown values carry markers: fix
// kind -1, altitude -5000, satellites -1, course and speed flagged invalid (-1), HDOP
// -1 (unknown), -2 (no data) or at most -3 (no satellite solution; -3 - HDOP keeps the
// measured value).

#include <cstdint>

struct GPSFix {
    static constexpr std::int16_t kSatellitePosition = 0;
    static constexpr std::int16_t kNoPosition = -1;
    static constexpr std::int16_t kDeadReckoned = -2;
    static constexpr float kUnknownAltitude = -5000.0f;
    static constexpr float kHdopUnknown = -1.0f;
    static constexpr float kHdopNoData = -2.0f;
    static constexpr float kHdopNoSolution = -3.0f;
    static constexpr int kTextLength = 10; // date and time texts, terminator included

    float longitude = 0.0f; // degrees, west negative
    float latitude = 0.0f;  // degrees, south negative
    std::int16_t fixKind = kNoPosition;
    float altitude = kUnknownAltitude; // metres
    std::int16_t reserved = -1;
    std::int16_t satellites = -1;
    std::int16_t course = 0;       // degrees
    std::int16_t courseValid = -1; // 0 valid, -1 not
    std::int16_t speed = 0;        // km/h
    std::int16_t speedValid = -1;  // 0 valid, -1 not
    float hdop = kHdopUnknown;
    std::uint32_t utcTime = 0;          // seconds since 1970
    std::uint32_t tickCount = 0;        // GetTickCount at reception
    float deadReckonedDistance = -1.0f; // metres since the last satellite fix
    std::uint16_t accuracy = 'Y';
    std::int16_t velocity = 1;
    wchar_t date[kTextLength] = L"000000";
    wchar_t time[kTextLength] = L"000000";
};
