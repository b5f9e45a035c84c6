#include "mapdata/index/IndexErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace IndexError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {kOldVersion, "OldVersion"}, {kBadHeader, "BadHeader"},   {kPageKeyTable, "PageKeyTable"},
    {kNoPath, "NoPath"},         {kNoDataFile, "NoDataFile"}, {kNoMemory, "NoMemory"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "IndexFiles", kNames, sizeof kNames / sizeof kNames[0]);

} // namespace

bool Report(std::uint32_t code, ErrorSeverity severity) {
    ReportModuleError(kModuleId, code, SeverityValue(severity), L"", L"", 0);
    return false;
}

} // namespace IndexError
