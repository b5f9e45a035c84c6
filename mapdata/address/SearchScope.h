#pragma once
// The street index's search scope: which object types a search accepts, how names
// match, and five switches. Every search copies it into its SearchRequest.

#include <cstddef>
#include <cstdint>
#include <set>

struct SearchScope {
    // No type range.
    static constexpr std::uint32_t kNoRange = 0xFFFFFFFFu;

    // Name-match modes.
    static constexpr std::uint32_t kPrefixMatches = 0;
    static constexpr std::uint32_t kVariantMatches = 1; // also spelling variants
    static constexpr std::uint32_t kInnerMatches = 2;   // also names that contain the text

    // Indexes of the flag bytes.
    static constexpr std::size_t kFlagNearestFirst = 0; // street searches by rectangle source
    static constexpr std::size_t kFlagResultModeZero = 2;
    // Set: places (and global points of interest) whose class or language code is below
    // 100 are passed over, and name matching refuses entries after a backslash.
    static constexpr std::size_t kFlagSkipSmallPlaces = 3;
    static constexpr std::size_t kFlagCitySearch = 4; // handed to the city name searches
    static constexpr std::size_t kFlagCount = 5;

    // The type codes from rangeStart up to, not including, rangeEnd; rangeStart kNoRange
    // means every type. A non-empty typeSet replaces the range.
    std::uint32_t rangeStart = kNoRange;
    std::uint32_t rangeEnd = kNoRange;
    std::set<std::uint32_t> typeSet;
    std::uint32_t matchMode = kPrefixMatches;
    std::uint8_t flags[kFlagCount] = {0, 1, 0, 0, 0};

    bool SkipsSmallPlaces() const { return flags[kFlagSkipSmallPlaces] != 0; }
};
