#pragma once
// Error codes of the overmap engine, reported as module 10 with empty texts.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace OvermapError {

constexpr std::uint32_t kModuleId = ModuleIds::OvermapEngine;

enum Code : std::uint32_t {
    None = 0,           // an overlay map was added
    NoFreeIndex = 2,    // four overlay maps are open already
    AlreadyOpen = 3,    // an overlay of the same name (in any letter case) is open
    UnknownOverlay = 4, // no overlay of the name to remove
};

// Makes the failure the calling thread's error record.
void Report(std::uint32_t code, ErrorSeverity severity);

// Reports the thread's current record again with "Overmap Id:<index> " before its text,
// so that the failure of an overlay's own map set names the overlay. Nothing happens
// when the thread has no record.
void PrefixWithOverlay(std::uint32_t index);

} // namespace OvermapError
