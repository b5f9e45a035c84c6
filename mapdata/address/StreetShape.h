#pragma once
// The polyline of one street object in a local metric plane around its middle point, for
// placing house numbers at equal distances along it. Points are float (x, y) pairs: metres
// in the plane, degrees (longitude, latitude) outside it. Which steps run in single and
// which in double precision is fixed, so that positions match the device's.

#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <vector>

// Degrees to metres east and north of the anchor, and back. Both do nothing, and leave out
// untouched, unless the anchor latitude lies strictly between -90 and 90; otherwise out is
// cleared and receives every point in order.
void ToLocalMetres(const GeoPointF& anchor, const std::vector<GeoPointF>& degrees,
                   std::vector<GeoPointF>& metres);
void FromLocalMetres(const GeoPointF& anchor, const std::vector<GeoPointF>& metres,
                     std::vector<GeoPointF>& degrees);

class StreetShape {
public:
    // How PlaceAlong spreads its points.
    enum PlaceMode : std::uint32_t {
        kCentres = 0,     // N points at the centres of N equal parts
        kDividers = 1,    // N points dividing the line into N + 1 equal parts
        kFirstToLast = 2, // N points from the first to the last point, N - 1 equal gaps
    };

    // The anchor starts at (0, 90), a latitude that converts nothing, until SetPoints
    // moves it onto the shape.
    explicit StreetShape(const std::vector<GeoPointF>& degrees);
    virtual ~StreetShape() = default;

    // count points along the shape, in degrees, into out (cleared first); nothing when the
    // shape has fewer than two points.
    virtual void PlacePoints(std::uint32_t count, std::vector<GeoPointF>& out, std::uint32_t mode);
    // Length of the shape in metres; 0 for a single point.
    virtual double GetLength() const;
    // Anchors the plane at the middle point (the later one for an even count) and converts
    // the points into it.
    virtual void SetPoints(const std::vector<GeoPointF>& degrees);
    // Places count points along the shape into the placed points (in metres).
    virtual void PlaceAlong(std::uint32_t count, std::uint32_t mode);

    const std::vector<GeoPointF>& ShapePoints() const { return shape_; }
    const std::vector<GeoPointF>& PlacedPoints() const { return placed_; }
    const GeoPointF& Anchor() const { return anchor_; }

private:
    std::vector<GeoPointF> shape_;  // metres
    std::vector<GeoPointF> placed_; // metres
    GeoPointF anchor_;              // degrees
};
