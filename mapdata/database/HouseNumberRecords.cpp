#include "mapdata/database/HouseNumberRecords.h"

#include "mapdata/database/HouseNumberFiles.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/index/IndexFile.h"

namespace {

std::uint32_t Read16(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t Read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// The signed letter byte widened to 16 bits.
std::uint16_t Letter(std::uint8_t byte)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte)));
}

} // namespace

bool ReadHouseNumberRecords(const IndexFile& file, std::uint32_t id, HouseNumberInfo& out)
{
    using namespace HouseNumberFormat;
    if (!file.IsOpen() || file.RecordSize() < kIndexRecordSize) {
        return false;
    }
    const std::uint8_t key[4] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                 static_cast<std::uint8_t>(id >> 16),
                                 static_cast<std::uint8_t>(id >> 24)};
    out.Clear();
    bool found = false;
    for (KeyIterator it = file.Find(key, sizeof key, false); it.IsValid(); it.Next()) {
        const std::uint8_t* r = it.Record();
        SetHouseNumberSchemes(out, Read16(r + kFirstSchemeOffset), Read16(r + kSecondSchemeOffset));
        AddHouseNumber(out.firstNumbers, out, Read32(r + kFirstNumberOffset),
                       Letter(r[kFirstLetterOffset]));
        AddHouseNumber(out.secondNumbers, out, Read32(r + kSecondNumberOffset),
                       Letter(r[kSecondLetterOffset]));
        found = true;
    }
    return found;
}
