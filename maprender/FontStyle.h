#pragma once
// A font style: face name, size, bold and italic flags and the two text colours. The
// auxiliary values and flag bit 2 are carried through reading, copying and writing.

#include "maprender/StyleRecord.h"

#include <string>

class FontStyle : public StyleRecord {
public:
    static constexpr std::uint16_t Bold = 1;
    static constexpr std::uint16_t Italic = 2;

    void SetDefaults() override;
    bool IsFont() const override { return true; }
    bool Read(FileStream& stream, std::uint32_t version);
    bool Write(FileStream& stream, std::uint32_t version) const;

    std::wstring Name;
    float Size = 0.0f;
    std::uint16_t Flags = 0; // bit 0 bold, bit 1 italic, bit 2 kept
    std::uint16_t FontAux16 = 0;
    std::uint32_t Colour1 = 0;
    std::uint32_t Colour2 = 0xFFFFFF;
    std::uint8_t FontAux3 = 1; // 3 bits
    std::uint8_t FontAux5 = 0; // 5 bits
};
