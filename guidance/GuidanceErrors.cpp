/*
 * Gives the module's error codes readable names and forwards reported failures to the shared error
 * record under the module's id.
 */
#include "guidance/GuidanceErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace GuidanceError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {NoRoute, "NoRoute"}, {EmptyRoute, "EmptyRoute"},   {BadLanguage, "BadLanguage"},
    {BadMode, "BadMode"}, {OutOfMemory, "OutOfMemory"},
};
// Initialising this constant is what registers the names; nothing here reads its value.
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "Guidance", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

void Report(Code code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}

} // namespace GuidanceError
