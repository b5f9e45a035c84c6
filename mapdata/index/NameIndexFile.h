#pragma once
// An index file of names (places, streets and the like) whose key ends with an 8-bit
// name field, optionally preceded by group fields whose first is a 16-bit group id
// (for example the city a street belongs to). Its search is blind to accents, to the
// spellings AE, OE, UE and to case: see NameSearchCursor.
//
// A search key is the group prefix (the key fields before the name) followed by the
// name, zero-terminated within its field width. The search may rewrite the name part of
// the caller's key buffer in place.

#include "mapdata/index/IndexFile.h"
#include "mapdata/index/NameSearchCursor.h"

#include <cstdint>
#include <vector>

class NameIndexFile : public IndexFile {
public:
    using IndexFile::IndexFile;

    // A cursor on the first result, or an empty cursor. Mode: 0 prefix matches only,
    // 1 also spelling variants, 2 also names that contain the text. With keepDigraphs
    // AE, OE and UE are not tried as umlauts.
    NameSearchCursor Search(std::uint8_t* key, std::uint32_t length, std::uint32_t mode,
                            bool keepDigraphs);

    // The unmodified key saved by the last rewrite to umlauts; empty when none.
    const std::vector<std::uint8_t>& SavedKey() const { return savedKey_; }
    bool HasSavedKey() const { return !savedKey_.empty(); }
    void DropSavedKey() { savedKey_.clear(); }

    // The record numbers the current search may return.
    std::uint32_t RangeFirst() const { return rangeFirst_; }
    std::uint32_t RangeLast() const { return rangeLast_; }

    // Bytes before the name in a key: the widths of the key fields before the last.
    std::uint32_t GroupPrefixSize() const;

    // Replaces the name part of the key by its folded form (upper-case base letters,
    // separator runs as one space); with toUmlaut AE, OE, UE become Ä, Ö, Ü and the
    // unmodified key is saved first. The group prefix stays in front.
    void RewriteKey(std::uint8_t* key, std::uint32_t length, bool toUmlaut);

private:
    // Sets the range to the records of the key's group; false for a closed file or a
    // group no record has.
    bool SetGroupRange(const std::uint8_t* key, std::uint32_t length);
    // Moves the range's first record to the first record whose name starts with the
    // key name's first character; false when there is none.
    bool FirstLetterStart(const std::uint8_t* key, std::uint32_t length);

    std::vector<std::uint8_t> savedKey_;
    std::uint32_t rangeFirst_ = 0;
    std::uint32_t rangeLast_ = 0;
};
