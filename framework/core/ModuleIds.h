#pragma once
// Module ids of the error record: which engine module reported a failure.

#include <cstdint>

namespace ModuleIds {
constexpr std::uint32_t IndexFiles = 2;
constexpr std::uint32_t MapSet = 8; // also the map rendering code
constexpr std::uint32_t OvermapEngine = 10;
constexpr std::uint32_t MapDataset = 11;
constexpr std::uint32_t StreetIndex = 12;
constexpr std::uint32_t RoutingData = 13;
constexpr std::uint32_t SfsContainer = 15;
constexpr std::uint32_t ProfileFiles = 16; // the settings (ini) files
constexpr std::uint32_t TrafficMessages = 17;
constexpr std::uint32_t Guidance = 18;
constexpr std::uint32_t OnboardServer = 102;
} // namespace ModuleIds
