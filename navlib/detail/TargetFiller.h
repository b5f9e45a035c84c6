#pragma once
// The work of StoredTargetRecord::fillTarget: finds the record's city, street or point of
// interest, house number and position again in the open map and sets them on the target,
// asking the record's listeners when several candidates fit. One filler per call.

#include "addressindex/INameResultList.h"
#include "addressindex/ISearchResultList.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/core/IntfPtr.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/address/PlaceRecord.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "mapdata/dataset/MapObject.h"
#include "navlib/records/AddressRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class IDatasetAreas;
class IDatasetObjects;
class NavLibCoreImpl;
class StoredTargetRecord;
class TargetImpl;

class TargetFiller {
public:
    TargetFiller(StoredTargetRecord& record, NavLibCoreImpl& core, TargetImpl& target,
                 const StreetIndexPtr& index, bool takeFirst);

    // The answer of fillTarget, after the target was cleared and the street index found.
    int Run();

private:
    struct Found {
        int result = 0; // 0 none, 1 a named object, 2 a place, 3 an object without usable name
        MapObjectPtr object;
    };
    // A street or point of interest found by name in a city: a street index object, or a
    // street entry (house-number geometry).
    struct Hit {
        SearchResultPtr object;
        NameResultPtr entry;
    };

    int PositionSearch(bool geometry);
    int NameSearch();

    Found FindObjectNear(std::wstring& name, const GeoPointF& at, std::uint32_t lowest,
                         std::uint32_t highest);
    Found ObjectAtPoint(const GeoPointF& at);
    Found ObjectAtPoint(const GeoPointF& at, std::wstring& name);
    // Both position searches read the first entry of each of the object's area lists.
    std::uint32_t CityOfObject(const Found& found);
    std::uint32_t NearestPlace(MapObject& object);
    bool NearestHouseNumber(MapObject& road, const SearchResultPtr& street,
                            const NameResultPtr& entry, const GeoPointF& at);
    bool Junction(MapObject& road, const GeoPointF& at, double houseDistance, std::uint32_t& roadId,
                  GeoPointF& point);
    bool MapPoiAlong(const std::vector<std::uint32_t>& segments, std::uint32_t& id,
                     GeoPointF& point);

    std::vector<PlaceRecordPtr> FindCitiesByName();
    std::vector<Hit> FindInCity(const PlaceRecord& city, const std::wstring& name,
                                const std::wstring& postalCode, bool entries);
    // -1 when the listener declined or answered outside the candidates.
    std::int32_t Ask(std::uint32_t kind, std::vector<AddressRecord>& candidates,
                     std::int32_t preset);
    AddressRecord CityCandidate(const PlaceRecord& city);
    AddressRecord HitCandidate(const Hit& hit);

    MapObjectPtr Object(std::uint32_t id) const;
    std::vector<MapObjectPtr> Query(const GeoRectF& rect, std::uint32_t lowest,
                                    std::uint32_t highestExclusive) const;
    std::uint32_t PlaceObjectOf(const PlaceRecord& place) const;
    std::wstring AreaName(std::uint32_t area) const;
    void FinishPoint(MapObject& object);

    StoredTargetRecord& record_;
    NavLibCoreImpl& core_;
    TargetImpl& target_;
    StreetIndexPtr index_;
    bool takeFirst_;
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine_;
    IDatasetObjects* objects_ = nullptr;
    IDatasetAreas* areas_ = nullptr;
};
