// Opens an area index whose E tree, N tree and relations come from the bytes, and runs
// every query on the offsets they hold. Layout: N page size byte, E tree length (2 bytes),
// N tree length (2 bytes), E tree, N tree, the rest is "map.aid".
#include "mapdata/database/AreaIndex.h"
#include "mapdata/database/MapDatabase.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <cstdint>
#include <list>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    if (size < 5)
        return 0;
    auto part = [&](std::size_t at, std::size_t n) {
        return std::string_view(reinterpret_cast<const char*>(data) + at, n);
    };
    std::size_t eSize = data[1] | (data[2] << 8), nSize = data[3] | (data[4] << 8);
    eSize = eSize < size - 5 ? eSize : size - 5;
    nSize = nSize < size - 5 - eSize ? nSize : size - 5 - eSize;
    root.WriteHostFile(L"\\a\\EAreaI.tre", part(5, eSize));
    root.WriteHostFile(L"\\a\\NAreaI.tre", part(5 + eSize, nSize));
    root.WriteHostFile(L"\\a\\map.aid", part(5 + eSize + nSize, size - 5 - eSize - nSize));
    IniTextWriter().Set(L"AREAS", L"NAPAGESIZE", 32 + data[0]).WriteTo(root, L"\\a\\Info.rte");

    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    AreaIndex index(cache);
    MapDatabase database(cache);
    index.Open(L"\\a", false, true);
    for (std::uint32_t ref = 0; ref < 600; ++ref) {
        std::list<std::uint32_t> areas;
        std::vector<std::uint32_t> chain;
        std::wstring name;
        GeoRectF bounds;
        for (std::int32_t level : {1, 2, 3, 8, 10, 20})
            index.ListAreas(areas, ref, level);
        index.GetAreaChain(ref, chain);
        index.GetAreaKind(ref);
        index.GetAreaBounds(bounds, ref);
        index.GetAreaName(name, ref, database);
    }
    GeoRectF bounds;
    index.FindCodeAreaBounds(bounds, data[0]);
    return 0;
}
