#include "mapdata/database/AreaRecord.h"

#include "mapdata/database/LittleEndian.h"

std::uint32_t AreaRecord::SubArea(std::uint32_t i) const
{
    return i < subAreaCount ? ReadUInt32LE(subAreas + 4 * i) : 0;
}
