#pragma once
// One postal code as the street index lists it: the code, the city it belongs to and the
// rectangle of its area.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <string>
#include <utility>

class PostalCodeRecord {
public:
    PostalCodeRecord(std::wstring postalCode, std::uint32_t cityId, const GeoRectF& rectangle)
        : postalCode_(std::move(postalCode)), cityId_(cityId), rectangle_(rectangle) {}
    virtual ~PostalCodeRecord() = default;

    virtual const std::wstring& GetPostalCode() const { return postalCode_; }
    // 0xFFFFFFFF when the table names no city.
    virtual std::uint32_t GetCityId() const { return cityId_; }
    virtual void GetRectangle(GeoRectF& out) const { out = rectangle_; }

private:
    std::wstring postalCode_;
    std::uint32_t cityId_;
    GeoRectF rectangle_;
};

using PostalCodeRecordPtr = vexo::RefCntPtr<PostalCodeRecord, vexo::STModel>;
