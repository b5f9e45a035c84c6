#pragma once
// An area style: the fill colour of the code's areas.

#include "maprender/StyleRecord.h"

class AreaStyle : public StyleRecord {
public:
    bool Read(FileStream& stream, std::uint32_t version);
    bool Write(FileStream& stream, std::uint32_t version) const;

    std::uint32_t Colour = 0;
};
