#pragma once
// The hand-off of a street search to the overlay maps: when the map's dataset is hooked by
// an overmap engine with overlay maps open, the module's own source is replaced by one
// that merges it with the overlays' matching labels. Called outside the map-data lock,
// since the overlays' datasets enter their own gates (gate first, then the lock).

#include "addressindex/IResultSource.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/address/SearchScope.h"
#include "mapdata/dataset/MapDataset.h"

#include <cstdint>
#include <vector>

class OvermapEngine;

class OverlayHandOff {
public:
    explicit OverlayHandOff(MapDataset* dataset);

    // Whether overlay maps answer too.
    bool Active() const { return engine_ != nullptr; }

    void InRect(ResultSourcePtr& inOut, const SearchScope& scope, const GeoRectF& rect,
                const wchar_t* name);
    void NearPoint(ResultSourcePtr& inOut, const SearchScope& scope, const GeoPointF& point,
                   std::int32_t radius, const wchar_t* name);
    void AlongRoute(ResultSourcePtr& inOut, const SearchScope& scope,
                    const std::vector<GeoPointF>& points, std::int32_t width, const wchar_t* name);
    void InArea(ResultSourcePtr& inOut, const SearchScope& scope, std::uint32_t areaRef,
                const wchar_t* name);

    // The street result of an overlay id (a key or an object id); false when the id is no
    // overlay id, so that the module answers itself.
    bool GetStreetByKey(SearchResultPtr& out, std::uint32_t key);
    bool GetStreet(SearchResultPtr& out, std::uint32_t objectId);

private:
    OvermapEngine* hooked_ = nullptr; // the dataset's overmap engine, if any
    OvermapEngine* engine_ = nullptr; // the same while it has overlay maps open
};
