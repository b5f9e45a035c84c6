#pragma once
// The memory the page caches of the routing sections may use: one process-wide value in
// kilobytes, computed once from the free memory and kept, then split over the sections.

#include <cstdint>

// Free memory (the smaller of physical and virtual) in kilobytes times percent / 100,
// clamped to 1536..4096.
std::uint32_t ComputeCacheBudget(std::uint64_t availPhys, std::uint64_t availVirtual,
                                 std::uint32_t percent);

// The budget; 0 until it was computed or set.
std::uint32_t RouteCacheBudget();
// Computes the budget from the machine's free memory unless it is set already.
std::uint32_t EnsureRouteCacheBudget(std::uint32_t percent);
// Sets the budget (0 lets the next load compute it again): for the program's start-up and
// for tests.
void SetRouteCacheBudget(std::uint32_t kilobytes);

// A section's share of the budget: 0.15/0.1/0.75 of it for sections 0/1/2, 0.4/0.5/0.1 when
// the calculation keeps to the lower levels, 0.4/0.3/0.3 when it reuses an earlier search.
std::uint32_t SectionShare(std::uint32_t budget, std::uint16_t section, bool lowerLevels,
                           bool reuse);
