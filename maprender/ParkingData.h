#pragma once
// The parking files of the overlay data folder, index files on ordinary files:
// "/ParkingLots.fsr" (parking areas by parking-area id), "/ParkingStreets.fsr" (the map
// objects of each parking area with the part drawn) and "/BID2C.fsr" (parking id ->
// parking-area id, read whole into a table at open).

#include "mapdata/cache/BlockCache.h"
#include "mapdata/index/IndexFile.h"
#include "maprender/ParkingLotOverlay.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IOverlayWindow;

class ParkingData {
public:
    // Record layouts, little-endian 32-bit words.
    static constexpr std::uint32_t kLotRecordCopy = 92;    // a parking area's record, id first
    static constexpr std::uint32_t kStreetRecordSize = 12; // area id, element word, range word
    static constexpr std::uint32_t kTableRecordSize = 8;   // parking id, parking-area id

    explicit ParkingData(const BlockCachePtr& cache);

    // Loads the parking table and opens the parking-areas and streets files of the folder
    // (the names are appended to it as they are, each starting with '/'). True when both
    // of those opened; a missing table only leaves every parking id without areas.
    bool Open(const std::wstring& folder);
    bool IsOpen() const;
    // The parking-area ids of the parking id, in table order.
    const std::vector<std::uint32_t>& GetLots(std::uint32_t parkingId);

    // Fills the overlay's elements and partial ranges from the streets records of the
    // parking id's parking areas, and its bounds from their map objects.
    void BuildOverlay(ParkingLotOverlay& overlay, std::uint32_t parkingId, IOverlayWindow& window);

private:
    IndexFile lots_;
    IndexFile streets_;
    std::multimap<std::uint32_t, std::uint32_t> table_;
    IndexFile tableFile_;
    std::vector<std::uint32_t> lastLots_;
    std::uint32_t lastParkingId_ = 0;
};
