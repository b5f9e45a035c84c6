/*
 * Gives the module's error codes readable names and writes its failures to the calling thread's
 * error record.
 */
#include "onboardserver/OnboardServerErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace OnboardServerError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {NoMapConfigured, "NoMapConfigured"}, {MapNotOpened, "MapNotOpened"},
    {NoRoutingData, "NoRoutingData"},     {NoMap, "NoMap"},
    {BadRoutePoint, "BadRoutePoint"},     {OutOfMemory, "OutOfMemory"},
};
// The initializer runs the registration during static initialization; the constant itself is not
// read, hence maybe_unused.
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "OnboardServer", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

void Report(Code code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}

} // namespace OnboardServerError
