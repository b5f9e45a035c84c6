#pragma once
// A map object of an overlay map seen as one of the base map: its id tagged with the
// overlay's index, its geometry and name those of the inner object, and its areas, postal
// code, country and area number those of the base map object under its first point.
// It keeps its inner object alive and, when it is given, its overlay's map set, so that an
// object handed out stays readable after its overlay was removed; it does not keep the
// engine: it is not used after the engine is gone.

#include "mapdata/dataset/MapObject.h"
#include "mapdata/mapset/MapSet.h"

#include <cstdint>

class OvermapEngine;

class OverlayMapObject : public MapObject {
public:
    OverlayMapObject(const MapObjectPtr& inner, OvermapEngine* engine, std::uint32_t index,
                     const MapSetPtr& overlay = MapSetPtr());

    std::uint32_t GetId() override;
    std::uint8_t GetSubType() override;
    std::uint32_t GetTypeClass() override;
    const wchar_t* GetName() override;
    void GetBounds(GeoRectF& out) override;
    std::int16_t GetPointCount() override;
    void GetPoint(GeoPointF& out, std::uint32_t i) override;
    std::uint16_t GetTypeCode() override;
    void GetAreas(std::list<std::uint32_t>& out, std::uint32_t level) override;
    const wchar_t* GetPostalCode() override;
    bool GetNameComponents(std::list<std::wstring>& out) override;
    bool GetAlternativeNames(std::list<std::wstring>& out) override;
    bool GetMarkedNameTokens(std::list<std::wstring>& out) override;
    void GetAttributes(ObjectAttributes& out) override;
    bool GetSignposts(std::list<SignpostEntry>& out) override;
    bool GetEntryPoints(std::list<EntryPoint>& out) override;
    bool GetPoints(std::vector<GeoPointF>& out) override;
    double GetLength() override;
    bool IsJunctionOfGroup1(const std::uint32_t& otherId) override;
    bool IsJunctionOfGroup2(const std::uint32_t& otherId) override;
    bool IsJunctionOfGroup3(const std::uint32_t& otherId) override;
    bool GetHouseNumberInfo(HouseNumberInfo& out) override;
    void GetAdasRecord(AdasRecordPtr& out) override;
    std::uint16_t GetCountryCode() override;
    std::uint16_t GetAreaNumber() override;
    bool GetAreaNames(std::uint32_t level, std::list<std::wstring>& out) override;
    void GetDescription(DescriptionTextPtr& out) override;
    // The base map's area reference under the first point (0xFFFFFFFF when none).
    std::uint32_t GetAreaReference() override;

    // The value of the first name token of the object's name in its overlay map; 0 when
    // the object has no name, or when its overlay is no longer open and the object does
    // not keep it.
    std::uint16_t GetNameValue();

    std::uint32_t Index() const { return index_; }
    const MapObjectPtr& Inner() const { return inner_; }

private:
    // The id of the base map object under the first point; 0xFFFFFFFF when none.
    std::uint32_t BaseObject();

    MapObjectPtr inner_;
    MapSetPtr overlay_;
    OvermapEngine* engine_;
    std::uint32_t index_;
    std::uint32_t id_;
    bool areaLooked_ = false;
    std::uint32_t areaReference_ = 0xFFFFFFFF;
    bool postalLooked_ = false;
    std::wstring postalCode_;
};
