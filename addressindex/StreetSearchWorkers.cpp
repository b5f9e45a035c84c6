/*
 * Answers the street, street-name and global point-of-interest searches on one module. Each search
 * takes the map-data lock, empties the caller's pointer first, so that an early return means no
 * result, builds a request from its area and makes a source from it. The searches share state
 * through the module: the result mode, the current street set and the key of the LStreet reader.
 * That state has to be in place before the source is made, because the source gets the module
 * itself and not a copy of these settings.
 */
#include "addressindex/StreetSearchWorkers.h"

#include "addressindex/CityStreetSource.h"
#include "addressindex/MapObjectStreetSource.h"
#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/PoiCursor.h"
#include "addressindex/PoiNameSource.h"
#include "addressindex/RectStreetSource.h"
#include "addressindex/RouteCorridor.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/GeoMath.h"
#include "mapdata/cache/MapDataLock.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

namespace {

// A null name counts as an empty one, since a wstring must not be constructed from a null pointer.
std::wstring Text(const wchar_t* name) {
    return name != nullptr ? std::wstring(name) : std::wstring();
}

} // namespace

// The format test comes first: a format 14 map gets the object source even in a nearest-first
// scope, while a format 15 map gets the rectangle source there. Searches without a city also end
// in the city source when that flag is off, passing kNoCity. A failed allocation leaves out empty.
// The caller holds the lock and has set the result mode.
void StreetSearchWorkers::MakeStreetSource(ResultSourcePtr& out, const SearchRequest& request,
                                           std::uint32_t cityId, bool holdsCity) {
    IResultSource* source = nullptr;
    if (!HasCandidateFormat()) {
        source = new (std::nothrow) MapObjectStreetSource(&module_, request);
    } else if (request.scope.flags[SearchScope::kFlagNearestFirst] != 0) {
        source = new (std::nothrow) RectStreetSource(&module_, request);
    } else {
        source = new (std::nothrow) CityStreetSource(&module_, request, cityId, holdsCity);
    }
    out = ResultSourcePtr(source);
}

// A module without a dataset passes this test, so callers that need the dataset have to check for
// it themselves, as PrepareCity does.
bool StreetSearchWorkers::HasCandidateFormat() {
    MapDataset* dataset = module_.GetPlaceDataset();
    return dataset == nullptr || dataset->GetFormatVersion() >= kCandidateFormatVersion;
}

void StreetSearchWorkers::SetCityAreas(SearchRequest& request, std::uint32_t cityId) {
    MapDataset* dataset = module_.GetPlaceDataset();
    if (dataset == nullptr) {
        return;
    }
    // The city is added behind its chain, so the sort has to come last to keep the filter
    // ascending.
    dataset->GetAreaChain(cityId, request.areaIds);
    request.areaIds.push_back(cityId);
    std::sort(request.areaIds.begin(), request.areaIds.end());
}

// The scope flag outranks the city. Without it, kNoCity and kAnyCity both give the plain postal
// code mode, and a real city such as 17 gives kResultModePostalCodeInCity.
void StreetSearchWorkers::SetPostalCodeResultMode(std::uint32_t cityId) {
    std::uint32_t mode = StreetIndexModule::kResultModePostalCodeInCity;
    if (module_.GetSearchScope().flags[SearchScope::kFlagResultModeZero] != 0) {
        mode = StreetIndexModule::kResultModeArea;
    } else if (cityId == kNoCity || cityId == kAnyCity) {
        mode = StreetIndexModule::kResultModePostalCode;
    }
    module_.SetResultMode(mode);
}

bool StreetSearchWorkers::PostalCodeRectangle(GeoRectF& out, std::uint32_t country,
                                              const wchar_t* postalCode, std::uint32_t cityId) {
    // Cleared first, so that old values in the caller's rectangle can't pass for an area that was
    // found.
    out = GeoRectF{};
    module_.GetPostalCodeArea(out, country, postalCode, cityId);
    return !out.IsEmpty();
}

bool StreetSearchWorkers::PostalSearchRectangle(GeoRectF& out, std::uint32_t country,
                                                const wchar_t* postalCode, std::uint32_t cityId) {
    if (!PostalCodeRectangle(out, country, postalCode, cityId)) {
        return false;
    }
    // An area flat in either direction grows on all four sides: a point at x 8.5 becomes 8.499 to
    // 8.501, and y likewise.
    if (out.x1 <= out.x0 || out.y1 <= out.y0) {
        constexpr float kGrowth = 0.001f; // degrees
        out = GeoRectF{out.x0 - kGrowth, out.y0 - kGrowth, out.x1 + kGrowth, out.y1 + kGrowth};
    }
    return true;
}

void StreetSearchWorkers::SearchInRect(ResultSourcePtr& out, const GeoRectF& rect,
                                       const wchar_t* name) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = ResultSourcePtr();
    module_.SetResultMode(StreetIndexModule::kResultModeArea);
    SearchRequest request(DegreesToMicroDegreesRect(rect), module_.GetSearchScope(),
                          SearchRequest::kStreets);
    request.name = Text(name);
    // This search has no city, so a key that an earlier city search loaded into the shared reader
    // must not stay in force.
    module_.GetLStreetReader().ResetKey();
    MakeStreetSource(out, request, kNoCity, false);
}

void StreetSearchWorkers::SearchNearPoint(ResultSourcePtr& out, const GeoPointF& point,
                                          std::int32_t radius, const wchar_t* name) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = ResultSourcePtr();
    if (radius < 1) {
        return;
    }
    module_.SetResultMode(StreetIndexModule::kResultModeArea);
    // Two opposite corners, each moved by the radius along both axes, span the square around the
    // point: a radius of 500 gives sides of 1000 metres. The square reaches beyond the circle at
    // its corners, so the request carries the radius as well.
    GeoRectF rect{};
    OffsetGeoPoint(point.x, point.y, -radius, -radius, rect.x0, rect.y0);
    OffsetGeoPoint(point.x, point.y, radius, radius, rect.x1, rect.y1);
    SearchRequest request(DegreesToMicroDegreesRect(rect), module_.GetSearchScope(),
                          SearchRequest::kStreets);
    request.name = Text(name);
    request.aroundPoint = 1;
    request.radius = radius;
    module_.GetLStreetReader().ResetKey();
    MakeStreetSource(out, request, kNoCity, false);
}

void StreetSearchWorkers::SearchAlongRoute(ResultSourcePtr& out, IRoute* route, std::int32_t width,
                                           const wchar_t* name) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = ResultSourcePtr();
    if (route == nullptr || width < 1) {
        return;
    }
    module_.SetResultMode(StreetIndexModule::kResultModeArea);
    std::vector<GeoPointF> points = GatherRoutePoints(*route);
    GeoRectF rect{};
    // Without a corridor rectangle there is nothing to search, and out stays empty.
    if (!CorridorRectangle(points, width, rect)) {
        return;
    }
    SearchRequest request(DegreesToMicroDegreesRect(rect), module_.GetSearchScope(),
                          SearchRequest::kStreets);
    request.name = Text(name);
    request.radius = width;
    // The points are moved away here, so this has to follow the corridor computation, which still
    // reads them.
    request.route = std::move(points);
    module_.GetLStreetReader().ResetKey();
    MakeStreetSource(out, request, kNoCity, false);
}

// Shared first half of both city searches; the caller holds the map-data lock. It fails without a
// dataset, without city bounds or when the request can't be allocated, and in these cases
// holdsCity, the street set and the reader's key are left as they were.
bool StreetSearchWorkers::PrepareCity(std::unique_ptr<SearchRequest>& request, std::uint32_t cityId,
                                      std::uint32_t kind, const wchar_t* name, bool& holdsCity) {
    MapDataset* dataset = module_.GetPlaceDataset();
    if (dataset == nullptr) {
        return false;
    }
    GeoRectF bounds{};
    dataset->GetAreaBounds(bounds, cityId);
    if (bounds.IsEmpty()) {
        return false;
    }
    request.reset(new (std::nothrow) SearchRequest(DegreesToMicroDegreesRect(bounds),
                                                   module_.GetSearchScope(), kind));
    if (request == nullptr) {
        return false;
    }
    request->name = Text(name);
    holdsCity = module_.GetExStreetIndex().HasExStreetKey(cityId);
    // The set's rectangle tells what it was gathered for. When it equals the city's, the file is
    // not read again, so a further search with another name can go on with the same streets.
    if (!(request->rectangle == module_.ShareStreetSet()->rectangle)) {
        if (holdsCity) {
            // Going through StreetSetToChange matters: an earlier source may still hold the
            // current set, and clearing that one would take the streets away from under it.
            StreetSet& set = module_.StreetSetToChange();
            set.Clear();
            // Set after Clear, as the mark that the comparison above reads at the next search.
            set.rectangle = request->rectangle;
            if (module_.MapInContainer()) {
                module_.GetExStreetIndex().LoadExStreetRecordFromContainer(cityId, set);
            } else {
                module_.GetExStreetIndex().LoadExStreetRecord(cityId, set);
            }
            // Sorted once all records are in, because sources classify against the set's order and
            // prefixes.
            set.SortAndIndex();
        } else {
            // The file lacks this city, so candidates come from its rectangle, which can also
            // cover neighbouring places; the area ids narrow them to the city.
            dataset->GetAreaChain(cityId, request->areaIds);
            request->areaIds.push_back(cityId);
            std::sort(request->areaIds.begin(), request->areaIds.end());
        }
    }
    // Loaded even when the street set is reused, since a rectangle, point or route search in
    // between resets the key.
    module_.GetLStreetReader().LoadKey(cityId);
    return true;
}

// The scope flag forces the area mode; otherwise results are in city mode.
void StreetSearchWorkers::SetCityResultMode() {
    module_.SetResultMode(module_.GetSearchScope().flags[SearchScope::kFlagResultModeZero] != 0
                              ? StreetIndexModule::kResultModeArea
                              : StreetIndexModule::kResultModeCity);
}

void StreetSearchWorkers::SearchStreetsInCity(ResultSourcePtr& out, std::uint32_t cityId,
                                              const wchar_t* name) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = ResultSourcePtr();
    std::unique_ptr<SearchRequest> request;
    bool holdsCity = false;
    if (!PrepareCity(request, cityId, SearchRequest::kStreets, name, holdsCity)) {
        return;
    }
    // Set only after the preparation succeeded, so a city without bounds leaves the module's mode
    // unchanged.
    SetCityResultMode();
    MakeStreetSource(out, *request, cityId, holdsCity);
}

void StreetSearchWorkers::FindStreetNamesInCity(StreetNameSourcePtr& out, std::uint32_t cityId,
                                                const wchar_t* name) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = StreetNameSourcePtr();
    // Tested before PrepareCity, so that an older map changes neither the street set nor the key
    // nor the mode.
    if (!HasCandidateFormat()) {
        return;
    }
    std::unique_ptr<SearchRequest> request;
    bool holdsCity = false;
    if (!PrepareCity(request, cityId, SearchRequest::kStreetNames, name, holdsCity)) {
        return;
    }
    SetCityResultMode();
    // The request has no postal code here, so the results are bound to the city but not filtered
    // by code.
    out = StreetNameSourcePtr(new (std::nothrow) StreetNameSource(&module_, *request, cityId));
}

void StreetSearchWorkers::SearchByPostalCode(ResultSourcePtr& out, std::uint32_t country,
                                             const wchar_t* postalCode, std::uint32_t cityId,
                                             const wchar_t* name) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = ResultSourcePtr();
    GeoRectF rect{};
    if (!PostalSearchRectangle(rect, country, postalCode, cityId)) {
        return;
    }
    SearchRequest request(DegreesToMicroDegreesRect(rect), module_.GetSearchScope(),
                          SearchRequest::kStreets);
    request.name = Text(name);
    request.postalCode = Text(postalCode);
    if (cityId != kNoCity) {
        SetCityAreas(request, cityId);
    }
    module_.GetLStreetReader().ResetKey();
    SetPostalCodeResultMode(cityId);
    // holdsCity is false even with a city given: the streets are chosen by the code's rectangle
    // and the area ids, not read as the city's own list.
    MakeStreetSource(out, request, cityId, false);
}

void StreetSearchWorkers::FindStreetNamesByPostalCode(StreetNameSourcePtr& out,
                                                      std::uint32_t country,
                                                      const wchar_t* postalCode,
                                                      const wchar_t* name, std::uint32_t cityId) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = StreetNameSourcePtr();
    if (!HasCandidateFormat()) {
        return;
    }
    GeoRectF rect{};
    // The area is taken as it is, without the growth that PostalSearchRectangle gives a flat one.
    if (!PostalCodeRectangle(rect, country, postalCode, cityId)) {
        return;
    }
    SearchRequest request(DegreesToMicroDegreesRect(rect), module_.GetSearchScope(),
                          SearchRequest::kStreetNames);
    request.name = Text(name);
    request.postalCode = Text(postalCode);
    if (cityId != kNoCity) {
        SetCityAreas(request, cityId);
        module_.GetLStreetReader().LoadKey(cityId);
    }
    SetPostalCodeResultMode(cityId);
    out = StreetNameSourcePtr(new (std::nothrow) StreetNameSource(&module_, request, cityId));
}

void StreetSearchWorkers::SearchGlobalPois(ResultSourcePtr& out, const wchar_t* name,
                                           std::uint32_t country) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = ResultSourcePtr();
    module_.SetResultMode(StreetIndexModule::kResultModeArea);
    // Only the low 16 bits select the country: 65585 is looked up as 49. A result of 0 means every
    // country.
    const std::uint16_t k = static_cast<std::uint16_t>(country & 0xFFFFu);
    std::set<std::uint32_t> categories;
    module_.GetAddressTables().GetGlobalPoiCategories(categories, k);
    if (categories.empty()) {
        return;
    }
    const SearchScope scope = module_.GetSearchScope();
    std::uint32_t category = 0;
    // The scope names a single category either by a set of one or, when the set is empty, by a
    // range whose end is exclusive: start 40 and end 41 give category 40, while 40 to 42 is no
    // single category.
    bool single = false;
    if (scope.typeSet.size() == 1) {
        category = *scope.typeSet.begin();
        single = true;
    } else if (scope.typeSet.empty() && scope.rangeStart != SearchScope::kNoRange &&
               scope.rangeEnd - scope.rangeStart == 1) {
        category = scope.rangeStart;
        single = true;
    }
    // The direct lookup takes exactly one country and one category along with the name's prefix.
    // If either is open, or the match mode is another, the records are walked instead.
    if (scope.matchMode == SearchScope::kPrefixMatches && k != 0 && single) {
        // A category the country lacks ends the search here and does not fall back to the walk.
        if (categories.count(category) == 0) {
            return;
        }
        out = ResultSourcePtr(new (std::nothrow) PoiCursor(
            &module_, module_.GetAddressTables().FindGlobalPoiPrefix(
                          k, static_cast<std::uint16_t>(category), Text(name))));
        return;
    }
    // The rectangle is zero because no area limits this search; the walk starts at the first
    // record and selects by name, scope and country.
    SearchRequest request(GeoRect{0, 0, 0, 0}, scope, SearchRequest::kStreets);
    request.name = Text(name);
    out = ResultSourcePtr(new (std::nothrow) PoiNameSource(
        &module_, module_.GetAddressTables().GlobalPoiIteratorAt(0), request, k));
}
