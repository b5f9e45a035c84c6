#pragma once
// "ExStreet.stre": per city (or other area key) the streets of that city with their ids
// and flags, so that a city street search needs no geometric query. The file is a chain
// of records from offset 0: {key, entry count N, absolute offset of the next record, N
// entries {flags 16, value 16, street id 32, name length L 8, L name bytes}}, little
// endian. The index keeps, per key, the offset of its first record's entry count.
//
// A malformed file never makes the walk loop or read past the end: a next-record offset
// that does not move forward ends the chain, and an entry count is bounded by the bytes
// the file has left for entries.

#include "addressindex/StreetSet.h"

#include <cstdint>
#include <map>
#include <string>

namespace ExStreetFormat {
constexpr const wchar_t* kFileName = L"ExStreet.stre";
constexpr std::uint32_t kRecordHeaderSize = 12;
constexpr std::uint32_t kEntryHeaderSize = 9; // flags, value, id, name length
// Entry flag bits: the name index above bit 4, and the flag bytes of a name entry.
constexpr std::uint32_t kNameIndexShift = 4;
constexpr std::uint16_t kFlagDoubledTilde = 1u << 0;
constexpr std::uint16_t kFlagTilde = 1u << 1;
constexpr std::uint16_t kFlagBackslash = 1u << 2;
constexpr std::uint16_t kFlagSlash = 1u << 3;
} // namespace ExStreetFormat

class ExStreetIndex {
public:
    // From a plain file, or from the mounted map container; false when the file cannot be
    // opened. Keys of an earlier build stay; the first record of a key wins.
    bool BuildExStreetIndex(const std::wstring& path);
    bool BuildExStreetIndexFromContainer(const std::wstring& path);
    bool HasExStreetKey(std::uint32_t key) const { return offsets_.count(key) != 0; }

    // Loads the key's record into the set (its list replaced, its rectangle untouched);
    // false, the set unchanged, when the file cannot be opened, and false with the list
    // emptied when the key is not in the index.
    bool LoadExStreetRecord(std::uint32_t key, StreetSet& set) const;
    bool LoadExStreetRecordFromContainer(std::uint32_t key, StreetSet& set) const;

    const std::wstring& Path() const { return path_; }
    std::size_t KeyCount() const { return offsets_.size(); }
    void Clear() {
        offsets_.clear();
        path_.clear();
    }

private:
    bool Build(const std::wstring& path, bool inContainer);
    bool Load(std::uint32_t key, StreetSet& set, bool inContainer) const;

    std::map<std::uint32_t, std::uint32_t> offsets_;
    std::wstring path_;
};
