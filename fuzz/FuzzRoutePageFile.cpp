// Opens a section whose page file, ".sep" and "Index" come from the bytes, as both page-file
// kinds, stored compact or expanded, and walks it: every record in file order, an area query,
// the nearest record and the ".sep" entries. Layout: byte 0 page size (16 x (1 + b)), byte 1
// flags (bit 0 compact, bit 1 separated), bytes 2-3 and 4-5 end page and offset, bytes 6-7
// ".sep" length, bytes 8-9 "Index" length, then ".sep", "Index", and the page file.
#include "routing/AreaRecordIterator.h"
#include "routing/CrossingCursor.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeLinkAdapter.h"
#include "tests/support/routing/RouteTestFiles.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    if (size < 10) {
        return 0;
    }
    auto part = [&](std::size_t at, std::size_t n) {
        return std::string_view(reinterpret_cast<const char*>(data) + at, n);
    };
    std::size_t sepSize = data[6] | (data[7] << 8), indexSize = data[8] | (data[9] << 8);
    sepSize = sepSize < size - 10 ? sepSize : size - 10;
    indexSize = indexSize < size - 10 - sepSize ? indexSize : size - 10 - sepSize;
    root.WriteHostFile(L"\\r\\net.sep", part(10, sepSize));
    root.WriteHostFile(L"\\r\\net.idx", part(10 + sepSize, indexSize));
    root.WriteHostFile(L"\\r\\net.dat",
                       part(10 + sepSize + indexSize, size - 10 - sepSize - indexSize));

    RoutePageFileParameters p;
    p.pageFilePath = L"\\r\\net.dat";
    p.indexFilePath = L"\\r\\net.idx";
    p.pageSize = 16u * (1u + data[0]);
    p.expand = (data[1] & 1) != 0;
    p.separated = (data[1] & 2) != 0;
    p.endPosition = RecordPos{static_cast<std::uint16_t>(data[2] | (data[3] << 8)),
                              static_cast<std::uint16_t>(data[4] | (data[5] << 8))};
    p.crossings = 64;
    p.bounds = GeoRectF{13.0f, 52.0f, 14.0f, 53.0f};
    MapLinkAdapterPtr adapter(new FakeLinkAdapter);
    static_cast<FakeLinkAdapter*>(adapter.get())
        ->AddRoad(2, 1, {GeoPointF{13.1f, 52.1f}, GeoPointF{13.2f, 52.2f}});
    for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
        auto file = OpenRoutePageFile(kind, p, adapter);
        if (!file) {
            continue;
        }
        file->SetCacheBudget(1);
        CrossingCursor cursor(*file, RecordPos{0, 0});
        for (int steps = 0; cursor.Record() && steps < 5000; ++steps) {
            CrossingPosition(*file, cursor.Record(), cursor.Position());
            cursor.Next();
        }
        AreaRecordIterator area(p.bounds, *file, RecordPos{0, 0}, AreaRecordIterator::kGeometric,
                                false);
        for (int steps = 0; area.Record() && steps < 5000; ++steps) {
            area.Next();
        }
        GeoPointF point{13.5f, 52.5f};
        FindNearestRecord(*file, point, 5000, AreaRecordIterator::kAnyRecord);
        FindNearestRecord(*file, point, 5000, 2);
        SepEntry entry;
        for (std::uint32_t n = 0; n < p.crossings; ++n) {
            file->GetSepEntry(n, entry);
        }
    }
    return 0;
}
