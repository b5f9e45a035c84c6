#include "addressindex/StreetIndexErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace StreetIndexError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {NoMapLoaded, "NoMapLoaded"},
    {NoStreetData, "NoStreetData"},
    {NoCityTable, "NoCityTable"},
    {NoPostalCodes, "NoPostalCodes"},
    {NoCountries, "NoCountries"},
    {NoFederalStates, "NoFederalStates"},
    {NoCitiesByCountry, "NoCitiesByCountry"},
    {NoCitiesByState, "NoCitiesByState"},
    {NoSecondaryAreas, "NoSecondaryAreas"},
    {NotSupported, "NotSupported"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "StreetIndex", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

bool Report(Code code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFFu);
    return false;
}

} // namespace StreetIndexError
