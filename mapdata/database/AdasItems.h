#pragma once
// The values an ADAS record hands out.

#include <cstdint>
#include <string>

// A sign of the object with its enumeration from the sign tables.
struct AdasSign {
    std::uint32_t signNumber = 0;
    std::uint16_t enumValue = 0;
    std::uint8_t flag = 0;
};

// The sign entry of the packed word.
struct AdasRecordSign {
    std::uint32_t kind = 0;
    std::uint32_t flag = 0;
    std::uint32_t signNumber = 0;
};

// One item of the sign item array.
struct AdasSignItem {
    std::uint32_t marker = 0;
    std::uint32_t a = 0;
    // 0xFFFFFFFF when the object's signs have no entry for the item.
    std::uint32_t enumValue = 0xFFFFFFFFu;
    std::uint8_t flag = 0;
};

// One item of the text block.
struct AdasTextItem {
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    std::uint32_t itemClass = 0;
    std::wstring text;
};
