#pragma once
// A line style: a first line and, when Width2 is not 0, a narrower second line drawn on
// top of it (the look of a cased road).

#include "maprender/StyleRecord.h"

class LineStyle : public StyleRecord {
public:
    void SetDefaults() override;
    bool Read(FileStream& stream, std::uint32_t version);
    bool Write(FileStream& stream, std::uint32_t version) const;

    std::int16_t Width1 = 0;
    std::uint32_t Colour1 = 0;
    std::int16_t Width2 = 0; // 0: a single line
    std::uint32_t Colour2 = 0;
};
