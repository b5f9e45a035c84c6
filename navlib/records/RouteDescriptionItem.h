#pragma once
// One line of the route description the route view lists: the texts of one advice sentence,
// the running total of the step values up to it, its kind and a route cursor at its place.

#include "navlib/records/Route.h"

#include <cstdint>
#include <string>

class RouteDescriptionItem {
public:
    RouteDescriptionItem() = default;

    std::wstring primaryText;
    std::wstring secondaryText;
    std::int32_t totalValue = 0; // the sentences' step values summed from the leg's start
    std::wstring listText;       // cut before its last "@"
    std::int32_t kind = 0;
    RoutePtr route; // a fresh cursor at the sentence's position
};
