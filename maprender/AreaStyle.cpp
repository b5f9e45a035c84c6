#include "maprender/AreaStyle.h"

#include "maprender/detail/MplStreamIo.h"

bool AreaStyle::Read(FileStream& stream, std::uint32_t version) {
    if (!ReadCommon(stream, version) || !mpl_io::ReadU32(stream, Colour))
        return false;
    if (version < 4)
        return true;
    // An extension count follows; files written here hold 0, others carry 8 more bytes.
    std::uint32_t extension = 0;
    if (!mpl_io::ReadU32(stream, extension))
        return false;
    std::uint8_t skipped[8];
    return extension == 0 || mpl_io::ReadBytes(stream, skipped, sizeof(skipped));
}

bool AreaStyle::Write(FileStream& stream, std::uint32_t version) const {
    if (!WriteCommon(stream, version) || !mpl_io::WriteU32(stream, Colour))
        return false;
    return version < 4 || mpl_io::WriteU32(stream, 0);
}
