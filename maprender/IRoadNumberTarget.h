#pragma once
// What the road-number shields need of the paint's draw target: whether names are shown,
// the map's name file, the view's projection, the style set's value of a road class and
// the label layer's shield placement.

#include "maprender/ShieldStyleTable.h"
#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>
#include <string>

class MapProjection;
class NameFile;

class IRoadNumberTarget {
public:
    virtual ~IRoadNumberTarget() = default;

    virtual bool ShowsNames() = 0;
    // Null while the target has no name source.
    virtual NameFile* GetNameFile() = 0;
    virtual const MapProjection& GetProjection() = 0;
    // 0 for a class outside the style set's table.
    virtual std::int32_t GetRoadClassValue(std::uint32_t roadClass) = 0;
    // Places a shield with the number at the middle of the line (screen points, 1/100
    // pixel) and answers the label layer's result.
    virtual std::int32_t AddShield(const ScreenPoint* points, std::uint32_t count,
                                   const std::wstring& number, ShieldColours colours,
                                   std::uint32_t roadClass, std::int32_t styleValue) = 0;
};
