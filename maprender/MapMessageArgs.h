#pragma once
// What the map window's input events carry: the message's parameters and the handled
// flag, which a subscriber sets to keep the window's own handling out.

#include <cstdint>

struct MapMessageArgs {
    std::uint32_t wParam;
    std::int32_t lParam;
    std::uint8_t* handled;
};
