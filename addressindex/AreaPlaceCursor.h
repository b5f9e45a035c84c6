#pragma once
// The places inside an area's rectangle: the map objects of a type code from 1 to 30
// whose bounds meet the rectangle (touching counts), each answered as GetPlace of the
// address tables (language 0). A current place may be empty for an object that is no
// point object.

#include "framework/geo/GeoRect.h"
#include "mapdata/address/CityCursor.h"
#include "mapdata/dataset/RectSelection.h"

#include <cstdint>

class AddressTables;
class MapDataset;

class AreaPlaceCursor : public CityCursor {
public:
    static constexpr std::uint16_t kFirstPlaceType = 1;
    static constexpr std::uint16_t kLastPlaceType = 30;

    AreaPlaceCursor(AddressTables& tables, MapDataset* dataset, const GeoRect& rect);

    bool Next() override;
    void GetCurrent(PlaceRecordPtr& out) override { out = currentPlace; }
    bool HasCurrent() override { return walker_.IsValid(); }

private:
    // Moves the walker onto the next accepted object (from where it stands) and loads it.
    void SkipAndLoad();

    AddressTables& tables_;
    MapDataset* dataset_;
    GeoRect rect_;
    RectSelection walker_;
    std::uint32_t position_ = 0;
};
