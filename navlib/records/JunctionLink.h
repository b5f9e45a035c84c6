#pragma once
// An entry of a route's junction link lists: where a link leaves the junction, its id, two
// words of the list's owner and its attribute word.

#include "navlib/records/TaggedGeoPointF.h"

#include <cstdint>

struct JunctionLink {
    TaggedGeoPointF point; // x, y and the link id as tag
    std::uint32_t words[2] = {0, 0};
    std::uint32_t attributes = 0;
};
