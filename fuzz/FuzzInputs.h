#pragma once
// What the fuzz targets and their seed maker (seeds/MakeFuzzSeeds.cpp) share about the
// inputs of the targets.

#include "tests/support/mapdata/FixtureMapTown.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/RouteDataWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <stdexcept>
#include <string>

namespace fuzzinputs {

// The fixture town, as every seed of its files is written from it.
inline FixtureTown Town() {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error))
        throw std::runtime_error("fixture town: " + error);
    return town;
}

// FuzzRouteSettings: the route data whose settings file the input replaces: the town's
// section with its segment-to-object table, the same section once more as a compact one,
// an object-to-segment table and a crossing-to-street file.
inline RouteDataWriter RouteData() {
    RouteDataWriter writer = TownRouteDataWriter(Town());
    RouteDataWriter::Section second = writer.Sections().at(0);
    second.name = L"Net1.dat";
    second.indexName = L"Net1.idx";
    second.compact = true;
    second.optimizationStart = 1;
    writer.AddSection(second);
    writer.SetObjectToSegment(L"Net.o2s", {{2, {1, 2}}, {4, {3}}});
    writer.SetC2vov(L"Net.c2v",
                    {{RecordPos{0, 0}, RecordPos{0, 1}}, {RecordPos::None(), RecordPos::None()}});
    return writer;
}

// FuzzMapDatabase: the first input byte picks the table that the rest replaces.
inline const wchar_t* const kMapDatabaseTables[] = {
    L"Cookie2Plz.fsr", L"ETypeI.fsr",      L"ETypeP.fsr",        L"Countries.fsr",
    L"ADAS.fsx",       L"EntryPoints.fsr", L"Cookie2AreaId.fsr", L"MapInfo.txt"};

// FuzzMapTables: the first input byte picks the table of the fixture map with its address
// data that the rest replaces.
inline const wchar_t* const kMapTables[] = {
    L"CitiesByName.fsr",   L"CitiesByCountry.fsr", L"CitiesByCountryFederalStates.fsr",
    L"PLZes.fsr",          L"GlobalPois.fsr",      L"Info.rte",
    L"Cookie2Country.fsr", L"FederalStates.fsr",   L"SignpostInfo.fsx",
    L"POIDescription.fsx", L"Countries.fsr"};

// FuzzParkingFiles: the first input byte picks the parking file that the rest replaces.
inline const wchar_t* const kParkingFiles[] = {L"/ParkingLots.fsr", L"/ParkingStreets.fsr",
                                               L"/BID2C.fsr"};

} // namespace fuzzinputs
