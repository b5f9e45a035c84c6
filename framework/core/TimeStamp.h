#pragma once
// The system's time stamp: seconds since 1970-01-01 00:00:00 on the local clock.

#include <cstdint>

// Whole seconds (rounded toward zero) from the epoch to the local time now; the value
// follows the device's local time setting, not UTC. When out is given it receives the
// low 32 bits.
std::int64_t GetLocalSecondsSince1970(std::uint32_t* out);
