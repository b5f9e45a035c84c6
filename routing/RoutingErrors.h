#pragma once
// Error codes the routing data loader reports as module 13 in the thread's module error
// record, with empty texts and the number -1.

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
};

// Makes the failure the calling thread's error record.
void Report(Code code, ErrorSeverity severity = ErrorSeverity::Error);

} // namespace RoutingError
