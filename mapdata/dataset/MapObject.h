#pragma once
// A full map object: its own copy of the RIDL record (entry, points, bounds) and the
// name, postal code and area reference, read lazily through the dataset that made it.
// Counted; it may outlive the query that made it. It reaches its dataset through a
// counted link that the dataset clears when destroyed and renews at every open and
// close: once the dataset has closed, reopened or gone, the lookups answer empty.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"
#include "framework/geo/GeoRectF.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/database/AdasRecord.h"
#include "mapdata/database/RidlObject.h"
#include "mapdata/dataset/DatasetLink.h"
#include "mapdata/dataset/DescriptionText.h"
#include "mapdata/dataset/ObjectAttributes.h"
#include "mapdata/dataset/SignpostEntry.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class MapDataset;

class MapObject {
public:
    using EntryPoint = std::pair<std::uint32_t, std::uint32_t>;

    // From a record (copied), the dataset's link and the object id.
    MapObject(const RidlObject& record, const DatasetLinkPtr& link, std::uint32_t id);
    virtual ~MapObject();
    MapObject(const MapObject&) = delete;
    MapObject& operator=(const MapObject&) = delete;

    virtual std::uint32_t GetId();
    virtual std::uint8_t GetSubType();
    virtual std::uint32_t GetTypeClass();
    // The object's full name (its parts joined with "\"), read on first use; empty when
    // the object has none.
    virtual const wchar_t* GetName();
    virtual void GetBounds(GeoRectF& out);
    virtual std::int16_t GetPointCount();
    virtual void GetPoint(GeoPointF& out, std::uint32_t i);
    virtual std::uint16_t GetTypeCode();
    // Level 0xFFFFFFFF: {the area reference}; otherwise the dataset's areas of that level.
    virtual void GetAreas(std::list<std::uint32_t>& out, std::uint32_t level);
    virtual const wchar_t* GetPostalCode();
    virtual bool GetNameComponents(std::list<std::wstring>& out);
    virtual bool GetAlternativeNames(std::list<std::wstring>& out);
    virtual bool GetMarkedNameTokens(std::list<std::wstring>& out);
    virtual void GetAttributes(ObjectAttributes& out);
    virtual bool GetSignposts(std::list<SignpostEntry>& out);
    virtual bool GetEntryPoints(std::list<EntryPoint>& out);
    virtual bool GetPoints(std::vector<GeoPointF>& out);
    virtual double GetLength();
    virtual bool IsJunctionOfGroup1(const std::uint32_t& otherId);
    virtual bool IsJunctionOfGroup2(const std::uint32_t& otherId);
    virtual bool IsJunctionOfGroup3(const std::uint32_t& otherId);
    virtual bool GetHouseNumberInfo(HouseNumberInfo& out);
    virtual void GetAdasRecord(AdasRecordPtr& out);
    virtual std::uint16_t GetCountryCode();
    virtual std::uint16_t GetAreaNumber();
    virtual bool GetAreaNames(std::uint32_t level, std::list<std::wstring>& out);
    virtual void GetDescription(DescriptionTextPtr& out);
    virtual std::uint32_t GetAreaReference();

    const RidlObject& Record() const { return record_; }
    const MapObjectEntry& Entry() const;

private:
    // A counted reference to the dataset while it is still open as it was when it made
    // this object; empty once it has closed, reopened or is going away. The reference
    // keeps a dataset that another thread lets go of alive until the lookup is done.
    vexo::RefCntPtr<MapDataset, vexo::MTModel> Dataset() const;
    bool IsJunctionOfGroup(std::uint32_t otherId, unsigned firstBit, int required);

    RidlObject record_;
    std::wstring name_;
    wchar_t postalCode_[17];          // 16 characters and the terminator, as MapDataset fills it
    std::uint32_t areaReference_ = 0; // 0: not read yet
    std::uint32_t id_;
    DatasetLinkPtr link_;
    std::uint32_t generation_;
    GeoRect bounds_;
};

using MapObjectPtr = vexo::RefCntPtr<MapObject, vexo::MTModel>;
