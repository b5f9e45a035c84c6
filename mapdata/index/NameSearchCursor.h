#pragma once
// The state of a name search and the walk over its results (NameIndexFile::Search):
// first the records whose name begins with the typed text, then those that match a
// spelling variant of it, then (in mode 2) those that merely contain it, each record
// once. The current record is read through the key iterator part (with the key and
// comparator list it was found with); the phase flags tell in which phase it was found.
// An empty cursor has an invalid iterator and every field zero; copies share the key.
// A cursor needs its file to stay open and to run no other search while it is used;
// once it has ended it no longer refers to the file.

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
    // A cursor of the search on a found record (or ended, when it is not valid).
    NameSearchCursor(const KeyIterator& found, NameIndexFile* searched, std::uint32_t mode);

    // Moves to the next result; afterwards the cursor is on a result or invalid.
    void Next();

    // The four flag bytes as one word: exact phase bit 0, scan phase bit 8, digraph
    // variant pending bit 16, accent variant pending bit 24.
    std::uint32_t FlagWord() const {
        return std::uint32_t(exactPhase) | (std::uint32_t(scanPhase) << 8) |
               (std::uint32_t(digraphPending) << 16) | (std::uint32_t(accentPending) << 24);
    }

    // Whether the record lies in the exact range, or in the variant range.
    bool InExactRange(std::uint32_t n) const;
    bool InVariantRange(std::uint32_t n) const;
    void ExtendExactRange(std::uint32_t n);
    void ExtendVariantRange(std::uint32_t n);

    std::uint32_t mode = 0;
    std::uint8_t exactPhase = 0;
    std::uint8_t scanPhase = 0;
    std::uint8_t digraphPending = 0;
    std::uint8_t accentPending = 0;
    // Records returned in the exact phase, and in the variant and scan phases (first 0
    // while empty). The set flags tell an empty range from one that holds record 0.
    std::uint32_t exactFirst = 0;
    std::uint32_t exactLast = 0;
    std::uint32_t variantFirst = 0;
    std::uint32_t variantLast = 0;
    bool exactSet = false;
    bool variantSet = false;
    // The file searched; null once the cursor has ended.
    NameIndexFile* file = nullptr;

private:
    enum class Step { Result, Skip, End };

    Step StepOnce();
    Step EndExactPhase();
    Step StartSubstringPhase();
    Step SubstringStep();
    // Continues on a record found by a new search of the phase that is starting.
    void TakeOver(const KeyIterator& found);
    void End();
    int HeldCompare() const;
    bool IsReturned(std::uint32_t n) const { return InExactRange(n) || InVariantRange(n); }
};
