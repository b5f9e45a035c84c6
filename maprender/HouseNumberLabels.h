#pragma once
// House numbers along roads at the largest scales: the first numbers of both sides near
// the start of each road in view, the last numbers near its end, 10 pixels to either side
// of the road, in black GDI text over the finished map.

#include "framework/geo/GeoRect.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/dataset/IMapObject.h"
#include "maprender/IRoadQuery.h"
#include "navlib/geometry/ScreenPoint.h"
#include "platform/gdi/Gdi.h"

#include <functional>
#include <string>
#include <vector>

class MapDataset;
class MapProjection;
class MapViewParameters;

struct HouseNumberLabel {
    PixelPoint at;
    std::wstring text;

    bool operator==(const HouseNumberLabel&) const = default;
};

// The number in decimal, then its suffix letter unless that is 0.
std::wstring HouseNumberText(const HouseNumber& number);

// Where the numbers of one road go: start numbers at 30 % of its first segment, end
// numbers at 30 % of its last segment back from the last point (70 % along a two-point
// road), the second array's on one side and the first array's on the other. An end number
// is written when it differs from the start number of its side. Roads of fewer than two
// points get none; in a tilted view a segment is clipped where it reaches behind the
// viewer, and an end whose segment is not visible gets none.
std::vector<HouseNumberLabel> PlaceRoadHouseNumbers(const MapProjection& projection,
                                                    const IMapObject& road,
                                                    const HouseNumberInfo& info);

// Writes the house numbers of the dataset's roads in the rectangle, when the view shows
// house numbers, the dataset carries attributes and house numbers and the scale is below 1.
void DrawHouseNumbers(MapDataset& dataset, HDC dc, const MapProjection& projection, float scale,
                      const MapViewParameters& parameters, const GeoRect& rect);

// The house-number information of a road; false when it has none.
using HouseNumberLookup = std::function<bool(const IMapObject& road, HouseNumberInfo& out)>;

// The same over any road source, for a view that shows house numbers at a scale below 1.
void DrawHouseNumbers(IRoadQuery& roads, const HouseNumberLookup& lookup, HDC dc,
                      const MapProjection& projection, float scale, bool showHouseNumbers,
                      const GeoRect& rect);
