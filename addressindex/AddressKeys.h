#pragma once
// Key building and the typed searches of the address tables: multi-field finds, the global
// point-of-interest key, the city name searches and the presented postal-code record.

#include "framework/geo/GeoRectF.h"
#include "mapdata/index/NameIndexFile.h"
#include "mapdata/index/NameSearchCursor.h"
#include "mapdata/index/TypedIndexFile.h"
#include "mapdata/index/TypedKeyIterator.h"
#include "mapdata/index/TypedKeyValue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace AddressKeys {
// Names in keys: at most 64 bytes of the device code page.
constexpr std::uint32_t kNameBytes = 64;
} // namespace AddressKeys

// The name as at most 64 narrow bytes of the device code page, zero-padded to 64.
std::array<std::uint8_t, AddressKeys::kNameBytes> NarrowKeyName(const std::wstring& name);

// The key bytes of the fields, concatenated in list order, then the file's find.
TypedKeyIterator FindByKeyFields(const TypedIndexFile& file,
                                 const std::vector<TypedKeyValue>& fields, bool prefix);

// {country, category, name}: 68 bytes; with prefix the name counts only up to its end.
KeyIterator FindGlobalPois(const TypedIndexFile& file, std::uint16_t country,
                           std::uint16_t category, const std::wstring& name, bool prefix);

// The name searches of the three city tables: {name} alone, or the 16-bit country or
// federal-state code before it. The cursor stands on the first hit or is empty.
NameSearchCursor SearchCityNames(NameIndexFile& table, const std::wstring& name, std::uint32_t mode,
                                 bool keepDigraphs);
NameSearchCursor SearchCityNamesOfCountry(NameIndexFile& table, std::uint16_t country,
                                          const std::wstring& name, std::uint32_t mode,
                                          bool keepDigraphs);
NameSearchCursor SearchCityNamesOfFederalState(NameIndexFile& table, std::uint16_t state,
                                               const std::wstring& name, std::uint32_t mode,
                                               bool keepDigraphs);

// Postal-code records in the form of layout 3: country (2 bytes at 0), postal code (16
// bytes at 2, zero-terminated), city id (4 bytes at 18), rectangle (four floats at 22).
namespace PostalLayout {
constexpr std::uint32_t kNone = 4;
constexpr std::uint32_t kCountryOffset = 0;
constexpr std::uint32_t kCodeOffset = 2;
constexpr std::uint32_t kCodeSize = 16;
constexpr std::uint32_t kCityOffset = 18;
constexpr std::uint32_t kRectOffset = 22;
constexpr std::uint32_t kPresentedSize = 38;
constexpr std::uint32_t kNoCity = 0xFFFFFFFFu;
} // namespace PostalLayout

using PresentedPostalCode = std::array<std::uint8_t, PostalLayout::kPresentedSize>;

// The record the iterator stands on in layout 3's form; fields the layout lacks stay
// country 0, city 0xFFFFFFFF and an all-zero rectangle. A record shorter than its
// layout presents as empty.
PresentedPostalCode PresentPostalCodeRecord(const RecordIterator& at, std::uint32_t layout);
GeoRectF PostalCodeRectangle(const PresentedPostalCode& record);
std::uint16_t PostalCodeCountry(const PresentedPostalCode& record);
std::uint32_t PostalCodeCity(const PresentedPostalCode& record);
std::wstring PostalCodeText(const PresentedPostalCode& record);
