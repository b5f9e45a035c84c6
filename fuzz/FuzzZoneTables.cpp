// Loads the zone files of a map from the bytes and asks the corridor of a few routes.
// Layout: bytes 0-1 the length of "zonedef.zdf" (little-endian), then "zonedef.zdf", then
// "2.ars" (the rest).
#include "routing/ZoneTables.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    if (size < 2) {
        return 0;
    }
    std::size_t zdfSize = data[0] | (data[1] << 8);
    zdfSize = zdfSize < size - 2 ? zdfSize : size - 2;
    const char* bytes = reinterpret_cast<const char*>(data);
    root.WriteHostFile(L"\\z\\zonedef.zdf", std::string_view(bytes + 2, zdfSize));
    root.WriteHostFile(L"\\z\\2.ars", std::string_view(bytes + 2 + zdfSize, size - 2 - zdfSize));

    ZoneTables tables;
    if (tables.LoadZones(L"\\z\\map")) {
        const float points[][2] = {{10.5f, 50.5f}, {12.5f, 50.5f}, {0, 0}, {-180, -90}};
        for (const auto& from : points) {
            for (const auto& to : points) {
                tables.SelectCorridor(from[0], from[1], to[0], to[1]);
                for (std::uint32_t page = 0; page < 70000; page += 97) {
                    tables.IsPageAllowed(page);
                }
            }
        }
    }
    return 0;
}
