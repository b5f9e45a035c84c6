#pragma once
// A crossing found for a street, as the street index hands it on: the name (a crossing
// street's name, or "area|street" when the result lists streets across places), the
// crossing point in degrees and the crossing street's map object.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <string>

class AddressResultItem {
public:
    virtual ~AddressResultItem() = default;
    // The name before the first "|"; empty when the name has none.
    virtual std::wstring GetAreaPart() const = 0;
    // The name after the first "|"; the whole name when it has none.
    virtual std::wstring GetStreetPart() const = 0;
    virtual GeoPointF GetPosition() const = 0;
    virtual std::uint32_t GetObjectId() const = 0;
};

using AddressResultItemPtr = vexo::RefCntPtr<AddressResultItem, vexo::STModel>;
