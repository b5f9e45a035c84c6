#pragma once
// The kinds of manoeuvre an advice sentence announces. The arrival at the route's target has
// no signpost to show, and its kind is the one the signpost code skips.

#include <cstdint>

namespace AdviceKind {
constexpr std::int32_t SlightRight = 1;
constexpr std::int32_t Right = 2;
constexpr std::int32_t SharpRight = 3;
constexpr std::int32_t SlightLeft = 4;
constexpr std::int32_t Left = 5;
constexpr std::int32_t SharpLeft = 6;
constexpr std::int32_t UTurn = 7;
constexpr std::int32_t Roundabout = 8;
constexpr std::int32_t Arrival = 37;
} // namespace AdviceKind
