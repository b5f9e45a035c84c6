#pragma once
// The street name result of the street index: its segments are computed once, on first
// need, from all start segments together (through the street file when the search bound
// it to a city or postal code, else by collecting from each start segment the label parts
// after a tilde), optionally only those with a given postal code. Start segments reached
// from an earlier one are dropped then. Used by one thread at a time.

#include "addressindex/INameResultList.h"
#include "addressindex/detail/ModuleRef.h"
#include "mapdata/address/AddressResultShape.h"

#include <cstdint>
#include <string>
#include <vector>

class MapDataset;
class StreetIndexModule;

class NameResultList : public INameResultList {
public:
    static constexpr std::uint32_t kNoArea = 0xFFFFFFFFu;

    NameResultList(StreetIndexModule* module, const std::wstring& name, std::uint32_t firstId);
    NameResultList(StreetIndexModule* module, const std::wstring& name,
                   const std::vector<std::uint32_t>& ids, std::uint32_t areaId);
    NameResultList(StreetIndexModule* module, const std::wstring& name,
                   const std::vector<std::uint32_t>& ids, const std::wstring& postalCodeFilter,
                   std::uint32_t areaId);

    const std::vector<std::uint32_t>& GetStartIds() override;
    const std::wstring& GetName() override { return name_; }
    const std::vector<std::uint32_t>& GetSegmentIds() override;
    const std::wstring& GetPostalCodeFilter() override { return postalCodeFilter_; }
    std::uint32_t GetAreaId() override { return areaId_; }
    bool HasHouseNumbers() override;
    bool GetHouseNumbers(std::vector<std::wstring>& inOut) override;
    bool ContainsHouseNumber(const HouseNumber& number) override;
    void GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                 const HouseNumber& number) override;
    void GetCrossings(std::vector<SearchResultPtr>& out) override;

    // For the source that groups equally named candidates while it builds the result.
    void AddStartId(std::uint32_t id);
    void SetPostalCodeFilter(const std::wstring& filter) { postalCodeFilter_ = filter; }
    void SetAreaId(std::uint32_t areaId) { areaId_ = areaId; }
    bool IsExpanded() const { return dirty_ == 0; }

private:
    ModuleRef module_;
    MapDataset* dataset_;
    AddressResultShape shape_;
    std::wstring name_;
    std::vector<std::uint32_t> startIds_;
    std::vector<std::uint32_t> segmentIds_;
    std::uint8_t dirty_ = 1;
    std::wstring postalCodeFilter_;
    std::uint32_t areaId_;
};
