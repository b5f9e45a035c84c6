#pragma once
// "LStreet.stre": per city key the street names of the geo-street data with the ids of
// their street segments. Layout (little endian): offset 0 the offset T of the key table;
// the key table from T to the end of the file, 8-byte entries {key, offset O of the key's
// record} sorted by key; at O the offset E of the key's id array, then the key's name
// text up to E: items "|" + name + "@" + count; at E one block of count words per item,
// in item order.
//
// With geo streets a block is {X, segment ids, closing word}, the first X ids the first
// group; without them the items are keyed by a street id in decimal and a block is
// {segment ids, closing word}.
//
// Every offset, count and block read is checked against the file: a key table beyond the
// end refuses the open, a key record outside the file loads no text, and blocks too short
// for their own layout, or running past the end, read nothing.

#include "addressindex/detail/StreetFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LStreetFormat {
constexpr const wchar_t* kFileName = L"LStreet.stre";
constexpr std::uint32_t kKeyEntrySize = 8;
} // namespace LStreetFormat

class LStreetReader {
public:
    static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;

    // Through the container layer (plain files and container files alike); an empty file
    // or one whose key table offset lies past its end does not open.
    bool Open(const std::wstring& path);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    void SetGeoStreetFlag(std::uint8_t flag) { geoStreets_ = flag; }

    // Forgets the loaded key and its text.
    void ResetKey();
    // Loads the name text of the key; nothing when it is the key loaded last.
    void LoadKey(std::uint32_t key);
    // Finds the item of the name in the loaded text and remembers its block. Unless
    // skipChecks, fails without geo streets, with the file closed or no text loaded.
    bool FindName(const std::wstring& name, bool skipChecks);
    // The same for the item of a street id; fails with geo streets.
    bool FindId(std::uint32_t id);

    // The ids of the block found last, when the name is the name of that lookup (case
    // blind): the first group and the full list. False, both lists emptied, when the
    // block cannot be read.
    bool ReadNameIds(const std::wstring& name, std::vector<std::uint32_t>& firstGroup,
                     std::vector<std::uint32_t>& fullList);
    bool ReadIdList(std::uint32_t id, std::vector<std::uint32_t>& list);

    std::uint32_t LoadedKey() const { return loadedKey_; }
    const std::wstring& LoadedText() const { return text_; }
    std::uint32_t BlockSize() const { return blockSize_; }
    std::uint32_t BlockStart() const { return blockStart_; }

private:
    // The name of the last lookup, compared case blind.
    bool IsLastLookup(const std::wstring& name) const;
    // The block's words from word `first` on, `count` of them; false past the end.
    bool ReadBlockWords(std::uint32_t first, std::uint32_t count, std::vector<std::uint32_t>& out);

    std::uint32_t tableOffset_ = 0;
    std::uint32_t loadedKey_ = kNoKey;
    std::wstring text_;
    std::uint32_t idArrayOffset_ = 0;
    std::wstring pattern_; // "|" + name + "@" of the last lookup
    std::uint32_t blockSize_ = 0;
    std::uint32_t blockStart_ = 0; // 32 bits: a key may hold more than 65535 ids
    StreetFile file_;
    std::uint8_t geoStreets_ = 0;
};
