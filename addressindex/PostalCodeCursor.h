#pragma once
// The postal codes found by a key-prefix search of "PLZes.fsr", one at a time: positioned
// on the first when it is made; HasCurrent, GetCurrent, then Next.

#include "addressindex/PostalCodeRecord.h"
#include "mapdata/index/TypedKeyIterator.h"

#include <cstdint>

class PostalCodeCursor {
public:
    PostalCodeCursor(const TypedKeyIterator& found, std::uint32_t layout, std::uint16_t country)
        : at_(found), layout_(layout), country_(country) {}
    virtual ~PostalCodeCursor() = default;

    // Steps on; false at the first record whose key differs.
    virtual bool Next();
    // A new record of the current postal code; empty when there is none.
    virtual void GetCurrent(PostalCodeRecordPtr& out);
    virtual bool HasCurrent() { return at_.IsValid(); }

    std::uint16_t GetCountry() const { return country_; }

private:
    TypedKeyIterator at_;
    std::uint32_t layout_;
    std::uint16_t country_;
};

using PostalCodeCursorPtr = vexo::RefCntPtr<PostalCodeCursor, vexo::STModel>;
