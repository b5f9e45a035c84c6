// Loads a place record whose bytes come first in the input, with the rest of the input as
// both area trees: the place reference then points anywhere into them.
#include "mapdata/address/PlaceRecordLoader.h"
#include "mapdata/address/PlaceTable.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/IndexFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

struct Places : IPlaceSearchModule {
    MapDataset* GetPlaceDataset() override { return nullptr; }
    const SearchScope& GetPlaceSearchScope() override { return scope; }
    RecordIterator PlaceTableIteratorAt(std::uint32_t n) override { return table.IteratorAt(n); }
    SearchScope scope;
    IndexFile table;
};

struct Cursor : CityCursor {
    bool Next() override { return false; }
    void GetCurrent(PlaceRecordPtr& out) override { out = currentPlace; }
    bool HasCurrent() override { return !currentPlace.IsEmpty(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    const std::size_t head = size < PlaceTable::kRecordSize ? size : PlaceTable::kRecordSize;
    IndexFileWriter table(std::vector<std::uint16_t>(std::begin(PlaceTable::kFieldTypes),
                                                     std::end(PlaceTable::kFieldTypes)),
                          1);
    table.AddRawRecord(std::vector<std::uint8_t>(data, data + head));
    table.WriteTo(root, L"\\p.fsr");
    root.WriteHostFile(L"\\a.tre",
                       std::string_view(reinterpret_cast<const char*>(data) + head, size - head));
    Places places;
    places.scope.flags[SearchScope::kFlagSkipSmallPlaces] = size % 2;
    if (!places.table.Open(L"\\p.fsr")) {
        return 0;
    }
    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    DataFilePtr tree;
    OpenMappedDataFile(*cache, tree, L"\\a.tre", 2, 0, 1, 256);
    Cursor cursor;
    cursor.primaryAreas = DataFileReader(tree);
    cursor.secondaryAreas = DataFileReader(tree);
    cursor.placeTable = places.PlaceTableIteratorAt(0);
    LoadPlaceRecord(cursor, places);
    return 0;
}
