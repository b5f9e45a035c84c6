#pragma once
// The tables of a map database folder, the field types they must have, the bits of the
// availability flags and the error codes of the database (module 11).

#include "mapdata/index/FieldTypes.h"

#include <array>
#include <cstdint>

namespace MapDatabaseFormat {

inline constexpr const wchar_t* kPostalCodes = L"Cookie2Plz.fsr";
inline constexpr const wchar_t* kTypeNames = L"ETypeI.fsr";
inline constexpr const wchar_t* kTypeGroups = L"ETypeP.fsr";
inline constexpr const wchar_t* kCountryCodes = L"Cookie2Country.fsr";
inline constexpr const wchar_t* kEntryPoints = L"EntryPoints.fsr";
inline constexpr const wchar_t* kSignposts = L"SignpostInfo.fsx";
inline constexpr const wchar_t* kAdas = L"ADAS.fsx";
inline constexpr const wchar_t* kPoiDescriptions = L"POIDescription.fsx";
inline constexpr const wchar_t* kCountries = L"Countries.fsr";
inline constexpr const wchar_t* kFederalStates = L"FederalStates.fsr";
inline constexpr const wchar_t* kSignFolder = L"adas";
inline constexpr const wchar_t* kMapInfo = L"MapInfo.txt";

// Field types an index table must have to count as opened (Cookie2Plz.fsr is not checked;
// HouseNumberFormat.h gives those of HouseNumbers.fsr).
inline constexpr std::array<std::uint16_t, 3> kTypeNameFields = {kFieldInt16, kFieldInt16,
                                                                 kFieldString64};
inline constexpr std::array<std::uint16_t, 3> kCountryCodeFields = {kFieldInt32, kFieldUInt16,
                                                                    kFieldUInt16};
inline constexpr std::array<std::uint16_t, 3> kEntryPointFields = {kFieldInt32, kFieldFloat,
                                                                   kFieldFloat};
inline constexpr std::array<std::uint16_t, 3> kCodedNameFields = {kFieldUInt16, kFieldUInt16,
                                                                  kFieldString64};

// Record layouts read by the lookups.
constexpr std::uint32_t kPostalSlotsOffset = 4;
constexpr std::uint32_t kPostalSlotSize = 16;
constexpr std::uint32_t kTypeNameOffset = 4;
constexpr std::uint32_t kTypeNameSize = 64;
constexpr std::uint32_t kCodedNameValueOffset = 2;
constexpr std::uint32_t kCodedNameOffset = 4;
constexpr std::uint32_t kEntryPointFirstOffset = 4;
constexpr std::uint32_t kEntryPointSecondOffset = 8;

// MapInfo.txt sections and keys.
inline constexpr const wchar_t* kGeneralSection = L"General";
inline constexpr const wchar_t* kDbSection = L"DB";
inline constexpr const wchar_t* kImportSection = L"Import";
inline constexpr const wchar_t* kMapImportSection = L"MapImport";
inline constexpr const wchar_t* kPostImportSection = L"PostImport";
inline constexpr const wchar_t* kPoiImportSection = L"POIImportConsole";
inline constexpr const wchar_t* kNameKey = L"Name";
inline constexpr const wchar_t* kMapIdKey = L"MapId";
inline constexpr const wchar_t* kProducedKey = L"Produced";
inline constexpr const wchar_t* kCoordKey = L"Coord";
inline constexpr const wchar_t* kBytesKey = L"Bytes";
inline constexpr const wchar_t* kVersionKey = L"Version";
inline constexpr const wchar_t* kFormatVersionKey = L"FormatVersion";
inline constexpr const wchar_t* kProjectNameKey = L"ProjectName";
inline constexpr const wchar_t* kSignpostSegmentsKey = L"SignpostNumSegm";

} // namespace MapDatabaseFormat

// Bits of the availability flags that MapDatabase::Open updates.
namespace MapTableFlags {
constexpr std::uint32_t kAdas = 1u << 0;
constexpr std::uint32_t kSignposts = 1u << 1;
constexpr std::uint32_t kPoiDescriptions = 1u << 2;
constexpr std::uint32_t kCountries = 1u << 3;
constexpr std::uint32_t kFederalStates = 1u << 4;
constexpr std::uint32_t kHouseNumbers = 1u << 5;
constexpr std::uint32_t kEntryPoints = 1u << 6;
} // namespace MapTableFlags
