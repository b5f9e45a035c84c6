#pragma once
// Failures of the index files (fixed and variable-length keys): module 2 of the thread's
// error record, with the code, a severity, empty texts and the number 0.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace IndexError {

constexpr std::uint32_t kModuleId = ModuleIds::IndexFiles;

enum Code : std::uint32_t {
    kNone = 0,         // the header reads as sound
    kOldVersion = 1,   // a format version older than the reader knows
    kBadHeader = 2,    // short, wrong magic or an inconsistent layout
    kPageKeyTable = 4, // the page key table is unreadable
    kNoPath = 5,       // no path was given
    kNoDataFile = 6,   // the block cache hands out no data file for the path
    kNoMemory = 9000,  // out of memory
};

// Makes the failure the calling thread's error record; answers false, for failing callers
// to return.
bool Report(std::uint32_t code, ErrorSeverity severity);

} // namespace IndexError
