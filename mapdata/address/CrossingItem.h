#pragma once
// One crossing street of a crossing search; copied by value while the list is built.

#include "mapdata/address/AddressResultItem.h"

#include <cstdint>
#include <string>
#include <utility>

class CrossingItem : public AddressResultItem {
public:
    static constexpr wchar_t kAreaSeparator = L'|';

    CrossingItem() = default;
    CrossingItem(std::uint32_t objectId, std::wstring name, const GeoPointF& position)
        : objectId_(objectId), name_(std::move(name)), longitude_(position.x),
          latitude_(position.y) {}

    std::wstring GetAreaPart() const override;
    std::wstring GetStreetPart() const override;
    GeoPointF GetPosition() const override { return GeoPointF{longitude_, latitude_}; }
    std::uint32_t GetObjectId() const override { return objectId_; }

    const std::wstring& GetName() const { return name_; }
    void SetName(std::wstring name) { name_ = std::move(name); }

private:
    std::uint32_t objectId_ = 0xFFFFFFFF;
    std::wstring name_;
    float longitude_ = 0.0f;
    float latitude_ = 0.0f;
};
