#pragma once
// A key value of one field type, in the field's own layout at the start of a 256-byte
// buffer, so that its first `width` bytes are directly a key field.

#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/KeyComparator.h"

#include <cstdint>

class TypedKeyValue {
public:
    static constexpr std::uint32_t kBufferSize = 256;

    // The invalid type: no bytes.
    TypedKeyValue();
    // Copies 1, 2, 4 or 8 bytes by the type's width, or for a string type the text up to
    // its terminating zero, cut at the field width. A type code of 16 or more is 16.
    TypedKeyValue(const void* value, std::uint32_t type);

    // Stores the text in the 8-bit code page, at most the width of the string type;
    // a text that fills the width has no terminating zero. On a value of a type that
    // is not a string type, the type becomes 16.
    void SetString(const wchar_t* text);
    // {buffer, width of the type}; {null, 0} for type 16.
    KeyField GetBytes() const;
    // Copies the other value by this value's own type: integers by width, strings up
    // to the terminating zero. Type 16 stays 16.
    void Assign(const TypedKeyValue& other);

    std::uint32_t Type() const { return type_; }
    const std::uint8_t* Buffer() const { return value_; }

private:
    std::uint8_t value_[kBufferSize];
    std::uint8_t type_;
};
