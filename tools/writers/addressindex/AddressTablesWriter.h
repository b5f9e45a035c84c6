#pragma once
// Writers of the address tables beside a map (layouts in addressindex/AddressTables.h):
// the three city tables, the global points of interest, the postal codes in any of their
// four layouts, and the "Info.rte" line that switches geo streets.
//
//   AddressTablesWriter w;
//   std::uint32_t place = w.AddCity("Bramwick", placeReference, 101);
//   w.AddCityOfCountry(49, "Bramwick", place);
//   w.AddPostalCode({49, "12345", cityId, {13.38f, 52.49f, 13.42f, 52.54f}});
//   for (auto& [name, bytes] : w.TableFiles()) ...

#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PostalCodeData {
    std::uint16_t country = 0;
    std::string code;
    std::uint32_t cityId = 0xFFFFFFFFu;
    GeoRectF rect{0.0f, 0.0f, 0.0f, 0.0f};
};

struct GlobalPoiData {
    std::uint16_t country = 0;
    std::uint16_t category = 0;
    std::string name;
    std::uint32_t objectId = 0;
    std::uint16_t language = 0;
};

class AddressTablesWriter {
public:
    using Files = std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>>;

    // A place of "CitiesByName.fsr", which holds the places sorted by name (ASCII names
    // sort case blind). Answers the handle by which the coded tables name the place; they
    // store its record number in the sorted table.
    std::uint32_t AddCity(const std::string& name, std::uint32_t placeReference,
                          std::int16_t placeClass);
    void AddCityOfCountry(std::uint16_t country, const std::string& name, std::uint32_t place);
    void AddCityOfFederalState(std::uint16_t state, const std::string& name, std::uint32_t place);
    void AddGlobalPoi(const GlobalPoiData& poi);
    void AddPostalCode(const PostalCodeData& code);

    // Layout 0 to 3 of "PLZes.fsr" (3 by default); 4 writes key types of none of them.
    void SetPostalLayout(std::uint32_t layout) { postalLayout_ = layout; }
    // -1 leaves the key out of "Info.rte".
    void SetGeoStreets(int value) { geoStreets_ = value; }
    // Leave out tables, as maps without them are made.
    void OmitCityTable() { omitCities_ = true; }

    // Every table file, and "Info.rte" when it has a key to hold. Tables without records
    // are still written (empty), except the optional ones that never got a record.
    Files TableFiles() const;
    // The "Info.rte" text alone ("" when the key is left out).
    std::string InfoText() const;

private:
    struct City {
        std::string name;
        std::uint32_t reference;
        std::int16_t placeClass;
    };
    struct CodedCity {
        std::uint16_t code;
        std::string name;
        std::uint32_t place;
    };
    std::vector<City> SortedCities() const;

    std::vector<City> cities_;
    std::vector<CodedCity> byCountry_;
    std::vector<CodedCity> byState_;
    std::vector<GlobalPoiData> pois_;
    std::vector<PostalCodeData> postalCodes_;
    std::uint32_t postalLayout_ = 3;
    int geoStreets_ = 1;
    bool omitCities_ = false;
};
