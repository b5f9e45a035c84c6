#include "maprender/StyleRecord.h"

#include "maprender/detail/MplStreamIo.h"

bool StyleRecord::ReadCommon(FileStream& stream, std::uint32_t version) {
    if (!mpl_io::ReadU16(stream, Code) || !mpl_io::ReadI16(stream, Tag) ||
        !mpl_io::ReadU16(stream, Percent))
        return false;
    if (version >= 3 && !mpl_io::ReadFloat(stream, MaxScale))
        return false;
    if (version >= 5 && !mpl_io::ReadFloat(stream, DetailScale))
        return false;
    if (DetailScale == 0.0f)
        DetailScale = MaxScale * 0.5f;
    return true;
}

bool StyleRecord::WriteCommon(FileStream& stream, std::uint32_t version) const {
    if (!mpl_io::WriteU16(stream, Code) ||
        !mpl_io::WriteU16(stream, static_cast<std::uint16_t>(Tag)) ||
        !mpl_io::WriteU16(stream, Percent))
        return false;
    if (version >= 3 && !mpl_io::WriteFloat(stream, MaxScale))
        return false;
    return version < 5 || mpl_io::WriteFloat(stream, DetailScale);
}
