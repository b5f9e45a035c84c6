#pragma once
// Reads a calculated route into the steps the advice builder works on: every element with its
// shape, and the roads leaving its junction with the headings their shapes start with.

#include "guidance/IStreetNames.h"
#include "guidance/RouteStep.h"
#include "navlib/records/Route.h"

#include <cstddef>

class RouteStepReader {
public:
    // The steps of the route from its first element (the cursor passed is not moved); no
    // steps for an empty route. Names come from `names` when given.
    static RouteSteps Read(const RoutePtr& route, IStreetNames* names);
    // A cursor of the route standing on element `index`; empty when the route has no such
    // element.
    static RoutePtr CursorAt(const RoutePtr& route, std::size_t index);
};
