#include "traffic/TrafficErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace TrafficError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {kNoStaticTables, "NoStaticTables"},
    {kNoEventTexts, "NoEventTexts"},
    {kBadTableLine, "BadTableLine"},
    {kBadLanguage, "BadLanguage"},
    {kNoReplayFile, "NoReplayFile"},
    {kNoReceiver, "NoReceiver"},
    {kNoPort, "NoPort"},
    {kCommandTimedOut, "CommandTimedOut"},
    {kNoResources, "NoResources"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "TrafficMessages", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

bool Report(Code code, ErrorSeverity severity, const wchar_t* text, std::uint32_t number) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), text, L"", number);
    return false;
}

} // namespace TrafficError
