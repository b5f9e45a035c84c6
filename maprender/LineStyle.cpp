#include "maprender/LineStyle.h"

#include "maprender/detail/MplStreamIo.h"

void LineStyle::SetDefaults() {
    StyleRecord::SetDefaults();
    Width1 = 1;
}

bool LineStyle::Read(FileStream& stream, std::uint32_t version) {
    return ReadCommon(stream, version) && mpl_io::ReadI16(stream, Width1) &&
           mpl_io::ReadU32(stream, Colour1) && mpl_io::ReadI16(stream, Width2) &&
           mpl_io::ReadU32(stream, Colour2);
}

bool LineStyle::Write(FileStream& stream, std::uint32_t version) const {
    return WriteCommon(stream, version) &&
           mpl_io::WriteU16(stream, static_cast<std::uint16_t>(Width1)) &&
           mpl_io::WriteU32(stream, Colour1) &&
           mpl_io::WriteU16(stream, static_cast<std::uint16_t>(Width2)) &&
           mpl_io::WriteU32(stream, Colour2);
}
