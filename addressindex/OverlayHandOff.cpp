#include "addressindex/OverlayHandOff.h"

#include "addressindex/OverlayResultSource.h"
#include "addressindex/OverlayStreetResult.h"
#include "mapdata/overmap/OvermapEngine.h"

#include <new>

namespace {

void Merged(ResultSourcePtr& inOut, const MergedNameResultIteratorPtr& merged,
            const ResultSourcePtr& base) {
    if (merged.IsEmpty()) {
        return;
    }
    IResultSource* source = new (std::nothrow) OverlayResultSource(merged, base);
    if (source != nullptr) {
        inOut = ResultSourcePtr(source);
    }
}

void StreetOf(SearchResultPtr& out, const MapObjectPtr& object) {
    out = SearchResultPtr();
    if (object.IsEmpty()) {
        return;
    }
    ISearchResultList* street = new (std::nothrow) OverlayStreetResult(object);
    if (street != nullptr) {
        out = SearchResultPtr(street);
    }
}

} // namespace

OverlayHandOff::OverlayHandOff(MapDataset* dataset) {
    IOverlayHook* hook = dataset != nullptr ? dataset->GetOverlayHook() : nullptr;
    hooked_ = dynamic_cast<OvermapEngine*>(hook);
    engine_ = hooked_ != nullptr && hooked_->HasOverlayMaps() ? hooked_ : nullptr;
}

void OverlayHandOff::InRect(ResultSourcePtr& inOut, const SearchScope& scope, const GeoRectF& rect,
                            const wchar_t* name) {
    if (engine_ == nullptr) {
        return;
    }
    MergedNameResultIteratorPtr merged;
    engine_->SearchNamesInRect(merged, OverlayResultSource::StreamOf(inOut), scope, &rect, name);
    Merged(inOut, merged, inOut);
}

void OverlayHandOff::NearPoint(ResultSourcePtr& inOut, const SearchScope& scope,
                               const GeoPointF& point, std::int32_t radius, const wchar_t* name) {
    if (engine_ == nullptr) {
        return;
    }
    MergedNameResultIteratorPtr merged;
    engine_->SearchNamesAroundPoint(merged, OverlayResultSource::StreamOf(inOut), scope, &point,
                                    radius, name);
    Merged(inOut, merged, inOut);
}

void OverlayHandOff::AlongRoute(ResultSourcePtr& inOut, const SearchScope& scope,
                                const std::vector<GeoPointF>& points, std::int32_t width,
                                const wchar_t* name) {
    if (engine_ == nullptr) {
        return;
    }
    MergedNameResultIteratorPtr merged;
    engine_->SearchNamesAlongRoute(merged, OverlayResultSource::StreamOf(inOut), scope, points,
                                   width, name);
    Merged(inOut, merged, inOut);
}

void OverlayHandOff::InArea(ResultSourcePtr& inOut, const SearchScope& scope, std::uint32_t areaRef,
                            const wchar_t* name) {
    if (engine_ == nullptr) {
        return;
    }
    MergedNameResultIteratorPtr merged;
    engine_->SearchNamesInArea(merged, OverlayResultSource::StreamOf(inOut), scope, areaRef, name);
    Merged(inOut, merged, inOut);
}

bool OverlayHandOff::GetStreetByKey(SearchResultPtr& out, std::uint32_t key) {
    if (hooked_ == nullptr || !hooked_->IsOverlayObjectId(key)) {
        return false;
    }
    MapObjectPtr object;
    hooked_->CreateOverlayObjectResult(object, key);
    StreetOf(out, object);
    return true;
}

bool OverlayHandOff::GetStreet(SearchResultPtr& out, std::uint32_t objectId) {
    if (hooked_ == nullptr || !hooked_->IsOverlayObjectId(objectId)) {
        return false;
    }
    MapObjectPtr object;
    hooked_->CreateObjectResult(object, objectId);
    StreetOf(out, object);
    return true;
}
