#pragma once
// A street result of an overlay map: one overlay map object seen through the street
// index's result face. Its key and only segment are the object's tagged id; its name, type
// and area names are the object's; its postal code and areas those of the base map under
// it. Overlay objects carry no house numbers and no crossings.

#include "addressindex/ISearchResultList.h"
#include "mapdata/dataset/MapObject.h"

#include <cstdint>
#include <string>
#include <vector>

class OverlayStreetResult : public ISearchResultList {
public:
    explicit OverlayStreetResult(const MapObjectPtr& object);

    std::uint32_t GetKey() override { return ids_.front(); }
    const std::wstring& GetName() override { return name_; }
    const std::wstring& GetPrimaryName() override { return name_; }
    std::uint16_t GetLanguage() override { return kAnyLanguage; }
    const wchar_t* GetPostalCode() override;
    const std::wstring& GetTypeName() override { return typeName_; }
    std::uint16_t GetTypeCode() override;
    void GetAreaIds(std::vector<std::uint32_t>& out, std::int32_t kind) override;
    const std::vector<std::uint32_t>& GetSegmentIds() override { return ids_; }
    void GetCrossings(std::vector<SearchResultPtr>& out) override { out.clear(); }
    bool HasHouseNumbers() override { return false; }
    bool ContainsHouseNumber(const HouseNumber&) override { return false; }
    bool GetHouseNumberRanges(HouseNumberRanges&) override { return false; }
    bool GetHouseNumbers(std::vector<std::wstring>&) override { return false; }
    void GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                 const HouseNumber& number) override;
    bool GetAreaNames(std::int32_t kind, std::vector<std::wstring>& out) override;

    const MapObjectPtr& Object() const { return object_; }

private:
    static constexpr std::uint16_t kAnyLanguage = 0xFFFF;

    MapObjectPtr object_;
    std::vector<std::uint32_t> ids_;
    std::wstring name_;
    std::wstring typeName_;
};
