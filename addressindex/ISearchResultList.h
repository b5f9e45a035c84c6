#pragma once
// A street result of the street index: all segments of a road that carry one name in
// one area and postal code, identified by its street key. Street results of the base
// map and of overlay maps answer the same interface.

#include "addressindex/HouseNumberRanges.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/HouseNumber.h"

#include <cstdint>
#include <string>
#include <vector>

class AddressPosition;

class ISearchResultList;
using SearchResultPtr = vexo::RefCntPtr<ISearchResultList, vexo::STModel>;
using AddressPositionPtr = vexo::RefCntPtr<AddressPosition, vexo::STModel>;

// Street keys: the object id of the street's anchor segment in bits 0 to 27, the
// position of the chosen name in the object's name list in bits 28 to 31 (15: none).
namespace StreetKey {
constexpr std::uint32_t kIdMask = 0x0FFFFFFFu;
constexpr std::uint32_t kNameShift = 28;
constexpr std::uint32_t kNoName = 15;
} // namespace StreetKey

class ISearchResultList {
public:
    virtual ~ISearchResultList() = default;

    virtual std::uint32_t GetKey() = 0;
    virtual const std::wstring& GetName() = 0;
    virtual const std::wstring& GetPrimaryName() = 0;
    virtual std::uint16_t GetLanguage() = 0;
    // Up to 16 characters; empty when the object has none.
    virtual const wchar_t* GetPostalCode() = 0;
    virtual const std::wstring& GetTypeName() = 0;
    virtual std::uint16_t GetTypeCode() = 0;
    // Kind -1: the street's own area reference alone.
    virtual void GetAreaIds(std::vector<std::uint32_t>& out, std::int32_t kind) = 0;
    // Object ids of all segments, ascending.
    virtual const std::vector<std::uint32_t>& GetSegmentIds() = 0;
    virtual void GetCrossings(std::vector<SearchResultPtr>& out) = 0;
    virtual bool HasHouseNumbers() = 0;
    virtual bool ContainsHouseNumber(const HouseNumber& number) = 0;
    // Only sets the two mixed flags, never clears them; false leaves the numbers.
    virtual bool GetHouseNumberRanges(HouseNumberRanges& out) = 0;
    // Appends the texts and sorts the whole list, without repeated texts.
    virtual bool GetHouseNumbers(std::vector<std::wstring>& inOut) = 0;
    virtual void GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                         const HouseNumber& number) = 0;
    virtual bool GetAreaNames(std::int32_t kind, std::vector<std::wstring>& out) = 0;
    // Where the result lies, in degrees: the point of a point of interest, the middle shape
    // point of a street's anchor segment; false when it has no map object to tell.
    virtual bool GetPosition(GeoPointF& /*out*/) { return false; }
};
