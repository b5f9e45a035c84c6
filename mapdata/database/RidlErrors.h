#pragma once
// Error codes of the RIDL files, reported as module 11 (the map dataset's module) with
// an empty second text.

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace RidlError {
constexpr std::uint32_t OpenRid = 4;      // text: the ".rid" path
constexpr std::uint32_t Version = 5;      // version is not 3
constexpr std::uint32_t Magic = 6;        // magic is not "RIDL"
constexpr std::uint32_t ReadPage = 7;     // header, page 0 or a cached page unreadable
constexpr std::uint32_t OpenDat = 8;      // text: the ".dat" path
constexpr std::uint32_t ReadRaw = 9;      // a raw read or a block fetch failed
constexpr std::uint32_t SlotBeyond = 22;  // slot beyond the entry count of its page
constexpr std::uint32_t IdPageZero = 25;  // id with page part 0
constexpr std::uint32_t NoBuffers = 26;   // cursor without its buffers
constexpr std::uint32_t IndexBeyond = 27; // object index not below the count
constexpr std::uint32_t NoMemory = 9000;

inline void Report(std::uint32_t code, std::uint32_t severity, const wchar_t* text = L"") {
    ReportModuleError(ModuleIds::MapDataset, code, severity, text, L"", 0xFFFFFFFF);
}
} // namespace RidlError
