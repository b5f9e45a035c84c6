#pragma once
// Seven operations the street index offers for extensions it does not support: each
// reports error 11 (severity 1) and answers nothing, or an empty pointer.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"

#include <cstdint>

// The record the second operation hands out; nothing in the system reads it.
struct StreetIndexExtensionRecord {
    std::uint32_t first = 0;
    std::uint16_t second = 0;
    wchar_t text[17] = L"@"; // "@": the empty marker
    std::uint32_t words[9] = {0xFFFFFFFFu, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

class IStreetIndexObject {
public:
    virtual ~IStreetIndexObject() = default;
};
using StreetIndexObjectPtr = vexo::RefCntPtr<IStreetIndexObject, vexo::STModel>;

class IStreetIndexExtension {
public:
    virtual ~IStreetIndexExtension() = default;
    virtual void RefreshExtension() = 0;
    virtual const StreetIndexExtensionRecord* GetExtensionRecord() = 0;
    virtual void GetExtensionObject1(StreetIndexObjectPtr& out) = 0;
    virtual void GetExtensionObject2(StreetIndexObjectPtr& out) = 0;
    virtual void GetExtensionObject3(StreetIndexObjectPtr& out) = 0;
    virtual void GetExtensionObject4(StreetIndexObjectPtr& out) = 0;
    virtual void GetExtensionObject5(StreetIndexObjectPtr& out) = 0;
};
