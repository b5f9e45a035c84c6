#include "maprender/ParkingData.h"

#include "framework/storage/LittleEndian.h"
#include "maprender/IOverlayWindow.h"
#include "maprender/PlainDataFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kIdMask = 0x0FFFFFFFu;

} // namespace

ParkingData::ParkingData(const BlockCachePtr& cache)
    : lots_(cache), streets_(cache), tableFile_(cache) {}

bool ParkingData::Open(const std::wstring& folder) {
    const std::wstring lotsPath = folder + L"/ParkingLots.fsr";
    const std::wstring streetsPath = folder + L"/ParkingStreets.fsr";
    const std::wstring tablePath = folder + L"/BID2C.fsr";

    OpenIndexFileOnPlainFile(tableFile_, tablePath.c_str());
    if (tableFile_.IsOpen() && tableFile_.RecordSize() >= kTableRecordSize) {
        for (RecordIterator it = tableFile_.IteratorAt(0); it.IsValid(); it.Next()) {
            const std::uint8_t* record = it.Record();
            table_.emplace(ReadLe32(record), ReadLe32(record + 4));
        }
    }
    tableFile_.Close();

    return OpenIndexFileOnPlainFile(lots_, lotsPath.c_str()) &&
           OpenIndexFileOnPlainFile(streets_, streetsPath.c_str());
}

bool ParkingData::IsOpen() const {
    return lots_.IsOpen() && streets_.IsOpen();
}

const std::vector<std::uint32_t>& ParkingData::GetLots(std::uint32_t parkingId) {
    if (parkingId == lastParkingId_)
        return lastLots_;
    lastLots_.clear();
    for (auto [it, end] = table_.equal_range(parkingId); it != end; ++it)
        lastLots_.push_back(it->second);
    lastParkingId_ = parkingId;
    return lastLots_;
}

void ParkingData::BuildOverlay(ParkingLotOverlay& overlay, std::uint32_t parkingId,
                               IOverlayWindow& window) {
    overlay.elements.clear();
    overlay.partialRanges.clear();
    for (std::uint32_t lot : GetLots(parkingId)) {
        std::uint8_t key[4];
        WriteLe32(key, lot);
        KeyIterator found = lots_.Find(key, sizeof key, false);
        if (!found.IsValid() || found.RecordSize() < 4)
            continue;
        // The parking area's record, no more of it than the file's records hold.
        std::uint8_t record[kLotRecordCopy] = {};
        std::memcpy(record, found.Record(), std::min(kLotRecordCopy, found.RecordSize()));
        const std::uint32_t area = ReadLe32(record);
        if (area == 0)
            continue;
        WriteLe32(key, area);
        if (streets_.RecordSize() < kStreetRecordSize)
            continue;
        for (KeyIterator street = streets_.Find(key, sizeof key, false); street.IsValid();
             street.Next()) {
            const std::uint8_t* data = street.Record();
            const std::uint32_t element = ReadLe32(data + 4);
            const std::uint16_t start = data[8];
            const std::uint16_t end = data[9];
            overlay.elements.push_back(element);
            if (start != 0 || end < 100)
                overlay.partialRanges.emplace(element & kIdMask, std::make_pair(start, end));
        }
    }
    overlay.bounds = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    for (std::uint32_t element : overlay.elements) {
        OverlayDrawObject object;
        if (!window.GetMapObject(element & kIdMask, object))
            continue;
        if (overlay.bounds.IsEmpty())
            overlay.bounds = object.bounds;
        else
            overlay.bounds.Union(object.bounds);
    }
}
