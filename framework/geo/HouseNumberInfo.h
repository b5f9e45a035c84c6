#pragma once
// The house numbers of a street object: for each side a scheme (even, odd, continuous or
// listed numbers) and an array of numbers. Exported by the device program from the onboard
// server's side, like HouseNumber.

#include "framework/geo/HouseNumber.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a number lies within its range: index 0 is the range's first number.
struct HouseNumberPosition {
    std::uint32_t index;
    std::uint32_t count;
};

struct HouseNumberInfo {
    // Side schemes: 2 or 12 even numbers of a range, 3 or 13 odd numbers of a range, 4 or 14
    // every number of a range (or a list), 5 or 15 the listed numbers; anything else none.
    // Combined scheme: 0 lets each side use its own scheme; 2 or 4 lets either side's array
    // hold the number; 3 puts even numbers on the all-even side and odd ones on the all-odd
    // side; any other value contains nothing.
    std::uint32_t combinedScheme = 0;
    std::uint32_t firstScheme = 0;
    std::uint32_t secondScheme = 0;
    HouseNumberArray firstNumbers;
    HouseNumberArray secondNumbers;
    // 1: each side's array is one range (or a list). Otherwise the array is a sequence of
    // numbers along the street, and a number between two neighbouring entries is contained.
    std::uint32_t mode = 1;

    // A range lists at most this many texts: longer ranges come only from damaged data, and
    // would otherwise fill the memory.
    static constexpr std::size_t kMaxListedPerRange = 100000;

    // Whether the street holds the number, and where it lies within its range. Each range
    // test that runs sets position to {0, 1} first; a test that does not run leaves it as the
    // caller passed it.
    bool Contains(const HouseNumber& number, HouseNumberPosition& position) const;

    // Appends the texts of every number of both sides to list ("12", "12A"), then sorts the
    // whole list by plain character order; duplicates remain. True when the list is not empty.
    bool GetNumbers(std::vector<std::wstring>& list) const;

    // All schemes 0, mode 1, both arrays emptied.
    void Clear();
};
