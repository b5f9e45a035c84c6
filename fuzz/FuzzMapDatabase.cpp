// Opens a map database folder one of whose tables is replaced by the bytes (the first
// byte picks it) and runs every lookup of the database on it.
#include "fuzz/FuzzInputs.h"
#include "mapdata/database/MapDatabase.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/AdasRecordWriter.h"
#include "tools/writers/mapdata/MapFolderWriter.h"

#include <cstdint>
#include <list>
#include <string_view>

namespace {

const auto& kTables = fuzzinputs::kMapDatabaseTables;

void WriteBaseFolder(const TempDeviceRoot& root) {
    MapFolderWriter map;
    map.PostalCodes().AddRecord({1u, "88131", "", "", ""});
    map.TypeNames().AddRecord({1000, 0, "Motorway"});
    map.Countries().AddRecord({49, 100, "Deutschland"});
    map.EntryPoints().AddRecord({1, 1.0, 2.0});
    map.Adas().AddRawRecord(AdasRecordWriter(1).Packed(1, 2, 3, 4, 5).Sign(1, 2, true).Bytes());
    int country = map.Areas().AddE(10, "49");
    map.Areas().AddCookie(1, {map.Areas().ERef(country)});
    map.WriteTo(root, L"\\m");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static bool written = false;
    if (size < 1)
        return 0;
    if (!written) {
        WriteBaseFolder(root);
        written = true;
    }
    const std::wstring table = kTables[data[0] % std::size(kTables)];
    const std::string before = root.ReadHostFile(L"\\m\\" + table);
    root.WriteHostFile(L"\\m\\" + table,
                       std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    {
        BlockCachePtr cache;
        CreateBlockCache(cache, 64);
        MapDatabase db(cache);
        std::uint32_t flags = 0;
        MapInfo info;
        db.Open(L"\\m\\m0", flags, info, false, true);
        std::wstring text;
        for (std::uint32_t id : {0u, 1u, 2u, 49u, 1000u, 0xFFFFFFFFu}) {
            for (std::uint32_t slot = 0; slot < 64; ++slot)
                db.GetPostalCode(id, slot << 8, text);
            std::vector<MapDatabase::EntryPoint> points;
            db.GetEntryPoints(id, points);
            db.GetTypeName(static_cast<std::uint16_t>(id));
            db.FindCodedAreaName(10, static_cast<std::uint16_t>(id), text);
            AdasRecordPtr record;
            db.CreateAdasRecord(record, id);
            if (!record.IsEmpty()) {
                std::list<AdasSignItem> items;
                record->GetSignItems(items);
            }
            db.GetAreaReference(id, id);
            db.GetAreaName(text, id);
        }
        for (TypeCodeIteratorPtr it = db.EnumerateTypeCodes(); !it.IsEmpty() && it->IsValid();
             it->Next())
            it->Current();
        db.GetAreaCount();
        MapDatabase::CheckVersion(L"\\m\\m0", L"5.2.11", nullptr);
    }
    root.WriteHostFile(L"\\m\\" + table, before);
    return 0;
}
