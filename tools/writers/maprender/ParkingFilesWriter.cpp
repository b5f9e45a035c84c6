#include "tools/writers/maprender/ParkingFilesWriter.h"

#include "mapdata/index/FieldTypes.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <algorithm>

void ParkingFilesWriter::AddStreet(std::uint32_t areaId, std::uint32_t elementWord,
                                   std::uint8_t startPercent, std::uint8_t endPercent) {
    streets_.push_back({areaId, elementWord, startPercent | (std::uint32_t{endPercent} << 8)});
}

void ParkingFilesWriter::AddParking(std::uint32_t parkingId, std::uint32_t areaId) {
    table_.emplace_back(parkingId, areaId);
}

std::vector<std::uint8_t> ParkingFilesWriter::LotsFile() const {
    IndexFileWriter w({kFieldUInt32}, 1);
    w.SetRecordSize(std::max<std::uint32_t>(lotRecordSize_, 4));
    for (std::uint32_t id : lots_)
        w.AddRecord({id});
    w.SortByKey();
    return w.Bytes();
}

std::vector<std::uint8_t> ParkingFilesWriter::StreetsFile() const {
    IndexFileWriter w({kFieldUInt32, kFieldUInt32, kFieldUInt32}, 1);
    for (const Street& s : streets_)
        w.AddRecord({s.area, s.element, s.range});
    w.SortByKey();
    return w.Bytes();
}

std::vector<std::uint8_t> ParkingFilesWriter::TableFile() const {
    IndexFileWriter w({kFieldUInt32, kFieldUInt32}, 1);
    for (const auto& [parking, area] : table_)
        w.AddRecord({parking, area});
    return w.Bytes();
}

void ParkingFilesWriter::WriteTo(const DeviceFiles& root, const std::wstring& folder, bool lots,
                                 bool streets, bool table) const {
    if (lots)
        root.WriteHostFile(folder + L"/ParkingLots.fsr", LotsFile());
    if (streets)
        root.WriteHostFile(folder + L"/ParkingStreets.fsr", StreetsFile());
    if (table)
        root.WriteHostFile(folder + L"/BID2C.fsr", TableFile());
}
