#pragma once
// One speed profile as the preferences keep it: the profile's leading value and two speed
// tables (speed per road class), stored as the text "flag|a0|...|a7|b0|...|b7".

#include <cstdint>
#include <string>

class RoutingOptions {
public:
    static constexpr int kSpeedCount = 8;
    static constexpr int kFieldCount = 1 + 2 * kSpeedCount; // the numbers of the text form

    RoutingOptions();

    // Reads the text form: empty fields are skipped, each number is read as a decimal integer
    // up to its first non-digit. With fewer than 17 numbers it fails, clearing valid and
    // keeping the numbers read so far; an 18th field becomes the name, otherwise the name is
    // cleared.
    bool fromText(const std::wstring& text);
    // The 17 numbers; a record with a name gets it as the 18th field, so that fromText reads
    // back what was written.
    std::wstring toText() const;

    std::wstring name;
    std::uint8_t valid;
    std::int32_t speedsA[kSpeedCount];
    std::int32_t speedsB[kSpeedCount];
    std::int32_t profileFlag;
};
