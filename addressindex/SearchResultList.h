#pragma once
// A street result of the base map: all segments of a road that carry one name in one area
// and postal code, identified by its street key (StreetKey in ISearchResultList.h). Made
// from an object and a name (the key is resolved through the street's anchor segment) or
// from a key; names, segments, type name, postal code and area reference load on first
// use. Used by one thread at a time.
//
// Name lists longer than 15 entries cannot key a name past position 14: the name index
// would reach the "no name" marker 15 or spill into the id bits. Such names give a plain
// key (the object alone), which keeps the chosen name.

#include "addressindex/ISearchResultList.h"
#include "addressindex/detail/ModuleRef.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/address/AddressResultShape.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MapDataset;
class StreetIndexModule;
struct RidlObject;

class SearchResultList : public ISearchResultList {
public:
    static constexpr std::uint32_t kPlainKey = StreetKey::kNoName << StreetKey::kNameShift;
    // The anchor segment of a street carries this bit in its record's attribute word.
    static constexpr std::uint32_t kAnchorFlag = 0x4000;
    static constexpr std::uint16_t kAnyLanguage = 0xFFFF;
    // Crossings are listed for streets of these types.
    static constexpr std::uint16_t kFirstCrossingType = 1005;
    static constexpr std::uint16_t kLastCrossingType = 1090;

    SearchResultList(StreetIndexModule* module, std::uint32_t objectId, const std::wstring& name,
                     std::int16_t language);
    SearchResultList(StreetIndexModule* module, std::uint32_t key, std::uint16_t language);

    std::uint32_t GetKey() override { return key_; }
    const std::wstring& GetName() override;
    const std::wstring& GetPrimaryName() override;
    std::uint16_t GetLanguage() override;
    const wchar_t* GetPostalCode() override;
    const std::wstring& GetTypeName() override;
    std::uint16_t GetTypeCode() override;
    void GetAreaIds(std::vector<std::uint32_t>& out, std::int32_t kind) override;
    const std::vector<std::uint32_t>& GetSegmentIds() override;
    void GetCrossings(std::vector<SearchResultPtr>& out) override;
    bool HasHouseNumbers() override;
    bool ContainsHouseNumber(const HouseNumber& number) override;
    bool GetHouseNumberRanges(HouseNumberRanges& out) override;
    bool GetHouseNumbers(std::vector<std::wstring>& inOut) override;
    void GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                 const HouseNumber& number) override;
    bool GetAreaNames(std::int32_t kind, std::vector<std::wstring>& out) override;
    bool GetPosition(GeoPointF& out) override;

    // The name a search found the street by, kept over the name the key chooses.
    void SetName(const std::wstring& name) {
        name_ = name;
        nameGiven_ = true;
    }
    // The street's segments as a search collected them.
    void SetSegmentIds(std::vector<std::uint32_t> ids) { segmentIds_ = std::move(ids); }

    bool IsPlainKey() const { return (key_ & kPlainKey) == kPlainKey; }
    std::uint32_t ObjectId() const { return key_ & StreetKey::kIdMask; }
    // The key of an object with a name index; a plain key when the index does not fit.
    static std::uint32_t MakeKey(std::uint32_t objectId, std::int32_t nameIndex);

private:
    // Position of the name among the object's names, or -1; updates the names and the
    // language as it goes.
    std::int32_t LookUpName(std::uint32_t objectId, const std::wstring& name);
    std::uint32_t FindAnchorKey(std::uint32_t startId, const std::wstring& name);
    void LoadNames();
    std::uint32_t AreaReference();

    std::uint32_t key_ = 0;
    std::vector<std::uint32_t> segmentIds_;
    std::wstring name_;
    std::wstring primaryName_;
    std::wstring typeName_;
    wchar_t postalCode_[17] = {L'@'}; // "@": not loaded yet
    std::uint32_t areaReference_ = 0; // 0: not loaded yet
    bool nameGiven_ = false;
    std::uint16_t language_;
    ModuleRef module_;
    MapDataset* dataset_;
    AddressResultShape shape_;
};
