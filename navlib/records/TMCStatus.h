#pragma once
// The traffic receiver's state as the TMC manager reports it and the title-bar controls
// show it.

#include <cstdint>

struct TMCStatus {
    std::uint32_t status = 0; // 0 no receiver, 1 receiver ready (no station), 2 messages
    std::uint32_t messageCount = 0;
    bool operator==(const TMCStatus&) const = default;
};
