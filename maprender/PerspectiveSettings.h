#pragma once
// The view state's settings of the tilted view. Two records are equal when every member
// is, the depth scale compared as a float.

#include <cstdint>

struct PerspectiveSettings {
    std::uint8_t enabled = 0;          // non-zero shows the map tilted
    std::int32_t tilt = 0;             // whole degrees
    std::int32_t viewerDistance = 200; // pixels
    std::int32_t nearOffset = 0;
    float depthScale = 1.0f;

    bool operator==(const PerspectiveSettings& other) const {
        return enabled == other.enabled && tilt == other.tilt &&
               viewerDistance == other.viewerDistance && nearOffset == other.nearOffset &&
               depthScale == other.depthScale;
    }
};
