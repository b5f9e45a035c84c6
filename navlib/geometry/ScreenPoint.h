#pragma once
// Points on the map viewport. Screen points are in screen units, hundredths of a pixel,
// which the projections exchange; pixel points are whole pixels, which windows and taps
// use. Both have their origin at the top left of the viewport, with y growing downwards.

#include <cstdint>

struct ScreenPoint {
    std::int32_t x;
    std::int32_t y;

    bool operator==(const ScreenPoint&) const = default;
};

struct PixelPoint {
    std::int32_t x;
    std::int32_t y;

    bool operator==(const PixelPoint&) const = default;
};
