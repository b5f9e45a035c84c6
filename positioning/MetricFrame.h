#pragma once
// The frame in which the map matcher measures metres: the square of the latest segment query
// and the matcher's area size as its side. Distances inside one fix all use the same frame,
// so they compare with metre settings; the frame is a member of the matcher handed to every
// computation rather than process-wide state.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"

class SegmentRef;

class MetricFrame {
public:
    // Side of the query square in metres (the area size), and the square itself.
    void SetScale(float scale) { scale_ = scale; }
    float Scale() const { return scale_; }
    void SetSquare(const GeoRectF& square) { square_ = square; }
    const GeoRectF& Square() const { return square_; }

    // The square of side `side` metres (half side in whole metres) centred on the point.
    static GeoRectF SquareAround(const GeoPointF& centre, int side);

    // Distance of two points scaled from the square to the scale; 0 while the square is empty.
    float Distance(const GeoPointF& a, const GeoPointF& b) const;
    // Distance from the point to its projection onto the segment.
    float DistanceToSegment(const GeoPointF& p, const SegmentRef& segment) const;

private:
    GeoRectF square_{0.0f, 0.0f, 0.0f, 0.0f};
    float scale_ = 400.0f;
};
