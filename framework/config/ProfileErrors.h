#pragma once
// Failures of the settings files, reported into the calling thread's module
// error record: text 1 is the file's path, text 2 what failed, the number the
// platform's error code.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>
#include <string>

namespace ProfileError {

constexpr std::uint32_t kModuleId = ModuleIds::ProfileFiles;
constexpr ErrorSeverity kSeverity = ErrorSeverity::Error;

enum Code : std::uint32_t {
    kOpenFailed = 1,      // the file could neither be read nor created
    kTempFileFailed = 2,  // the temporary file could not be created
    kWriteFailed = 3,     // writing or flushing the temporary file failed
    kReplaceFailed = 4,   // the temporary file could not replace the file
    kInvalidArgument = 5, // empty section or key: nothing was written
};

void Report(Code code, const std::wstring& path, std::uint32_t systemError);

} // namespace ProfileError
