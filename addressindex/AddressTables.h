#pragma once
// The address tables beside a map: the cities by name ("CitiesByName.fsr", required), by
// country and by federal state, the global points of interest and the postal codes, plus
// the geo-street switch of "Info.rte"; and the countries and federal states of the map
// database. A table that is missing or has another key layout counts as absent.
//
// The module calls every operation with the map-data lock held (GetPostalCodeArea
// excepted); the tables add a counted lock of their own, taken inside it.

#include "addressindex/IAreaName.h"
#include "addressindex/PostalCodeCursor.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/address/CityCursor.h"
#include "mapdata/address/IPlaceSearchModule.h"
#include "mapdata/address/PlaceRecord.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/index/KeyIterator.h"
#include "mapdata/index/NameIndexFile.h"
#include "mapdata/index/RecordIterator.h"
#include "mapdata/index/TypedIndexFile.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class MapDataset;

namespace AddressTableFiles {
constexpr const wchar_t* kCitiesByName = L"CitiesByName.fsr";
constexpr const wchar_t* kCitiesByCountry = L"CitiesByCountry.fsr";
constexpr const wchar_t* kCitiesByState = L"CitiesByCountryFederalStates.fsr";
constexpr const wchar_t* kGlobalPois = L"GlobalPois.fsr";
constexpr const wchar_t* kPostalCodes = L"PLZes.fsr";
constexpr const wchar_t* kInfo = L"Info.rte";
constexpr const wchar_t* kInfoSection = L"MAPINFO";
constexpr const wchar_t* kGeoStreetsKey = L"GEOSTREETS";
} // namespace AddressTableFiles

// Bits of the module's table flags.
namespace StreetTableFlags {
constexpr std::uint32_t kCitiesByCountry = 1u << 0;
constexpr std::uint32_t kCitiesByState = 1u << 1;
constexpr std::uint32_t kGlobalPois = 1u << 2;
constexpr std::uint32_t kPostalCodes = 1u << 3;
constexpr std::uint32_t kGeoStreets = 1u << 4;
} // namespace StreetTableFlags

// Record layouts of the tables, as far as they are read here.
namespace AddressTableLayout {
constexpr std::uint16_t kCitiesByNameFields[] = {11, 4, 3};
constexpr std::uint16_t kCitiesByCodeFields[] = {3, 11, 5};
constexpr std::uint16_t kGlobalPoiFields[] = {3, 3, 11, 4, 3};
constexpr std::uint32_t kPoiCountryOffset = 0;
constexpr std::uint32_t kPoiCategoryOffset = 2;
constexpr std::uint32_t kPoiNameOffset = 4;
constexpr std::uint32_t kPoiObjectOffset = 68;
constexpr std::uint32_t kPoiLanguageOffset = 72;
constexpr std::uint32_t kPoiRecordSize = 74;
// "PLZes.fsr": the first layout whose key types match.
constexpr std::uint16_t kPostalLayout0[] = {9};
constexpr std::uint16_t kPostalLayout1[] = {9, 6, 6, 6, 6};
constexpr std::uint16_t kPostalLayout2[] = {3, 9, 6, 6, 6, 6};
constexpr std::uint16_t kPostalLayout3[] = {3, 9, 5, 6, 6, 6, 6};
// Country and federal-state codes listed.
constexpr std::uint16_t kLastCountry = 65;
constexpr std::uint16_t kFirstStateIndex = 1;
constexpr std::uint16_t kLastStateIndex = 54;
// Languages from this on mark the native name of a country or state.
constexpr std::int16_t kNativeLanguageBase = 100;
} // namespace AddressTableLayout

// The name of a "GlobalPois.fsr" record: the 64-byte field at byte 4, which is
// zero-padded only when the name is shorter; nothing past the field (or the record) is
// read.
std::wstring GlobalPoiName(const std::uint8_t* record, std::uint32_t recordSize);

class AddressTables {
public:
    explicit AddressTables(const BlockCachePtr& cache);
    ~AddressTables();
    AddressTables(const AddressTables&) = delete;
    AddressTables& operator=(const AddressTables&) = delete;

    // Opens the tables of the map path's folder and sets the flags' bits 0 to 4 (the other
    // bits stay). False, error 4 reported and nothing opened, without the city table.
    bool Open(const std::wstring& mapPath, std::uint32_t& flags);
    void Close();
    bool IsCityTableOpen() const { return citiesByName_.IsOpen(); }
    bool GetGeoStreetFlag() const { return geoStreets_; }
    std::uint32_t PostalLayoutNumber() const { return postalLayout_; }

    void ListCountries(std::vector<AreaNamePtr>& out, std::uint16_t language, MapDataset* dataset);
    void ListFederalStates(std::vector<AreaNamePtr>& out, std::uint16_t country,
                           std::uint16_t language, MapDataset* dataset);
    void GetCountry(AreaNamePtr& out, std::uint16_t code, std::uint16_t language,
                    MapDataset* dataset);
    void GetFederalState(AreaNamePtr& out, std::uint16_t code, std::uint16_t language,
                         MapDataset* dataset);

    // The rectangle of the postal code: the union of its records for city 0xFFFFFFFF or
    // 0xFFFFFFFE, else the record of that city; all zero when there is none.
    void GetPostalCodeArea(GeoRectF& out, std::uint16_t country, const std::wstring& postalCode,
                           std::uint32_t cityId);
    void FindPostalCodes(PostalCodeCursorPtr& out, const std::wstring& prefix,
                         std::uint16_t country);

    using CityCursorPtr = vexo::RefCntPtr<CityCursor, vexo::STModel>;
    // Country 0: by name alone; federal state 0: by country; otherwise by federal state.
    void SearchCities(CityCursorPtr& out, const std::wstring& name, std::uint16_t country,
                      std::uint16_t federalState, IPlaceSearchModule& module);

    bool GetGlobalPoiCategories(std::set<std::uint32_t>& out, std::uint16_t country);
    // The records of "GlobalPois.fsr" whose key begins with {country, category, name};
    // an invalid iterator without the table.
    KeyIterator FindGlobalPoiPrefix(std::uint16_t country, std::uint16_t category,
                                    const std::wstring& name) const;
    // Record n of "GlobalPois.fsr"; an invalid iterator without the table.
    RecordIterator GlobalPoiIteratorAt(std::uint32_t n) const;

    // The cities of an area: of a federal state (kind 8) or a country (kind 10) from the
    // city tables, of any other area the places inside its rectangle.
    void ListCitiesOfArea(CityCursorPtr& out, std::uint32_t areaReference,
                          IPlaceSearchModule& module);
    // The place of a point object (type letter "t"): its names (the first, and the one of
    // the language when it has one), area, postal code and rectangle; empty otherwise.
    void GetPlace(PlaceRecordPtr& out, std::uint32_t objectId, std::uint16_t language,
                  MapDataset* dataset);

    // Record n of "CitiesByName.fsr" (the place table).
    RecordIterator PlaceTableIteratorAt(std::uint32_t n) const {
        return citiesByName_.IteratorAt(n);
    }

private:
    void GetAreaName(AreaNamePtr& out, bool country, std::uint16_t code, std::uint16_t language,
                     MapDataset* dataset);
    // Key bytes of a postal-code search in the table's layout.
    std::vector<std::uint8_t> PostalKey(std::uint16_t country, const std::wstring& code,
                                        bool prefix) const;

    SfsMountPtr mount_;
    NameIndexFile citiesByName_;
    NameIndexFile citiesByCountry_;
    NameIndexFile citiesByState_;
    TypedIndexFile globalPois_;
    std::uint32_t postalLayout_;
    TypedIndexFile postalCodes_;
    CountedCriticalSection lock_;
    bool geoStreets_ = false;
};
