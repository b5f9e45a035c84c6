#include "addressindex/StreetIndexErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"
#include "framework/core/ModuleIds.h"

namespace {

constexpr ErrorCodeName kNames[] = {
    {2, "NoMapLoaded"},       {3, "NoStreetData"},    {4, "NoCityTable"},
    {5, "NoPostalCodes"},     {6, "NoCountries"},     {7, "NoFederalStates"},
    {8, "NoCitiesByCountry"}, {9, "NoCitiesByState"}, {10, "NoSecondaryAreas"},
    {11, "NotSupported"},
};

const bool kRegistered = RegisterErrorNames(ModuleIds::StreetIndex, "StreetIndex", kNames,
                                            sizeof kNames / sizeof kNames[0]);

} // namespace

bool ReportStreetIndexError(StreetIndexError code, ErrorSeverity severity) {
    (void)kRegistered;
    ReportModuleError(ModuleIds::StreetIndex, static_cast<std::uint32_t>(code),
                      SeverityValue(severity), L"", L"", 0xFFFFFFFFu);
    return false;
}
