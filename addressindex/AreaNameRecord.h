#pragma once
// The country and federal-state records that the address tables hand out. The area
// reference is looked up in the map's area tree on first use and kept once found.

#include "addressindex/IAreaName.h"

class MapDataset;

class AreaNameRecord : public IAreaName {
public:
    enum class Kind { Country, FederalState };
    static constexpr std::uint32_t kNoAreaReference = 0xFFFFFFFFu;

    AreaNameRecord(Kind kind, MapDataset* dataset, std::wstring name, std::wstring nativeName,
                   std::uint16_t code, std::uint16_t language);

    const std::wstring& GetName() override { return name_; }
    const std::wstring& GetNativeName() override { return nativeName_; }
    std::uint16_t GetLanguage() override { return language_; }
    // A country: the area of its code, the whole map for code 0. A federal state: the
    // rectangle of its area reference.
    void GetRectangle(GeoRectF& out) override;
    std::uint32_t GetAreaReference() override;
    std::uint16_t GetCode() override { return code_; }

    Kind GetKind() const { return kind_; }

private:
    std::uint32_t FindCountryArea() const;
    std::uint32_t FindFederalStateArea() const;

    Kind kind_;
    MapDataset* dataset_; // not owned: the module's map
    std::wstring name_;
    std::wstring nativeName_;
    std::uint16_t code_;
    std::uint16_t language_;
    std::uint32_t areaReference_ = kNoAreaReference;
};
