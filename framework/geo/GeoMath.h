#pragma once
// Distances, bearings and offsets between map positions: a sphere of fixed radius for long
// distances, a local flat approximation for short ones. Bearings are degrees clockwise from
// north. Which steps run in single and which in double precision is fixed, and so are the
// constants (they are not the full-precision values): results must match the device's to
// the last bit, so the build must not contract multiply-adds.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"

#include <cstdint>

namespace geo {
inline constexpr double kEarthRadius = 6367444.0; // metres
inline constexpr double kDegreesToRadians = 0.017453292519944444;
inline constexpr double kRadiansToDegrees = 57.29577951307855;
inline constexpr float kDegreesToRadiansF = 0.017453292f;
inline constexpr float kRadiansToDegreesF = 57.295784f;
inline constexpr float kMetresToLatitudeF = 8.998239e-6f; // about 1 / 111132.86
inline constexpr double kSmallAngleLimit = 0.004;         // radians
} // namespace geo

// sin(x), or x itself below the small-angle limit.
double SmallAngleSin(double x);

// |cos x| from the small-angle sine; never negative.
double CosFromSin(double x);

// Great-circle distance in metres by the spherical law of cosines.
double SphericalDistance(double lon1, double lat1, double lon2, double lat2);

// Great-circle distance in metres from product-to-sum identities. The cosines of the
// differences are never negative, so this holds only while the longitudes differ by at most
// 90 degrees.
double SphericalDistanceByIdentities(double lon1, double lat1, double lon2, double lat2);

// Equirectangular distance in metres from p to (lon, lat).
double FlatDistance(const GeoPointF& p, float lon, float lat);

// Flat bearing in degrees from one point to another; 0 for equal points. Due north is 0 with
// an east difference of 0 or more and 360 with a negative one.
double FlatBearing(const GeoPointF& from, const GeoPointF& to);

// Moves (lon, lat) by dx metres east and dy metres north; the latitude passes through the
// single-precision radian conversion and back.
void OffsetGeoPoint(float lon, float lat, std::int32_t dx, std::int32_t dy, float& outLon,
                    float& outLat);

// As OffsetGeoPoint, but the latitude is moved without the radian round trip.
void OffsetGeoPointF(const GeoPointF& p, std::int32_t dx, std::int32_t dy, float& outLon,
                     float& outLat);

// The square of half-width r metres around the centre.
void GeoRectAroundPoint(GeoRectF& out, GeoPointF centre, std::int32_t r);

// Screen distance in pixels from p to (x, y) for a view of width x height pixels that shows
// the rectangle view; single precision.
float GeoDistanceInPixels(const GeoPointF& p, float x, float y, const GeoRectF& view, float width,
                          float height);
