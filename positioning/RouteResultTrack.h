#pragma once
// The track writer's view of a calculated route result: the elements of the result's route
// geometry from its start, each with its length and the shape the route gives it.

#include "navlib/records/RouteResult.h"
#include "positioning/TrackRoute.h"

#include <utility>

class RouteResultTrack : public TrackRoute {
public:
    explicit RouteResultTrack(RouteResult result) : result_(std::move(result)) {}

    // False for a result without route geometry, or when the cursor turns invalid while an
    // element is read; an element whose shape the route cannot give has no points.
    bool Elements(std::vector<TrackElement>& elements) const override;

private:
    RouteResult result_;
};
