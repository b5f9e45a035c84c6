#include "framework/config/ProfileError.h"

#include "framework/core/ErrorInfo.h"

namespace ProfileError {

namespace {

const wchar_t* Describe(Code code)
{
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

void Report(Code code, const std::wstring& path, std::uint32_t systemError)
{
    ReportModuleError(kModuleId, code, kSeverity, path.c_str(), Describe(code), systemError);
}

} // namespace ProfileError
