#include "mapdata/mapset/MapSetErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace MapSetError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {None, "None"},         {NoCache, "NoCache"},   {NoLevel, "NoLevel"},
    {NoLevels, "NoLevels"}, {IsoLevel, "IsoLevel"}, {NoStyles, "NoStyles"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "MapSet", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

void Report(std::uint32_t code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}

} // namespace MapSetError
