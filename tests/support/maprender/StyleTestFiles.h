#pragma once
// Helpers of the style tests: style files written into a temporary device root and the
// error code the calling thread's record holds.

#include "framework/core/ErrorInfo.h"
#include "framework/storage/Win32FileStream.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace style_test {

inline std::wstring WriteStyleFile(const TempDeviceRoot& root, const std::wstring& path,
                                   const std::vector<std::uint8_t>& bytes) {
    root.WriteHostFile(path, bytes);
    return path;
}

inline std::vector<std::uint8_t> ReadStyleFile(const TempDeviceRoot& root,
                                               const std::wstring& path) {
    const std::string text = root.ReadHostFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The error code of the thread's record after clearing it before the call under test.
inline void ClearError() {
    ReportModuleError(0, 0, 0, L"", L"", 0);
}
inline std::uint32_t LastErrorCode() {
    IErrorInfo* info = GetThreadErrorInfo();
    return info != nullptr ? info->GetErrorCode() : 0;
}
inline std::uint32_t LastErrorSeverity() {
    IErrorInfo* info = GetThreadErrorInfo();
    return info != nullptr ? info->GetSeverity() : 0;
}

} // namespace style_test
