#pragma once
// A destination: the address parts that led to it (country, federal state, city, street,
// house number, point of interest) as references to the street index's and the map's
// objects, optional coordinates, the result of the last route calculation to it and the
// targets to pass on the way. Names, codes and positions are asked of the street index and
// the map on every call; only the position is cached.
//
// A target is used by one thread at a time; its own count is interlocked, so clones and
// handles may pass between threads (the routing manager stores results into the targets
// under the route manager's lock).

#include "addressindex/IAreaName.h"
#include "addressindex/INameResultList.h"
#include "addressindex/ISearchResultList.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "mapdata/address/PlaceRecord.h"
#include "mapdata/dataset/MapObject.h"
#include "navlib/IRouteManager.h"
#include "navlib/records/RouteResult.h"

#include <cstdint>
#include <string>
#include <vector>

class NavLibCoreImpl;
class TargetImpl;

using TargetHandle = vexo::IntfPtr<TargetImpl>;

class TargetImpl : public IRouteTarget {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // A position set this far or farther from the address's own counts as moved.
    static constexpr double kMovedDistance = 15.0; // metres
    // The widest square the city of a street-index object is looked for in.
    static constexpr float kCitySearchLimit = 1.1f; // degrees

    // The facade gives the street index, the retrieval engine and the guidance language; it
    // is not owned and may be null (a target without map then holds only texts and points).
    explicit TargetImpl(NavLibCoreImpl* core);
    ~TargetImpl() override;
    TargetImpl(const TargetImpl&) = delete;
    TargetImpl& operator=(const TargetImpl&) = delete;

    // A new target on the heap, handed out as the facade's factories do; empty when out of
    // memory.
    static TargetHandle Make(NavLibCoreImpl* core);

    virtual void clear();
    virtual void clearIndexObject() { indexObject_ = SearchResultPtr(); }
    virtual void setLabel(const std::wstring& text) { label_ = text; }
    virtual void setNote(const std::wstring& text) { note_ = text; }
    virtual void setCountry(std::uint32_t id);
    virtual void setCity(std::uint32_t id, const std::wstring& postalCode);
    virtual void setStreet(std::vector<std::uint32_t> ids, const std::wstring& name);
    virtual void setStreetObject(std::uint32_t id);
    virtual void setMapPoi(std::uint32_t id, float x, float y);
    virtual void setHouseNumber(const std::wstring& text, const std::wstring& streetName,
                                std::uint32_t id, float x, float y);
    virtual void setIndexObject(std::uint32_t id);
    virtual void setCoordinates(const GeoPointF& point);

    virtual std::uint32_t getCountryId();
    virtual std::uint32_t getCityId();
    virtual std::uint32_t getCityAreaId();
    virtual std::uint32_t getStreetObjectId();
    virtual std::uint32_t getMapPoiId();
    virtual std::uint32_t getHouseNumberObjectId();
    virtual bool getCoordinates(GeoPointF& out);
    virtual std::uint32_t getIndexObjectId();
    virtual std::int32_t getIndexObjectType();
    bool getPosition(GeoPointF& out) override;
    virtual const std::wstring& getLabel() { return label_; }
    virtual const std::wstring& getNote() { return note_; }
    virtual std::wstring getCountryName();
    virtual std::wstring getCityArea9Name() { return CityAreaName(9); }
    virtual std::wstring getFederalStateName();
    virtual std::wstring getCityArea3Name() { return CityAreaName(3); }
    virtual std::wstring getCityName();
    virtual std::wstring getPlaceName();
    virtual std::wstring getCityPostalCode(bool ignoreOverride);
    virtual std::wstring getStreetObjectName();
    virtual std::wstring getStreetName(bool plain);
    virtual std::vector<std::uint32_t> getStreetIds() { return streetIds_; }
    virtual std::wstring getMapPoiName();
    virtual std::wstring getIndexObjectName();
    virtual const std::wstring& getHouseNumber() { return houseNumberText_; }
    virtual std::wstring getPostalCode();
    virtual std::wstring getCoordinatesText();
    virtual bool getCityPosition(GeoPointF& out);
    virtual bool hasLabel() { return !label_.empty(); }
    virtual bool hasNote() { return !note_.empty(); }
    virtual bool hasCountry() { return country_.get() != nullptr; }
    virtual bool hasCity() { return city_.get() != nullptr; }
    virtual bool hasStreet() { return streetEntry_.get() != nullptr; }
    virtual bool reservedTestA() { return false; }
    virtual bool hasStreetObject() { return streetObject_.get() != nullptr; }
    virtual bool hasMapPoi() { return mapPoi_.get() != nullptr; }
    virtual bool hasHouseNumberObject() { return houseNumberObject_.get() != nullptr; }
    virtual bool hasIndexObject() { return indexObject_.get() != nullptr; }
    virtual bool hasHouseNumbers();
    virtual bool hasCoordinates() { return x_ != 0.0f && y_ != 0.0f; }
    virtual bool reservedTestB() { return false; }
    virtual bool reservedTestC() { return false; }
    virtual std::int32_t getRouteFirstValue();
    virtual std::int32_t getRouteSecondValue();
    virtual bool getFlag() { return reached_; }
    virtual void resetRouteResult() { routeResult_ = RouteResult(RouteResult::kNoRoute); }
    virtual bool isCoordinatesMoved() { return coordinatesMoved_; }
    virtual void setCoordinatesMoved() { coordinatesMoved_ = true; }
    virtual void setFederalState(std::uint32_t id);
    virtual std::uint32_t getFederalStateId();
    virtual bool hasFederalState() { return federalState_.get() != nullptr; }
    virtual void setIntermediateTargets(std::vector<TargetHandle> targets);
    virtual const std::vector<TargetHandle>& getIntermediateTargets() { return intermediate_; }
    virtual bool clearIntermediateTargets();
    virtual bool hasIntermediateTargets() { return !intermediate_.empty(); }
    virtual bool hasSingleStreetId() { return streetIds_.size() <= 1; }
    virtual bool getStreetPosition(GeoPointF& out);
    virtual TargetHandle clone();
    // The handle is deleted.
    virtual bool isSameCoordinates(TargetHandle other);
    virtual std::wstring getDisplayText(int mode);
    virtual std::wstring getAddressText(bool multiLine);
    RouteResult getRouteResult() override { return routeResult_; }

    // Stores a calculation's result; with copyGeometry the route is replaced by a private
    // copy of its shape, so the leg keeps it after the engine has moved on.
    void setRouteResult(const RouteResult& result, std::uint8_t copyGeometry) override;

    // The routing manager's view of the target.
    std::wstring getAddressText() override { return getAddressText(false); }
    std::vector<IRouteTarget*> getViaTargets() override;
    bool isReached() override { return reached_; }
    void setReached(bool reached) override { reached_ = reached; }

    NavLibCoreImpl* core() const { return core_; }

private:
    struct Sources;
    Sources Open() const;
    std::uint32_t Language() const;
    MapObjectPtr CityObject() const;
    std::wstring CityAreaName(std::uint32_t kind) const;
    void CountryOfCity();
    void CityOfIndexObject();
    bool FirstHouseNumberZero(const SearchResultPtr& street, GeoPointF& out) const;
    void ClearAfterCity();

    NavLibCoreImpl* core_;
    std::wstring label_;
    std::wstring note_;
    std::wstring postalCodeOverride_;
    bool coordinatesMoved_ = false;
    AreaNamePtr country_;
    AreaNamePtr federalState_;
    PlaceRecordPtr city_;
    NameResultPtr streetEntry_;
    std::vector<std::uint32_t> streetIds_;
    SearchResultPtr streetObject_;
    MapObjectPtr mapPoi_;
    MapObjectPtr houseNumberObject_;
    SearchResultPtr indexObject_;
    std::wstring houseNumberText_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    bool reached_ = false;
    RouteResult routeResult_{RouteResult::kNoRoute};
    GeoPointF cachedPosition_{};
    bool positionCached_ = false;
    std::vector<TargetHandle> intermediate_;
};

using TargetPtr = vexo::RefCntPtr<TargetImpl, vexo::MTModel>;
