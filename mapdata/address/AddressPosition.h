#pragma once
// Where a house number lies: the display text (street or area name), the position in
// degrees and the map object it lies on. Handed to the street index in counted
// references with a single-threaded count; the last release deletes it.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <string>
#include <utility>

class AddressPosition {
public:
    AddressPosition(std::wstring text, const GeoPointF& position, std::uint32_t objectId)
        : text_(std::move(text)), longitude_(position.x), latitude_(position.y),
          objectId_(objectId) {}
    virtual ~AddressPosition() = default;

    virtual const wchar_t* GetName() const { return text_.c_str(); }
    virtual GeoPointF GetPosition() const { return GeoPointF{longitude_, latitude_}; }
    virtual std::uint32_t GetObjectId() const { return objectId_; }

private:
    std::wstring text_;
    float longitude_;
    float latitude_;
    std::uint32_t objectId_;
};

using AddressPositionPtr = vexo::RefCntPtr<AddressPosition, vexo::STModel>;
