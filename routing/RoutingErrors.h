#pragma once
// Error codes the routing data loader reports as module 13 in the thread's module error
// record, with empty texts and the number -1.

#include <cstdint>

enum class RoutingError : std::uint32_t {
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
};

enum class RoutingErrorSeverity : std::uint32_t {
    Warning = 1,
    Error = 2,
};

// Reports the code with severity Error.
void ReportRoutingError(RoutingError code);
