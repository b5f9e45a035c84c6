#pragma once
// Field types of index-file records. The codes are those stored in index headers.

#include <cstdint>

enum KeyFieldType : std::uint32_t {
    kFieldInt8 = 0,
    kFieldUInt8 = 1,
    kFieldInt16 = 2,
    kFieldUInt16 = 3,
    kFieldInt32 = 4,
    kFieldUInt32 = 5,
    kFieldFloat = 6,
    kFieldDouble = 7,
    kFieldString8 = 8,
    kFieldString16 = 9,
    kFieldString32 = 10,
    kFieldString64 = 11,
    kFieldString128 = 12,
    kFieldString256 = 13,
    kFieldInt64 = 14,
    kFieldUInt64 = 15,
    // Only a typed key value carries it: no field, no comparison.
    kFieldInvalid = 16,
};

// Number of field types that a record may hold (codes 0 to 15).
constexpr std::uint32_t kFieldTypeCount = 16;

constexpr bool IsStringFieldType(std::uint32_t type) {
    return type >= kFieldString8 && type <= kFieldString256;
}

// Width in bytes of a field of the type; 0 for the invalid type and unknown codes.
constexpr std::uint32_t FieldTypeWidth(std::uint32_t type) {
    switch (type) {
    case kFieldInt8:
    case kFieldUInt8:
        return 1;
    case kFieldInt16:
    case kFieldUInt16:
        return 2;
    case kFieldInt32:
    case kFieldUInt32:
    case kFieldFloat:
        return 4;
    case kFieldDouble:
    case kFieldInt64:
    case kFieldUInt64:
        return 8;
    case kFieldString8:
    case kFieldString16:
    case kFieldString32:
    case kFieldString64:
    case kFieldString128:
    case kFieldString256:
        return 8u << (type - kFieldString8);
    default:
        return 0;
    }
}
