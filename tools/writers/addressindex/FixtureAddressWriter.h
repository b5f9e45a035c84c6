#pragma once
// The address data of the fixture map: from the town of a FixtureMapWriter, the city
// tables (cities and districts, by name, by country and by federal state), the global
// points of interest, the postal codes (layout 3, one record per rectangle of a code),
// "Info.rte" with geo streets on, and both street files keyed by each city's area
// reference (its roads and those of its districts, by name).
//
//   FixtureMapWriter map(town);
//   FixtureAddressWriter address(map);
//   FixtureMapWriter::WriteFolder(root, L"\\Maps\\Bramwick", address.MapFiles());

#include "tools/writers/addressindex/AddressTablesWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <cstdint>
#include <string>

class FixtureAddressWriter {
public:
    // Place class of the fixture's places: above 100, so that places show their table name.
    static constexpr std::int16_t kPlaceClass = 101;
    // Language of the global points of interest.
    static constexpr std::uint16_t kPoiLanguage = 101;

    explicit FixtureAddressWriter(const FixtureMapWriter& map);

    // The tables writer, for a test to change before the files are made.
    AddressTablesWriter& Tables() { return tables_; }

    // The address files alone, and the map's files with them ("Info.rte" merged).
    FixtureMapWriter::Files AddressFiles() const;
    FixtureMapWriter::Files MapFiles() const;

    // The key of a city in the street files, and the city id of the postal codes: the
    // city's area reference.
    std::uint32_t CityKey(const std::string& city) const { return map_.AreaRefOf(city); }
    // The country code of an area (through its parents); 0 when it has none.
    std::uint16_t CountryOf(const std::string& area) const;

private:
    const FixtureMapWriter& map_;
    AddressTablesWriter tables_;
};
