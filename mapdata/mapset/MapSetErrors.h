#pragma once
// Error codes of the map set, reported as module 8 with empty texts.

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace MapSetError {
constexpr std::uint32_t None = 0;      // construction with a block cache; a successful open
constexpr std::uint32_t NoCache = 2;   // construction without a block cache
constexpr std::uint32_t NoLevel = 3;   // an operation needs a level and there is none
constexpr std::uint32_t NoLevels = 6;  // the level file yields no level
constexpr std::uint32_t IsoLevel = 11; // an iso level does not load (the open goes on)
constexpr std::uint32_t NoStyles = 12; // no style set factory: no level can load its style

inline void Report(std::uint32_t code, ErrorSeverity severity) {
    ReportModuleError(ModuleIds::MapSet, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}
} // namespace MapSetError
