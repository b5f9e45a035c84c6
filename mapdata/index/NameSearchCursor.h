#pragma once
// The state of a name search: the key iterator on the current hit (with the key and
// comparator list it was found with), the mode, the phase flags and the record ranges
// already returned. An empty cursor has an invalid iterator and every field zero;
// copies share the key.

#include "mapdata/index/KeyIterator.h"

#include <cstdint>

class NameIndexFile;

class NameSearchCursor : public KeyIterator {
public:
    // Search modes.
    static constexpr std::uint32_t kPrefixMatches = 0;
    static constexpr std::uint32_t kVariantMatches = 1;
    static constexpr std::uint32_t kInnerMatches = 2;

    NameSearchCursor() = default;

    // The four flag bytes as one word: exact phase bit 0, scan phase bit 8, digraph
    // variant pending bit 16, accent variant pending bit 24.
    std::uint32_t FlagWord() const
    {
        return std::uint32_t(exactPhase) | (std::uint32_t(scanPhase) << 8) |
               (std::uint32_t(digraphPending) << 16) | (std::uint32_t(accentPending) << 24);
    }

    std::uint32_t mode = 0;
    std::uint8_t exactPhase = 0;
    std::uint8_t scanPhase = 0;
    std::uint8_t digraphPending = 0;
    std::uint8_t accentPending = 0;
    // Records returned in the exact phase, and in the variant and scan phases (first 0
    // while empty).
    std::uint32_t exactFirst = 0;
    std::uint32_t exactLast = 0;
    std::uint32_t variantFirst = 0;
    std::uint32_t variantLast = 0;
    // The file searched; null once the cursor has ended.
    NameIndexFile* file = nullptr;
};
