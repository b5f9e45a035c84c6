#pragma once
// A named place (a city or another area object) as the street index lists it. Counted
// with a single-threaded count; the last release deletes it.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoRectF.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class PlaceRecord {
public:
    static constexpr std::uint32_t kNoAreaReference = 0xFFFFFFFFu;
    static constexpr std::uint16_t kNoLanguage = 0xFFFF;
    static constexpr std::size_t kPostalCodeLength = 16;

    // In this order, as the place loaders make it: the name (in the requested language,
    // or the place table's), the first name (the object's own), the map object, the area
    // reference (kNoAreaReference: none), the postal code (cut to 16 characters), the
    // bounding rectangle in degrees, and the language (or the place class) code.
    PlaceRecord(std::wstring name, std::wstring firstName, std::uint32_t objectId,
                std::uint32_t areaReference, std::wstring postalCode, const GeoRectF& rectangle,
                std::uint16_t language)
        : name_(std::move(name)), firstName_(std::move(firstName)), language_(language),
          objectId_(objectId), areaReference_(areaReference), postalCode_(std::move(postalCode)),
          rectangle_(rectangle) {
        if (postalCode_.size() > kPostalCodeLength)
            postalCode_.resize(kPostalCodeLength);
    }
    virtual ~PlaceRecord() = default;

    virtual const std::wstring& GetName() const { return name_; }
    virtual const std::wstring& GetFirstName() const { return firstName_; }
    virtual std::uint16_t GetLanguage() const { return language_; }
    virtual void GetRectangle(GeoRectF& out) const { out = rectangle_; }
    virtual std::uint32_t GetAreaReference() const { return areaReference_; }
    virtual std::uint32_t GetObjectId() const { return objectId_; }
    virtual const std::wstring& GetPostalCode() const { return postalCode_; }
    virtual bool HasAreaReference() const { return areaReference_ != kNoAreaReference; }

private:
    std::wstring name_;
    std::wstring firstName_;
    std::uint16_t language_;
    std::uint32_t objectId_;
    std::uint32_t areaReference_;
    std::wstring postalCode_;
    GeoRectF rectangle_;
};

using PlaceRecordPtr = vexo::RefCntPtr<PlaceRecord, vexo::STModel>;
