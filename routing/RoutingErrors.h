#pragma once
// Error codes of the routing module (13): the routing data loader's, and those the routing
// engine reports for every search outcome. Records carry empty texts and the number -1.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace RoutingError {

constexpr std::uint32_t kModuleId = ModuleIds::RoutingData;

enum Code : std::uint32_t {
    MapInfoMissing = 7,    // no "MapInfo.txt", no version in it, or no ".rd" in the container
    SectionOpen = 8,       // a section's page file cannot be opened; or no such section
    CrossingNotFound = 11, // no crossing near a point, or none in the crossing-to-street entry
    ObjectIndexOpen = 9,   // the "O2SFsr" index cannot be opened
    SegmentIndexOpen = 10, // the "S2OFsr" index cannot be opened or has other key types
    Format = 12,           // "Format" is not 0
    MapVersion = 15,       // the map's version is not 5.x
    BadFileName = 40,      // a file name leaves the map folder (absolute, or with "..")
    SectionCount = 33,     // "Maps" is 0 or above 3
    ContainerMount = 34,   // the map container cannot be mounted or listed

    // The engine's record for each search outcome (the outcome in brackets).
    Cancelled = 5,            // (0) the observer asked to stop; a note, not a failure
    RouteFound = 28,          // (6)
    TableFull = 9000,         // (10, 11) a crossing table or queue was full
    StartClosed = 39,         // (17) the start link is closed by a live speed entry
    TargetClosed = 38,        // (18)
    ForwardTableFull = 21,    // (19)
    NoRoute = 20,             // (20)
    StartNotPlaced = 19,      // (21)
    TargetNotPlaced = 18,     // (22)
    DeadEndStart = 1,         // (23)
    StartUnusable = 14,       // (24)
    StartFreeUnusable = 30,   // (25)
    StartFerryUnusable = 37,  // (26)
    TargetUnusable = 13,      // (27)
    TargetFreeUnusable = 29,  // (28)
    TargetFerryUnusable = 36, // (29)
    SameEnds = 6,             // (30)
    StartNoDirection = 3,     // (31)
    TargetNoDirection = 2,    // (32)
    StartLinkMissing = 24,    // (33)
    TargetLinkMissing = 23,   // (34)
    OtherOutcome = 26,        // (7, 15 and every outcome without a row)
    // Rows of outcomes the search does not give.
    Outcome1 = 25,
    Outcome2 = 27,
    Outcome3 = 22,
    Outcome4 = 0,
    Outcome5 = 32,
    Outcome8 = 35,
    Outcome9 = 4,
    Outcome12 = 7, // the same number as MapInfoMissing
    Outcome13 = 17,
    Outcome14 = 16,
    Outcome16 = 31,
};

// Makes the failure the calling thread's error record.
void Report(Code code, ErrorSeverity severity = ErrorSeverity::Error);

} // namespace RoutingError
