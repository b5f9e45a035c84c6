#pragma once
// Error codes of the style files and style sets, reported as module 8 (shared with the
// map set) with empty texts and number -1.

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace MplError {
constexpr std::uint32_t Open = 7;           // Load: no stream opens; Save: the target does not open
constexpr std::uint32_t Read = 8;           // magic, a list, a block or the background unreadable
constexpr std::uint32_t Write = 9;          // Write fails at any step
constexpr std::uint32_t Format = 10;        // bad magic; a symbol list below version 6
constexpr std::uint32_t NoObjectStyle = 13; // a drawn object's own style code is 0
constexpr std::uint32_t MissingObject = 14; // an object of the render cache's cursor is gone
constexpr std::uint32_t NoPrimitive = 17;   // a draw has no batch primitive to load

inline void Report(std::uint32_t code, ErrorSeverity severity) {
    ReportModuleError(ModuleIds::MapSet, code, SeverityValue(severity), L"", L"", 0xFFFFFFFF);
}
} // namespace MplError
