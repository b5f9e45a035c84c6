#pragma once
// The 16-byte index entry of a map object as stored in a level's ".rid" entry pages,
// copied by value. Little-endian on disk: attribute word, data offset, type code,
// sub-type, type letter, name reference.

#include "framework/storage/LittleEndian.h"

#include <cstdint>

struct MapObjectEntry {
    static constexpr std::uint32_t kSize = 16;
    static constexpr std::uint32_t kOffsetAttributes = 0;
    static constexpr std::uint32_t kOffsetData = 4;
    static constexpr std::uint32_t kOffsetTypeCode = 8;
    static constexpr std::uint32_t kOffsetSubType = 10;
    static constexpr std::uint32_t kOffsetTypeLetter = 11;
    static constexpr std::uint32_t kOffsetNameRef = 12;
    static constexpr std::uint32_t kNoName = 0xFFFFFFFF;

    std::uint32_t attributes = 0xFFFFFFFF; // 0xFFFFFFFF in an empty entry
    std::uint32_t dataOffset = 0;          // byte offset of the object's data in ".dat"
    std::uint16_t typeCode = 0;
    std::uint8_t subType = 0;
    std::uint8_t typeLetter = 0;
    std::uint32_t nameRef = 0; // 0xFFFFFFFF = no name

    // 't' is class 0 (points), 'y' and 'z' class 2, every other letter class 1.
    std::uint32_t GetTypeClass() const {
        if (typeLetter == 't') {
            return 0;
        }
        if (typeLetter == 'y' || typeLetter == 'z') {
            return 2;
        }
        return 1;
    }

    static MapObjectEntry FromBytes(const std::uint8_t* p) {
        MapObjectEntry e;
        e.attributes = ReadLe32(p + kOffsetAttributes);
        e.dataOffset = ReadLe32(p + kOffsetData);
        e.typeCode = ReadLe16(p + kOffsetTypeCode);
        e.subType = p[kOffsetSubType];
        e.typeLetter = p[kOffsetTypeLetter];
        e.nameRef = ReadLe32(p + kOffsetNameRef);
        return e;
    }

    bool operator==(const MapObjectEntry&) const = default;
};
