#pragma once
// Great-circle distance in metres from a point to a polyline in degrees: the nearest of the
// first point and the projections of the point onto every segment, the projections taken in
// the plane of the coordinates.

#include "framework/geo/GeoPointF.h"

#include <vector>

// The house-number placement's name for the distance. A polyline without points is
// infinitely far away (the largest double), so it never wins a nearest-object choice.
double PointToPolylineDistance(const GeoPointF& point, const std::vector<GeoPointF>& polyline);

// The label collection's name for the same distance.
double DistanceToPolyline(const GeoPointF& point, const std::vector<GeoPointF>& polyline);
