#pragma once
// The files of a map's area index and the layout of their records.
//
// Area references: the E record at byte offset o is 2 x o, the N record at o is
// 2 x o + 1. Byte offset 0 cannot be named; a parent offset of 0 means "no parent".
//
// Tree files hold variable-length records packed from the start of each page; a record
// lies inside one page, and a record length of 0 (or the end of the page) ends the page.

#include <cstdint>

namespace AreaIndexFormat {

inline constexpr const wchar_t* kETreeName = L"EAreaI.tre";
inline constexpr const wchar_t* kNTreeName = L"NAreaI.tre";
inline constexpr const wchar_t* kRelationsName = L"map.aid";
inline constexpr const wchar_t* kCookieIndexName = L"Cookie2AreaId.fsr";
inline constexpr const wchar_t* kSettingsName = L"Info.rte";
inline constexpr const wchar_t* kSettingsSection = L"AREAS";
inline constexpr const wchar_t* kNPageSizeKey = L"NAPAGESIZE";

constexpr std::uint32_t kETreePageSize = 8192;
constexpr std::uint32_t kDefaultNPageSize = 8192;
// NAPAGESIZE values outside this range leave the N tree closed: a page must hold a record
// length, and records are at most 65535 bytes long.
constexpr std::uint32_t kMinNPageSize = 64;
constexpr std::uint32_t kMaxNPageSize = 65536;

// Both trees: 16-bit record length, signed 32-bit kind, parent offset.
constexpr std::uint32_t kLengthOffset = 0;
constexpr std::uint32_t kKindOffset = 2;
constexpr std::uint32_t kParentOffset = 6;

// E record: object id, bounds (x0, y0, x1, y1 as floats), NUL-terminated name, then
// 32-bit sub-area offsets up to the record's end.
constexpr std::uint32_t kEObjectIdOffset = 10;
constexpr std::uint32_t kEBoundsOffset = 14;
constexpr std::uint32_t kENameOffset = 30;

// N record: E link (0 when none), object id, bounds, name, sub-areas.
constexpr std::uint32_t kNELinkOffset = 10;
constexpr std::uint32_t kNObjectIdOffset = 14;
constexpr std::uint32_t kNBoundsOffset = 18;
constexpr std::uint32_t kNNameOffset = 34;

// map.aid: {E offset, N offset, secondary}; only records whose secondary word is 0 link
// the N area back to the E area.
constexpr std::uint32_t kRelationRecordSize = 12;
constexpr std::uint32_t kRelationReserve = 20000;

// Kinds: below 20 ordinary areas (a larger kind is a larger area: a walk up the tree
// passes a level when it meets a larger kind), 20 and above group records.
constexpr std::int32_t kGroupKind = 20;
constexpr std::int32_t kCountryKind = 10;
constexpr std::int32_t kStateKind = 8;
constexpr std::int32_t kLevel3Kind = 3;

// Coded names (kinds 10 and 8) take the first record of the code whose value at byte 2 is
// at least this.
constexpr std::int16_t kCodedNameMinValue = 100;

constexpr std::uint32_t kNoArea = 0xFFFFFFFFu;
constexpr std::uint32_t kNoAreaToo = 0xFFFFFFFEu;

constexpr bool IsAreaReference(std::uint32_t ref) {
    return ref != kNoArea && ref != kNoAreaToo;
}
constexpr std::uint32_t ERef(std::uint32_t offset) {
    return 2 * offset;
}
constexpr std::uint32_t NRef(std::uint32_t offset) {
    return 2 * offset + 1;
}

} // namespace AreaIndexFormat
