#pragma once
// Error codes the onboard server reports as module 102 in the thread's module error record,
// with empty texts and the number -1.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace OnboardServerError {

constexpr std::uint32_t kModuleId = ModuleIds::OnboardServer;

enum Code : std::uint32_t {
    NoMapConfigured = 1, // OpenMap without a name and no map in the server configuration
    MapNotOpened = 2,    // the map dataset did not open the map
    NoRoutingData = 3,   // the map has no readable routing data beside it
    NoMap = 4,           // an operation that needs an open map was called without one
    BadRoutePoint = 5,   // a route point is empty or has no candidate
    OutOfMemory = 6,     // a module or record could not be allocated
};

// Makes the failure the calling thread's error record.
void Report(Code code, ErrorSeverity severity = ErrorSeverity::Error);

} // namespace OnboardServerError
