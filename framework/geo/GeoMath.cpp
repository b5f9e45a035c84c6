#include "framework/geo/GeoMath.h"

#include <cmath>

using geo::kDegreesToRadians;
using geo::kDegreesToRadiansF;
using geo::kEarthRadius;
using geo::kMetresToLatitudeF;
using geo::kRadiansToDegrees;
using geo::kRadiansToDegreesF;

namespace {

double ClampToUnit(double c) {
    if (c > 1.0) {
        return 1.0;
    }
    if (c < -1.0) {
        return -1.0;
    }
    return c;
}

double ArcToMetres(double c) {
    double d = std::acos(ClampToUnit(c)) * kEarthRadius;
    return d < 0.0 ? 0.0 : d;
}

// Longitude moved by dx metres at a latitude whose cosine is c.
float OffsetLongitude(float lon, std::int32_t dx, double c) {
    return static_cast<float>((static_cast<double>(dx) / (c * kEarthRadius) +
                               static_cast<double>(lon * kDegreesToRadiansF)) *
                              kRadiansToDegrees);
}

} // namespace

double SmallAngleSin(double x) {
    if (std::fabs(x) < geo::kSmallAngleLimit) {
        return x;
    }
    return std::sin(x);
}

double CosFromSin(double x) {
    double s = SmallAngleSin(x);
    return std::sqrt(1.0 - s * s);
}

double SphericalDistance(double lon1, double lat1, double lon2, double lat2) {
    double phi1 = lat1 * kDegreesToRadians;
    double phi2 = lat2 * kDegreesToRadians;
    double dLambda = lon2 * kDegreesToRadians - lon1 * kDegreesToRadians;
    double c =
        std::cos(dLambda) * std::cos(phi1) * std::cos(phi2) + std::sin(phi1) * std::sin(phi2);
    return ArcToMetres(c);
}

double SphericalDistanceByIdentities(double lon1, double lat1, double lon2, double lat2) {
    double cosDLambda = CosFromSin((lon2 - lon1) * kDegreesToRadians);
    double cosDPhi = CosFromSin((lat2 - lat1) * kDegreesToRadians);
    double cosSum = std::cos((lat1 + lat2) * kDegreesToRadians);
    double c = ((cosDPhi + cosSum) * cosDLambda + cosDPhi - cosSum) * 0.5;
    return ArcToMetres(c);
}

double FlatDistance(const GeoPointF& p, float lon, float lat) {
    double c = std::cos(static_cast<double>(p.y * kDegreesToRadiansF));
    double dx = static_cast<double>(lon - p.x) * kDegreesToRadians * c * kEarthRadius;
    double dy = static_cast<double>(lat - p.y) * kDegreesToRadians * kEarthRadius;
    return std::sqrt(dy * dy + dx * dx);
}

double FlatBearing(const GeoPointF& from, const GeoPointF& to) {
    double d = FlatDistance(from, to.x, to.y);
    if (d == 0.0) {
        return 0.0;
    }
    float dy = to.y - from.y;
    double a = std::fabs(static_cast<double>(dy * kDegreesToRadiansF));
    double s = ClampToUnit(a / d * kEarthRadius);
    double alpha = std::asin(s) * kRadiansToDegrees;
    bool west = (to.x - from.x) < 0.0f;
    bool south = dy < 0.0f;
    if (!west) {
        return south ? alpha + 90.0 : 90.0 - alpha;
    }
    return south ? 270.0 - alpha : alpha + 270.0;
}

void OffsetGeoPoint(float lon, float lat, std::int32_t dx, std::int32_t dy, float& outLon,
                    float& outLat) {
    float phi = lat * kDegreesToRadiansF;
    double c = std::cos(static_cast<double>(phi));
    float newLon = OffsetLongitude(lon, dx, c);
    float newLat = static_cast<float>(dy) * kMetresToLatitudeF + phi * kRadiansToDegreesF;
    outLon = newLon;
    outLat = newLat;
}

void OffsetGeoPointF(const GeoPointF& p, std::int32_t dx, std::int32_t dy, float& outLon,
                     float& outLat) {
    double c = std::cos(static_cast<double>(p.y * kDegreesToRadiansF));
    // Both results are worked out before either is stored: the outputs may be p's own fields.
    float newLon = OffsetLongitude(p.x, dx, c);
    float newLat = static_cast<float>(dy) * kMetresToLatitudeF + p.y;
    outLon = newLon;
    outLat = newLat;
}

void GeoRectAroundPoint(GeoRectF& out, GeoPointF centre, std::int32_t r) {
    // Negated as the device's 32-bit arithmetic does (the most negative radius stays as it is).
    std::int32_t minusR = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(r));
    OffsetGeoPointF(centre, minusR, minusR, out.x0, out.y0);
    OffsetGeoPointF(centre, r, r, out.x1, out.y1);
}

float GeoDistanceInPixels(const GeoPointF& p, float x, float y, const GeoRectF& view, float width,
                          float height) {
    float px = ((x - p.x) * width) / (view.x1 - view.x0);
    float py = ((y - p.y) * height) / (view.y1 - view.y0);
    return static_cast<float>(std::sqrt(static_cast<double>(py * py + px * px)));
}
