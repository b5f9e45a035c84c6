#pragma once
// The corridor of a search along a route: the route's points in driving order and the
// rectangle that holds every one of them, widened by the corridor width. A route that
// winds, or runs west or south, keeps all its points inside (the rectangle is normalised
// and spans the whole route, not just its ends).

#include "addressindex/IRoute.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <vector>

// All points of the first segment's shape, then those of every further segment without
// its first point (the junction shared with the segment before).
std::vector<GeoPointF> GatherRoutePoints(const std::vector<std::vector<GeoPointF>>& shapes);
// The same over the segments of a route, walked once in route order.
std::vector<GeoPointF> GatherRoutePoints(IRoute& route);

// The bounding rectangle of the points, its south-west corner moved by (-width, -width)
// metres and its north-east corner by (+width, +width). False (out all zero) for no points.
bool CorridorRectangle(const std::vector<GeoPointF>& points, std::int32_t width, GeoRectF& out);
