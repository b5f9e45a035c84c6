#pragma once
// A point in degrees with a tag (a link id): equal when the tags and both coordinates are
// equal (float comparison, so 0.0 equals -0.0).

#include <cstdint>

struct TaggedGeoPointF {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t tag = 0;

    friend bool operator==(const TaggedGeoPointF& a, const TaggedGeoPointF& b) {
        return a.tag == b.tag && a.x == b.x && a.y == b.y;
    }
};
