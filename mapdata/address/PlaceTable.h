#pragma once
// The place table of the address tables: "CitiesByName.fsr", a typed index file of
// fixed-length place records. The city tables by country and by federal state name
// their place by its record number in it.

#include "mapdata/index/FieldTypes.h"

#include <cstdint>

namespace PlaceTable {

constexpr const wchar_t* kFileName = L"CitiesByName.fsr";
constexpr std::uint16_t kFieldTypes[] = {kFieldString64, kFieldInt32, kFieldUInt16};

// Place records.
constexpr std::uint32_t kNameOffset = 0; // multibyte text, zero-terminated
constexpr std::uint32_t kNameSize = 64;
constexpr std::uint32_t kReferenceOffset = 64; // unsigned 32-bit place reference
constexpr std::uint32_t kClassOffset = 68;     // signed 16-bit place class
constexpr std::uint32_t kRecordSize = 70;

// Places of a class below this are small places, which a scope may pass over.
constexpr std::int16_t kSmallPlaceClassLimit = 100;

// In the records of the city tables by country and by federal state: the record number
// of the place in this table.
constexpr std::uint32_t kHitRecordNumberOffset = 66;

} // namespace PlaceTable
