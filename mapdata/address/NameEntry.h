#pragma once
// One named part of a map object as the name searches gather it: the part's text, the
// object, its type, where the part stands in the object's full name and how far away
// the object is.

#include <cstdint>
#include <string>

struct NameEntry {
    static constexpr float kNoDistance = -1.0f;

    std::wstring name;
    std::uint32_t objectId = 0;
    std::int16_t typeCode = 0;
    // Separators passed before this part (in street files: the name index of the key).
    std::int8_t partIndex = 0;
    std::uint8_t doubledTilde = 0; // after "~~" (or a leading "~")
    std::uint8_t slash = 0;        // after "/"
    std::uint8_t backslash = 0;    // after "\" (an alternative name)
    std::uint8_t tilde = 0;        // after "~"
    float distance = kNoDistance;  // metres
};
