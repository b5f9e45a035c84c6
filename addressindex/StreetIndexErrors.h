#pragma once
// Failures of the street index are reported as module 12 in the thread's error record,
// with empty texts and the number -1; the operation then answers false, an empty pointer,
// an empty list or an all-zero rectangle.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace StreetIndexError {

constexpr std::uint32_t kModuleId = ModuleIds::StreetIndex;

enum Code : std::uint32_t {
    NoMapLoaded = 2,       // the map dataset has no map open
    NoStreetData = 3,      // no dataset, or its map carries no street-index data
    NoCityTable = 4,       // "CitiesByName.fsr" cannot be opened
    NoPostalCodes = 5,     // "PLZes.fsr" is not open
    NoCountries = 6,       // the map database has no country table
    NoFederalStates = 7,   // the map database has no federal-state table
    NoCitiesByCountry = 8, // "CitiesByCountry.fsr" is not open
    NoCitiesByState = 9,   // "CitiesByCountryFederalStates.fsr" is not open
    NoSecondaryAreas = 10, // the map database has no secondary area file
    NotSupported = 11,     // an extension operation
};

// Reports the code with the severity; answers false, for failing callers to return.
bool Report(Code code, ErrorSeverity severity);

} // namespace StreetIndexError
