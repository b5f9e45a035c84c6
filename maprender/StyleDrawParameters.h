#pragma once
// What the styled drawing reads of the map view's parameters: whether lines and markers
// widen at close zoom, the scale below which they do, and the factor the label scale is
// divided by.

#include <cstdint>

struct StyleDrawParameters {
    std::uint8_t widening = 1;
    float wideningScale = 4.0f; // W
    float labelFactor = 1.0f;   // L
};
