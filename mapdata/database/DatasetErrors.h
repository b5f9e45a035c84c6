#pragma once
// Failures of the map dataset and of the map data it owns (map database, name file,
// house-number files) are reported as module 11 in the thread's error record, with
// empty texts and the number -1.

#include <cstdint>

namespace DatasetErrors {
constexpr std::uint32_t kMountFailed = 2;     // the map container given as path
constexpr std::uint32_t kNoLevel = 3;         // the level file yields no level
constexpr std::uint32_t kNoHouseNumbers = 19; // neither house-number source is open
constexpr std::uint32_t kNoSignposts = 20;    // no "SignpostInfo.fsx"
constexpr std::uint32_t kNoDescriptions = 21; // no "POIDescription.fsx"
constexpr std::uint32_t kNoNameFile = 24;     // no ".nam" file, plain or in a container
} // namespace DatasetErrors

// Reports the code with the severity; answers false, for failing callers to return.
bool ReportDatasetError(std::uint32_t code, std::uint32_t severity);
