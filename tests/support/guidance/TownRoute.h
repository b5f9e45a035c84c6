#pragma once
// Routes over the fixture town's own routing network (the roads of its level 0, split at their
// crossings), walked by the routing engine's route cursor on the town's routing graph. The
// roads' shapes and names are the town's.

#include "guidance/IStreetNames.h"
#include "navlib/records/RouteResult.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <vector>

class TownRoute : public IStreetNames {
public:
    // The town of the fixture map.
    TownRoute();
    // A town of the tests' own, for example the fixture town with roads added.
    explicit TownRoute(FixtureTown ownTown);

    // The route through these crossings, in driving order, at 10 m/s; each two in a row must
    // be the ends of one piece of road.
    RouteResult Calculate(const std::vector<GeoPointF>& crossings);
    bool GetStreetName(std::uint32_t linkId, std::wstring& out) override;

    FixtureTown town;
    TownRouteNetwork net;
    RouteGraphFixture fixture;
};
