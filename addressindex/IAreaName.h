#pragma once
// A country or federal-state record of the street index: its names, language, code and
// where it lies. A federal-state code is country x 256 + n.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <string>

class IAreaName {
public:
    virtual ~IAreaName() = default;
    virtual const std::wstring& GetName() = 0;
    virtual const std::wstring& GetNativeName() = 0;
    virtual std::uint16_t GetLanguage() = 0;
    virtual void GetRectangle(GeoRectF& out) = 0;
    // The area record of the country or state; 0xFFFFFFFF when the map has none.
    virtual std::uint32_t GetAreaReference() = 0;
    virtual std::uint16_t GetCode() = 0;
};

using AreaNamePtr = vexo::RefCntPtr<IAreaName, vexo::STModel>;
