#pragma once
// The lowest and highest house numbers of a street's two range sets, and whether the
// segments disagree on a set's scheme.

#include <cstdint>

struct HouseNumberRanges {
    std::uint32_t lowest1 = 0;
    std::uint32_t highest1 = 0;
    std::uint32_t lowest2 = 0;
    std::uint32_t highest2 = 0;
    std::uint8_t firstSetMixed = 0;
    std::uint8_t secondSetMixed = 0;
};
