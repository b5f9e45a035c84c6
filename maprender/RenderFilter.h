#pragma once
// What one frame's render cache fill keeps: the scale, the style set's scale limits by
// type code, the view's projection and the visible rectangle in micro-degrees. The table
// and the projection belong to the caller and must outlive the frame's walk.

#include "framework/geo/GeoRect.h"
#include "maprender/StyleEntries.h"

class MapProjection;

struct RenderFilter {
    float scale = 0.0f;
    const ScaleTable* types = nullptr;
    const MapProjection* projection = nullptr;
    GeoRect visible{0, 0, 0, 0};
};
