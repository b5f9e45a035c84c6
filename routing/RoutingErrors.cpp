#include "routing/RoutingErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace RoutingError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {MapInfoMissing, "MapInfoMissing"},
    {SectionOpen, "SectionOpen"},
    {CrossingNotFound, "CrossingNotFound"},
    {ObjectIndexOpen, "ObjectIndexOpen"},
    {SegmentIndexOpen, "SegmentIndexOpen"},
    {Format, "Format"},
    {MapVersion, "MapVersion"},
    {BadFileName, "BadFileName"},
    {SectionCount, "SectionCount"},
    {ContainerMount, "ContainerMount"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "RoutingData", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

void Report(Code code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}

} // namespace RoutingError
