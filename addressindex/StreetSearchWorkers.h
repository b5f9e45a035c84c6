#pragma once
// The street searches of the street index module: each turns its question (a rectangle,
// a point and radius, a route corridor, a city) into a search request, sets the module's
// result mode and makes the source that hands out the results. The rectangle source
// serves the nearest-first scope, the city source every other; an empty pointer means no
// result. Each runs under the map-data lock, so that two searches on one module never
// overlap.

#include "addressindex/IResultSource.h"
#include "addressindex/IRoute.h"
#include "addressindex/StreetNameSource.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <memory>

class StreetIndexModule;

class StreetSearchWorkers {
public:
    static constexpr std::uint32_t kNoCity = 0xFFFFFFFFu;
    static constexpr std::uint32_t kAnyCity = 0xFFFFFFFEu;

    explicit StreetSearchWorkers(StreetIndexModule& module) : module_(module) {}

    void SearchInRect(ResultSourcePtr& out, const GeoRectF& rect, const wchar_t* name);
    // Radius in metres, at least 1.
    void SearchNearPoint(ResultSourcePtr& out, const GeoPointF& point, std::int32_t radius,
                         const wchar_t* name);
    // The corridor holds every route point, widened by width metres (at least 1).
    void SearchAlongRoute(ResultSourcePtr& out, IRoute* route, std::int32_t width,
                          const wchar_t* name);
    // The streets of the city: its streets of "ExStreet.stre" when the file holds it, else
    // the named objects of its rectangle inside its areas.
    void SearchStreetsInCity(ResultSourcePtr& out, std::uint32_t cityId, const wchar_t* name);

    // The streets of a postal code's area (a single point grown by 0.001 degrees each
    // way), in the city's areas when a city is given.
    void SearchByPostalCode(ResultSourcePtr& out, std::uint32_t country, const wchar_t* postalCode,
                            std::uint32_t cityId, const wchar_t* name);

    // The street names of the city, as street name results bound to it; none on maps of a
    // format before 15.
    void FindStreetNamesInCity(StreetNameSourcePtr& out, std::uint32_t cityId, const wchar_t* name);
    // The street names of a postal code's area, limited to the code, in the city's areas
    // when a city is given; none on maps of a format before 15.
    void FindStreetNamesByPostalCode(StreetNameSourcePtr& out, std::uint32_t country,
                                     const wchar_t* postalCode, const wchar_t* name,
                                     std::uint32_t cityId);

    // The rectangle a postal-code search covers: the code's area, a single point grown by
    // 0.001 degrees each way; false when the map has no such code.
    bool PostalSearchRectangle(GeoRectF& out, std::uint32_t country, const wchar_t* postalCode,
                               std::uint32_t cityId);

    // The global points of interest of the name in a country (0: every country): straight
    // from the key of "GlobalPois.fsr" when the scope asks prefix matches of one category,
    // else every record's name tested.
    void SearchGlobalPois(ResultSourcePtr& out, const wchar_t* name, std::uint32_t country);

    // Maps of a format version below this have no gathered candidates: their streets are
    // read object by object and their street names are not searched.
    static constexpr int kCandidateFormatVersion = 15;

private:
    // The city's rectangle, its streets of "ExStreet.stre" in the module's street set or
    // its areas in the request, and its key in the LStreet reader; false for a city
    // without a rectangle.
    bool PrepareCity(std::unique_ptr<SearchRequest>& request, std::uint32_t cityId,
                     std::uint32_t kind, const wchar_t* name, bool& holdsCity);
    void SetCityResultMode();
    void SetPostalCodeResultMode(std::uint32_t cityId);
    bool HasCandidateFormat();
    // The city's area chain and the city itself, ascending, as the request's area filter.
    void SetCityAreas(SearchRequest& request, std::uint32_t cityId);
    // The postal code's rectangle; false when the map has none.
    bool PostalCodeRectangle(GeoRectF& out, std::uint32_t country, const wchar_t* postalCode,
                             std::uint32_t cityId);

    void MakeStreetSource(ResultSourcePtr& out, const SearchRequest& request, std::uint32_t cityId,
                          bool holdsCity);

    StreetIndexModule& module_;
};
