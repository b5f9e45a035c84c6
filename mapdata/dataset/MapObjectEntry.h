#pragma once
// The 16-byte index entry of a map object as stored in a level's ".rid" entry pages,
// copied by value. Little-endian on disk: attribute word, data offset, type code,
// sub-type, type letter, name reference.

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
        auto u32 = [p](std::uint32_t at) {
            return static_cast<std::uint32_t>(p[at]) |
                   (static_cast<std::uint32_t>(p[at + 1]) << 8) |
                   (static_cast<std::uint32_t>(p[at + 2]) << 16) |
                   (static_cast<std::uint32_t>(p[at + 3]) << 24);
        };
        MapObjectEntry e;
        e.attributes = u32(kOffsetAttributes);
        e.dataOffset = u32(kOffsetData);
        e.typeCode = static_cast<std::uint16_t>(p[kOffsetTypeCode] | (p[kOffsetTypeCode + 1] << 8));
        e.subType = p[kOffsetSubType];
        e.typeLetter = p[kOffsetTypeLetter];
        e.nameRef = u32(kOffsetNameRef);
        return e;
    }

    bool operator==(const MapObjectEntry&) const = default;
};
