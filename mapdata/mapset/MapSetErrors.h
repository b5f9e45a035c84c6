#pragma once
// Error codes of the map set, reported as module 8 with empty texts.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace MapSetError {

constexpr std::uint32_t kModuleId = ModuleIds::MapSet;

enum Code : std::uint32_t {
    None = 0,      // construction with a block cache; a successful open
    NoCache = 2,   // construction without a block cache
    NoLevel = 3,   // an operation needs a level and there is none
    NoLevels = 6,  // the level file yields no level
    IsoLevel = 11, // an iso level does not load (the open goes on)
    NoStyles = 12, // no style set factory: no level can load its style
};

// Makes the failure the calling thread's error record.
void Report(std::uint32_t code, ErrorSeverity severity);

} // namespace MapSetError
