#pragma once
// The street index's search face: the search scope every search copies, the street
// searches (each hands out a result source), the global points of interest and the place
// searches.

#include "addressindex/IResultSource.h"
#include "addressindex/IRoute.h"
#include "addressindex/ISearchResultList.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/address/CityCursor.h"
#include "mapdata/address/PlaceRecord.h"
#include "mapdata/address/SearchScope.h"

#include <cstdint>
#include <set>
#include <string>

using CityCursorPtr = vexo::RefCntPtr<CityCursor, vexo::STModel>;

class IStreetSearch {
public:
    virtual ~IStreetSearch() = default;
    // Both take the map-data lock, so that a search on another thread copies either the
    // old scope or the new one, never half of each.
    virtual void SetSearchScope(const SearchScope& scope) = 0;
    virtual SearchScope GetSearchScope() = 0;
    // The street result of a street key, or of an object and one of its names; empty for
    // key or id 0 and 0xFFFFFFFF.
    virtual void GetStreetByKey(SearchResultPtr& out, std::uint32_t key,
                                std::uint32_t language) = 0;
    virtual void GetStreet(SearchResultPtr& out, std::uint32_t objectId, const wchar_t* name,
                           std::int16_t language) = 0;
    // The streets within width metres (at least 1) of the route.
    virtual void SearchAlongRoute(ResultSourcePtr& out, const IRoutePtr& route, std::int32_t width,
                                  const wchar_t* name) = 0;
    // The streets of a postal code's area, in the city's areas unless the city id is
    // 0xFFFFFFFF (0xFFFFFFFE: any city).
    virtual void SearchByPostalCode(ResultSourcePtr& out, std::uint32_t country,
                                    const wchar_t* postalCode, std::uint32_t cityId,
                                    const wchar_t* name) = 0;
    virtual void SearchStreetsInCity(ResultSourcePtr& out, std::uint32_t cityId,
                                     const wchar_t* name) = 0;
    // The streets within radius metres (at least 1) of the point.
    virtual void SearchNearPoint(ResultSourcePtr& out, const GeoPointF& point, std::int32_t radius,
                                 const wchar_t* name) = 0;
    virtual void SearchInRect(ResultSourcePtr& out, const GeoRectF& rect, const wchar_t* name) = 0;
    // The global points of interest of the name in a country (0: every country).
    virtual void SearchGlobalPois(ResultSourcePtr& out, const wchar_t* name,
                                  std::uint32_t country) = 0;
    // The categories of the global points of interest of a country (0: every country).
    virtual bool GetGlobalPoiCategories(std::set<std::uint32_t>& out, std::uint32_t country) = 0;
    // The cities of a federal state or country, or the places inside another area.
    virtual void ListCitiesOfArea(CityCursorPtr& out, std::uint32_t areaReference) = 0;
    // Cities by name: in every country (country 0), in a country (federal state 0) or
    // in a federal state.
    virtual void SearchCities(CityCursorPtr& out, const wchar_t* name, std::uint32_t country,
                              std::uint32_t federalState) = 0;
    // The place of a point object, its name in the language when it has one.
    virtual void GetPlace(PlaceRecordPtr& out, std::uint32_t objectId, std::uint32_t language) = 0;
};
