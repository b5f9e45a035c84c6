#include "framework/config/ProfileErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"

namespace ProfileError {

namespace {

constexpr ErrorCodeName kNames[] = {
    {kOpenFailed, "OpenFailed"},           {kTempFileFailed, "TempFileFailed"},
    {kWriteFailed, "WriteFailed"},         {kReplaceFailed, "ReplaceFailed"},
    {kInvalidArgument, "InvalidArgument"},
};
[[maybe_unused]] const bool kNamesRegistered =
    RegisterErrorNames(kModuleId, "ProfileFiles", kNames, sizeof kNames / sizeof kNames[0]);

const wchar_t* Describe(Code code) {
    switch (code) {
    case kOpenFailed:
        return L"the file could not be read";
    case kTempFileFailed:
        return L"the temporary file could not be created";
    case kWriteFailed:
        return L"the temporary file could not be written";
    case kReplaceFailed:
        return L"the file could not be replaced";
    case kInvalidArgument:
        return L"empty section or key";
    }
    return L"";
}

} // namespace

void Report(Code code, const std::wstring& path, std::uint32_t systemError) {
    ReportModuleError(kModuleId, code, SeverityValue(kSeverity), path.c_str(), Describe(code),
                      systemError);
}

} // namespace ProfileError
