#pragma once
// What a caller asks of one route search run besides the two ends.

#include <cstdint>

struct RouteSearchRequest {
    // 1: leave the start only in its direction of travel, and refuse a start link that leads
    // into a dead end.
    std::uint8_t startFlag = 0;
    // 1: the backward search kept from the previous run may be used again.
    std::uint8_t reuseFlag = 0;
    std::uint32_t spare = 0;
    // 1: the link speed overrides apply.
    std::uint8_t liveSpeedFlag = 1;
};
