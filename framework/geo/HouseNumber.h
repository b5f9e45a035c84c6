#pragma once
// A house number as the driver types it or a map stores it: a value and an optional letter
// suffix (12, 12a). The device program exports this type from the onboard server's side, so
// the declaration depends on nothing but the standard library.

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// Packed: the value, then the letter, 6 bytes per element in arrays.
struct HouseNumber {
    std::uint32_t value;  // 0 means none
    std::uint16_t letter; // upper-case character code of the suffix, 0 when there is none
};
#pragma pack(pop)
static_assert(sizeof(HouseNumber) == 6);

using HouseNumberArray = std::vector<HouseNumber>;

// Reads a leading decimal number (wcstol) into out.value; when it is not 0 and a letter
// follows, that letter in upper case becomes out.letter. Otherwise the letter stays as the
// caller set it. Returns the end of the digits (the letter's position when there is one).
const wchar_t* ParseHouseNumber(HouseNumber& out, const wchar_t* text);

// Order by value, then by letter code: a number without letter comes before its lettered forms.
bool HouseNumberEqual(const HouseNumber& a, const HouseNumber& b);
bool HouseNumberLess(const HouseNumber& a, const HouseNumber& b);
bool HouseNumberGreater(const HouseNumber& a, const HouseNumber& b);
bool HouseNumberLessOrEqual(const HouseNumber& a, const HouseNumber& b);
bool HouseNumberGreaterOrEqual(const HouseNumber& a, const HouseNumber& b);

// House-number steps from b up to a. On one value: the letter difference when both have a
// letter, 1 when only one has; a lettered number counts its letter (A = 1) on top of the
// value difference.
std::int32_t HouseNumberDistance(const HouseNumber& a, const HouseNumber& b);
