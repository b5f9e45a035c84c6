#pragma once
// Writer of the parking files of the overlay data folder, index files keyed by a 32-bit
// id: "/ParkingLots.fsr" (parking-area records, the id first), "/ParkingStreets.fsr"
// ({parking-area id, element word, range word}) and "/BID2C.fsr" ({parking id,
// parking-area id}).
//
//   ParkingFilesWriter w;
//   w.AddLot(7);
//   w.AddStreet(7, 0x123, 25, 75);       // the middle half of object 0x123
//   w.AddParking(1, 7);
//   w.WriteTo(root, L"\\tmc");

#include "tools/writers/DeviceFiles.h"

#include <cstdint>
#include <string>
#include <vector>

class ParkingFilesWriter {
public:
    // A parking-area record of recordSize bytes (at least 4), the id in its first word.
    void AddLot(std::uint32_t areaId) { lots_.push_back(areaId); }
    void SetLotRecordSize(std::uint32_t bytes) { lotRecordSize_ = bytes; }
    void AddStreet(std::uint32_t areaId, std::uint32_t elementWord, std::uint8_t startPercent,
                   std::uint8_t endPercent);
    void AddParking(std::uint32_t parkingId, std::uint32_t areaId);

    std::vector<std::uint8_t> LotsFile() const;
    std::vector<std::uint8_t> StreetsFile() const;
    std::vector<std::uint8_t> TableFile() const;

    // Writes the three files into the folder; each flag leaves one out.
    void WriteTo(const DeviceFiles& root, const std::wstring& folder, bool lots = true,
                 bool streets = true, bool table = true) const;

private:
    struct Street {
        std::uint32_t area;
        std::uint32_t element;
        std::uint32_t range;
    };
    std::vector<std::uint32_t> lots_;
    std::uint32_t lotRecordSize_ = 92;
    std::vector<Street> streets_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table_;
};
