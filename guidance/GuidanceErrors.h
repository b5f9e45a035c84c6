#pragma once
// Error codes the advice builder reports as module 18 in the thread's module error record,
// with empty texts and the number -1.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace GuidanceError {

constexpr std::uint32_t kModuleId = ModuleIds::Guidance;

enum Code : std::uint32_t {
    NoRoute = 1,     // the route result was not calculated (code other than 8) or has no route
    EmptyRoute = 2,  // the route holds no element
    BadLanguage = 3, // the advice language code lies outside 0..18
    BadMode = 4,     // the advice mode lies outside 0..5
    OutOfMemory = 5, // an advice object could not be allocated
};

// Makes the failure the calling thread's error record.
void Report(Code code, ErrorSeverity severity = ErrorSeverity::Error);

} // namespace GuidanceError
