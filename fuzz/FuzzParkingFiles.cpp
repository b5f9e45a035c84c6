// Opens the parking files of an overlay data folder, one of them replaced by the input
// (its first byte picks which, fuzzinputs::kParkingFiles), through the plain-file data
// files, and builds the overlays of the parking ids the table names.
#include "fuzz/FuzzInputs.h"
#include "mapdata/cache/BlockCache.h"
#include "maprender/OverlayStore.h"
#include "maprender/ParkingData.h"
#include "tests/support/maprender/FakeOverlayWindow.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/maprender/ParkingFilesWriter.h"

#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const ParkingFilesWriter valid = [] {
        ParkingFilesWriter w;
        for (std::uint32_t area = 1; area <= 3; ++area) {
            w.AddLot(area);
            w.AddStreet(area, area * 10, 0, 100);
            w.AddStreet(area, area * 10 + 1, 20, 60);
            w.AddParking(area % 2, area);
        }
        return w;
    }();
    if (size == 0)
        return 0;
    valid.WriteTo(root, L"\\fz");
    const std::size_t pick = data[0] % std::size(fuzzinputs::kParkingFiles);
    root.WriteHostFile(std::wstring(L"\\fz") + fuzzinputs::kParkingFiles[pick],
                       std::vector<std::uint8_t>(data + 1, data + size));

    BlockCachePtr cache;
    CreateBlockCache(cache, 2);
    FakeOverlayWindow window(0.0f, 1.0f, 100.0, 100, 100);
    window.AddLine(10, {{0.1f, 0.5f}, {0.5f, 0.5f}});
    window.AddLine(21, {{0.2f, 0.2f}, {0.4f, 0.6f}, {0.8f, 0.7f}});
    ParkingData parking(cache);
    if (!parking.Open(L"\\fz"))
        return 0;
    OverlayStore store;
    for (std::uint32_t id : {0u, 1u, 2u})
        store.SetParkingOccupancy(id, id + 1, parking, window);
    store.DrawParking(window, nullptr);
    return 0;
}
