#pragma once
// Failures of the traffic message subsystem, reported as module 17 in the thread's error
// record: the code, a severity, the file or input concerned as text and a line number
// where one applies.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace TrafficError {

constexpr std::uint32_t kModuleId = ModuleIds::TrafficMessages;

enum Code : std::uint32_t {
    kNoStaticTables = 1,  // "tmcstatic.SFS" missing or not a container
    kNoEventTexts = 2,    // the language's event text file is missing
    kBadTableLine = 3,    // a table line that does not parse; number = line
    kBadLanguage = 4,     // a language name that is not a bare word
    kNoReplayFile = 5,    // the replay file cannot be opened
    kNoReceiver = 6,      // the receiver device is missing or does not open
    kNoPort = 7,          // the serial port is no allowed device or does not open
    kCommandTimedOut = 8, // the receiver worker did not run a tuner command in time
    kNoResources = 9,     // a thread or an event could not be made
};

// Reports the failure on the calling thread; answers false, for failing callers to return.
bool Report(Code code, ErrorSeverity severity, const wchar_t* text = L"", std::uint32_t number = 0);

} // namespace TrafficError
