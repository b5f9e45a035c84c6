#pragma once
// The street index's catalogue face: countries, federal states, postal codes and places
// of the open map, and opening and closing the map's address data.

#include "addressindex/IAreaName.h"
#include "addressindex/PostalCodeCursor.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/address/PlaceRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class IStreetIndex {
public:
    virtual ~IStreetIndex() = default;
    virtual void ListCountries(std::vector<AreaNamePtr>& out, std::uint32_t language) = 0;
    virtual void ListFederalStates(std::vector<AreaNamePtr>& out, std::uint32_t country,
                                   std::uint32_t language) = 0;
    virtual void FindPostalCodes(PostalCodeCursorPtr& out, const wchar_t* prefix,
                                 std::uint32_t country) = 0;
    virtual void GetCountry(AreaNamePtr& out, std::uint32_t code, std::uint32_t language) = 0;
    virtual void GetFederalState(AreaNamePtr& out, std::uint32_t code, std::uint32_t language) = 0;
    virtual void GetPostalCodeArea(GeoRectF& out, std::uint32_t country, const wchar_t* postalCode,
                                   std::uint32_t cityId) = 0;
    virtual void GetPlaceByAreaReference(PlaceRecordPtr& out, std::uint32_t areaReference) = 0;
    virtual bool Open(const wchar_t* mapPath) = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    virtual void ResetStreetSet() = 0;
    virtual void GetTableFlags(std::uint32_t& out) = 0;
    virtual bool IsOpenLocked() = 0;
    virtual bool HasGeoStreets() = 0;
};
