#pragma once
// Road attribute highlights over the finished map: roads whose attribute word has a
// highlight's bit are drawn as thick lines in that highlight's colour, and at the end a
// road marks, the roads meeting there get a short end segment with a dot.

#include "framework/geo/GeoRect.h"
#include "mapdata/dataset/IMapObject.h"
#include "maprender/IRoadQuery.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>

class MapDataset;
class MapProjection;
class MapViewParameters;

using HighlightColours = std::array<COLORREF, 5>; // 0 switches a highlight off

// Nothing unless a colour is set, the dataset carries attributes and the scale is below 16.
void DrawAttributeHighlights(MapDataset& dataset, HDC dc, const MapProjection& projection,
                             float scale, const MapViewParameters& parameters, const GeoRect& rect);
// The same over any road source; every road of the rectangle gets the highlights whose
// colour is set, in the order of the colours.
void DrawAttributeHighlights(IRoadQuery& roads, HDC dc, const MapProjection& projection,
                             float scale, const HighlightColours& colours, const GeoRect& rect);

// The whole road as one 4-pixel line when its attribute word has the bit; in a tilted view
// the parts behind the viewer are left out.
void DrawWholeRoadHighlight(HDC dc, const MapProjection& projection, std::uint32_t bit,
                            const IMapObject& road, COLORREF colour);
// The end the road marks (its first point for the start bit, else its last for the end
// bit) is followed unless a coordinate of it is 0: every road meeting it gets the segment
// its own bits name, with a dot at the end the bits name.
void DrawEndSegmentHighlights(IRoadQuery& roads, HDC dc, const MapProjection& projection,
                              std::uint32_t bitStart, std::uint32_t bitEnd, std::uint32_t bitStart2,
                              std::uint32_t bitEnd2, const IMapObject& road, COLORREF colour);
// A line from a to b and a dot of radius 6 at b, with the selected pen and brush. In a
// tilted view the line is clipped behind the viewer and the dot left out when b lies there.
void DrawSegmentWithDot(HDC dc, const MapProjection& projection, const GeoPoint& a,
                        const GeoPoint& b);
