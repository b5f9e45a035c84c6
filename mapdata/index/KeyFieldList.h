#pragma once
// The fields of an index file's records, in record order, and how many of them (from
// the first) form the sort key.

#include <cstdint>
#include <vector>

struct KeyFieldDesc {
    std::uint32_t type;   // field type code, 0 to 15
    std::uint32_t width;  // bytes
    std::uint32_t offset; // bytes from the start of the record
};

class KeyFieldList {
public:
    KeyFieldList() = default;

    // Lays the fields out back to back in the order of the type codes. False (and an
    // empty list) when a code is not a field type.
    bool Build(const std::uint16_t* types, std::uint32_t fieldCount, std::uint32_t keyCount);

    const std::vector<KeyFieldDesc>& Fields() const { return fields_; }
    std::uint32_t FieldCount() const { return static_cast<std::uint32_t>(fields_.size()); }
    std::uint32_t KeyCount() const { return keyCount_; }
    // Bytes from the start of a record to the end of the last field.
    std::uint32_t FieldsSize() const;
    // Bytes from the start of a record to the end of the last key field.
    std::uint32_t KeySize() const;

private:
    std::vector<KeyFieldDesc> fields_;
    std::uint32_t keyCount_ = 0;
};
