#pragma once
// One line of "Sign2Enum.txt": a traffic-sign number of the map data, the program's
// sign enumeration value for it, and a flag (0 or 1).

#include <cstdint>

struct SignEnumEntry {
    std::uint32_t signNumber;
    std::uint16_t value;
    std::uint16_t flag;
};
