#pragma once
// A map element of a location: the element word (a 2-bit direction code in bits 30-31: 1
// along the object's points, 2 as the object allows, 3 against them, 0 none; the map object
// id in bits 0-27) and three further words, which traffic messages leave at -1.

#include <cstdint>

struct Item16 {
    std::uint32_t element = 0;
    std::uint32_t further[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

    std::uint32_t ObjectId() const { return element & 0x0FFFFFFFu; }
    std::uint32_t Direction() const { return element >> 30; }
};
