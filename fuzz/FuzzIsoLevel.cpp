// Iso level files: the header loaded through the block cache, then every cell's first
// record read through the data file cursor at the cell's offset.
#include "mapdata/mapset/DataFileCursor.h"
#include "mapdata/mapset/IsoLevelList.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static BlockCachePtr cache = [] {
        BlockCachePtr c;
        CreateBlockCache(c, 1024);
        return c;
    }();
    root.WriteHostFile(L"\\m\\x.iso", std::string_view(reinterpret_cast<const char*>(data), size));
    IsoLevelList list(cache);
    if (list.Add(L"\\m\\x.iso", 10)) {
        const IsoLevelLayer& layer = *list.Levels().front().layer;
        DataFileCursor cursor(layer.File());
        volatile std::uint8_t sink = 0;
        for (std::uint32_t offset : layer.Cells()) {
            cursor.SeekPosition(offset / 8);
            if (const std::uint8_t* unit = cursor.Unit())
                sink = sink + unit[7];
        }
    }
    return 0;
}
