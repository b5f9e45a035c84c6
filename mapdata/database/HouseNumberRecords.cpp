#include "mapdata/database/HouseNumberRecords.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/HouseNumberFiles.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/index/IndexFile.h"

namespace {

// The signed letter byte widened to 16 bits.
std::uint16_t Letter(std::uint8_t byte) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte)));
}

} // namespace

bool ReadHouseNumberRecords(const IndexFile& file, std::uint32_t id, HouseNumberInfo& out) {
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
        SetHouseNumberSchemes(out, ReadLe16(r + kFirstSchemeOffset),
                              ReadLe16(r + kSecondSchemeOffset));
        AddHouseNumber(out.firstNumbers, out, ReadLe32(r + kFirstNumberOffset),
                       Letter(r[kFirstLetterOffset]));
        AddHouseNumber(out.secondNumbers, out, ReadLe32(r + kSecondNumberOffset),
                       Letter(r[kSecondLetterOffset]));
        found = true;
    }
    return found;
}
