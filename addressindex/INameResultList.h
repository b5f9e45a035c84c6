#pragma once
// A street name result: one street name over a set of start segments (the same name found
// at several places of a city or postal-code area), shown to the driver as one entry.

#include "addressindex/ISearchResultList.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/HouseNumber.h"

#include <cstdint>
#include <string>
#include <vector>

class INameResultList {
public:
    virtual ~INameResultList() = default;
    virtual const std::vector<std::uint32_t>& GetStartIds() = 0;
    virtual const std::wstring& GetName() = 0;
    virtual const std::vector<std::uint32_t>& GetSegmentIds() = 0;
    virtual const std::wstring& GetPostalCodeFilter() = 0;
    virtual std::uint32_t GetAreaId() = 0;
    virtual bool HasHouseNumbers() = 0;
    virtual bool GetHouseNumbers(std::vector<std::wstring>& inOut) = 0;
    virtual bool ContainsHouseNumber(const HouseNumber& number) = 0;
    virtual void GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                         const HouseNumber& number) = 0;
    virtual void GetCrossings(std::vector<SearchResultPtr>& out) = 0;
};

using NameResultPtr = vexo::RefCntPtr<INameResultList, vexo::STModel>;
