#pragma once
// The traffic fixture: a small made-up town along the road B7 (written as a fixture map by
// FixtureMapWriter) and the TMC data folder whose locations lie on that map's roads, with
// the events and texts in English and German that the tests use.
//
// Locations of the B7, from west to east (positive direction):
//   5001 Westgate -West Road-> 5002 Kingsbridge Centre -Bridge Street-> 5003 Eastgate
//   -East Road-> 5004 Quayside -Quay Lane (its points run east to west)-> 5005 Harbour
// Location 6001 "Market Square" lies on no road of the B7 and has no neighbours.
//
// Events: 101 queuing traffic (flow, "[ for %Q km]"), 102 slow traffic (flow, the same), 103
// traffic normal again (flow, cancels), 401 road closed (closures, both directions), 402 road
// reopened (closures, cancels), 701 roadworks; events 1 to 2047 outside these are unknown.

#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/traffic/TmcTablesWriter.h"

#include <cstdint>
#include <memory>
#include <string>

class DeviceFiles;

// The town description of the fixture map.
extern const char* const kTrafficTownDescription;

struct TrafficFixture {
    static constexpr std::uint16_t kPi = 0xD301;
    static constexpr const wchar_t* kTmcFolder = L"\\Nav\\tmc";
    static constexpr const wchar_t* kMapFolder = L"\\Maps\\Kingsbridge";

    // The town of the description below, or another description that holds its roads.
    explicit TrafficFixture(const char* description = kTrafficTownDescription);

    // Writes the map folder and the TMC data folder into the root.
    void Write(const DeviceFiles& root) const;

    std::uint32_t IdOf(const std::string& road) const { return map->IdOf(road); }

    std::unique_ptr<FixtureMapWriter> map;
    TmcTablesWriter tables;
};
