#pragma once
// Writes zones into the registry's "Time Zones" key as the system keeps them: a subkey per
// zone with "Display", "Dlt" and the 44-byte "TZI".

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class RegistryFileWriter;

struct TimeZoneKey {
    std::wstring subkey;
    std::wstring display;
    std::wstring daylightName;
    LONG bias = 0;
    LONG standardBias = 0;
    LONG daylightBias = 0;
    SYSTEMTIME standardDate{};
    SYSTEMTIME daylightDate{};
};

// The zone's "TZI" value.
std::vector<std::uint8_t> TziBytes(const TimeZoneKey& zone);
// The zone's subkey with its three values.
void WriteTimeZoneKey(RegistryFileWriter& writer, const TimeZoneKey& zone);
