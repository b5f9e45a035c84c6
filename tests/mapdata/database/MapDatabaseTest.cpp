#include "mapdata/database/MapDatabase.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "tests/mapdata/database/AreaWorld.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/AdasRecordWriter.h"
#include "tools/writers/mapdata/MapFolderWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace MapDatabaseFormat;

const std::wstring kFolder = L"\\Maps\\Town";
const std::wstring kMapPath = L"\\Maps\\Town\\Town0";

BlockCachePtr NewCache() {
    BlockCachePtr cache;
    CreateBlockCache(cache, 1024);
    return cache;
}

void ClearError() {
    ReportModuleError(0, 0, 0, nullptr, nullptr, 0);
}

// The thread's last report as {module, code, severity}.
std::vector<std::uint32_t> LastError() {
    IErrorInfo* e = GetThreadErrorInfo();
    if (e == nullptr)
        return {};
    return {e->GetModuleId(), e->GetErrorCode(), e->GetSeverity()};
}

class MapDatabaseTest : public ::testing::Test {
protected:
    bool Open(std::uint32_t& flags, bool tolerant = false) {
        map_.WriteTo(root_, kFolder);
        return db_.Open(kMapPath, flags, info_, false, tolerant);
    }
    bool Open() {
        std::uint32_t flags = 0;
        return Open(flags);
    }

    TempDeviceRoot root_;
    BlockCachePtr cache_ = NewCache();
    MapFolderWriter map_;
    MapDatabase db_{cache_};
    MapInfo info_;
};

TEST_F(MapDatabaseTest, FixtureFolderOpensAfterTheVersionCheck) {
    map_.WriteTo(root_, kFolder);
    ASSERT_TRUE(MapDatabase::CheckVersion(kMapPath, L"5.2.11", nullptr));

    // Bits 0, 1 and 3 to 6 are cleared for the missing optional tables; bit 2 is only ever
    // set; the bits above are the caller's.
    std::uint32_t flags = 0xFFFFFFFF;
    ASSERT_TRUE(Open(flags));
    EXPECT_EQ(flags, 0xFFFFFF84u);
    EXPECT_EQ(info_.mapName, L"Testtown");
    EXPECT_EQ(info_.mapId, L"TT-1");
    EXPECT_EQ(info_.produced, L"2026-12");
    EXPECT_EQ(info_.coordinateSystem, 0);
    EXPECT_EQ(info_.byteOrder, 0);
    EXPECT_FALSE(db_.SignTablesLoaded());

    db_.Close();
    flags = 0;
    ASSERT_TRUE(db_.Open(kMapPath, flags, info_, false, false));
    EXPECT_EQ(flags, 0u);
}

TEST_F(MapDatabaseTest, VersionsAcceptedAndRefused) {
    struct Case {
        const wchar_t* mapImport;
        const wchar_t* postImport;
        const wchar_t* poiImport;
        const wchar_t* project;
        const wchar_t* expectedProject;
        bool accepted;
        std::uint32_t code;
    };
    const Case cases[] = {
        {L"5.2.11", L"5.2.11", L"", L"", nullptr, true, 0},
        {L"5.3", L"5.0", L"", L"", nullptr, true, 0},
        {L"5", L"5", L"", L"", nullptr, true, 0},
        {L"4.9", L"5.0", L"", L"", nullptr, false, 23},
        {L"4.9", L"5.0", L"5.1", L"", nullptr, true, 0},
        {L"4.9", L"4.9", L"50.1", L"", nullptr, false, 23},
        {L"15.2", L"5.2", L"", L"", nullptr, false, 23},
        {L"", L"", L"", L"", nullptr, false, 23},
        // A map that names a project is only for that project; the dataset expects none.
        {L"5.2", L"5.2", L"", L"Citymap", nullptr, false, 28},
        {L"5.2", L"5.2", L"", L"Citymap", L"Citymap", true, 0},
        {L"4.0", L"4.0", L"", L"Citymap", L"Citymap", false, 23},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        MapFolderWriter map;
        map.MapInfo()
            .Set(kMapImportSection, kVersionKey, c.mapImport)
            .Set(kPostImportSection, kVersionKey, c.postImport)
            .Set(kPoiImportSection, kVersionKey, c.poiImport)
            .Set(kPostImportSection, kProjectNameKey, c.project);
        map.WriteTo(root, kFolder);
        ClearError();
        EXPECT_EQ(MapDatabase::CheckVersion(kMapPath, L"5.2.11", c.expectedProject), c.accepted)
            << c.mapImport << " " << c.postImport << " " << c.poiImport << " " << c.project;
        if (!c.accepted) {
            EXPECT_EQ(LastError(), (std::vector<std::uint32_t>{ModuleIds::MapDataset, c.code, 2}));
        }
    }
}

TEST_F(MapDatabaseTest, MapInfoCodes) {
    struct Case {
        const wchar_t* coord;
        const wchar_t* bytes;
        int coordinateSystem;
        int byteOrder;
    };
    const Case cases[] = {
        {L"E", L"LittleEndian", 0, 0},    {L"NA", L"BigEndian", 1, 1}, {L"EA", L"", 2, -1},
        {L"DB", L"littleendian", -1, -1}, {L"", L"Big", -1, -1},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        MapFolderWriter map;
        map.MapInfo().Set(kDbSection, kCoordKey, c.coord).Set(kImportSection, kBytesKey, c.bytes);
        map.WriteTo(root, kFolder);
        const MapInfo info = MapDatabase::ReadMapInfo(kFolder + L"\\" + kMapInfo);
        EXPECT_EQ(info.coordinateSystem, c.coordinateSystem) << c.coord;
        EXPECT_EQ(info.byteOrder, c.byteOrder) << c.bytes;
        EXPECT_EQ(info.mapName, L"Testtown");
    }
}

TEST_F(MapDatabaseTest, EachOptionalTableSetsItsAvailabilityBit) {
    struct Case {
        const char* table;
        std::function<void(MapFolderWriter&)> add;
        std::uint32_t bit;
    };
    const Case cases[] = {
        {"ADAS.fsx", [](MapFolderWriter& m) { m.Adas().AddRecord({7}, "x"); },
         MapTableFlags::kAdas},
        {"SignpostInfo.fsx", [](MapFolderWriter& m) { m.Signposts().AddRecord({7}, "x"); },
         MapTableFlags::kSignposts},
        {"POIDescription.fsx", [](MapFolderWriter& m) { m.PoiDescriptions().AddRecord({7}, "x"); },
         MapTableFlags::kPoiDescriptions},
        {"Countries.fsr",
         [](MapFolderWriter& m) {
             m.Countries().AddRecord({49, 100, "X"});
         },
         MapTableFlags::kCountries},
        {"FederalStates.fsr",
         [](MapFolderWriter& m) {
             m.FederalStates().AddRecord({9, 100, "X"});
         },
         MapTableFlags::kFederalStates},
        {"HouseNumbers.fsr",
         [](MapFolderWriter& m) {
             HouseNumberFileWriter::AddIndexRecord(m.HouseNumbers(), 7, 2, 3, 4, 5);
         },
         MapTableFlags::kHouseNumbers},
        {"Hn1Byte.dcr and Hn2Byte.dcr",
         [](MapFolderWriter& m) {
             m.PackedHouseNumbers().SetRecord(0, 128, 2, 3, {2, 4, 1, 3});
             m.PackedHouseNumbers().SetRecord(1, 129, 2, 3, {2, 400, 1, 399});
         },
         MapTableFlags::kHouseNumbers},
        {"EntryPoints.fsr",
         [](MapFolderWriter& m) {
             m.EntryPoints().AddRecord({7, 9.5, 47.5});
         },
         MapTableFlags::kEntryPoints},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        MapFolderWriter map;
        c.add(map);
        map.WriteTo(root, kFolder);
        MapDatabase db(cache_);
        MapInfo info;
        std::uint32_t flags = 0;
        ASSERT_TRUE(db.Open(kMapPath, flags, info, false, false)) << c.table;
        EXPECT_EQ(flags, c.bit) << c.table;
    }

    // A table with other field types than its readers expect counts as missing.
    TempDeviceRoot root;
    MapFolderWriter map;
    map.Countries();
    map.WriteTo(root, kFolder);
    IndexFileWriter wrong({kFieldUInt16, kFieldUInt16, kFieldString32}, 1);
    wrong.WriteTo(root, kFolder + L"\\" + kCountries);
    MapDatabase db(cache_);
    MapInfo info;
    std::uint32_t flags = 0;
    ASSERT_TRUE(db.Open(kMapPath, flags, info, false, false));
    EXPECT_EQ(flags, 0u);
    EXPECT_FALSE(db.Countries().IsOpen());
}

// A map whose folder lies in a mounted map container reads its tables and its
// "MapInfo.txt" from there.
class ContainerMapTest : public MapDatabaseTest {
protected:
    ~ContainerMapTest() override {
        db_.Close();
        GetMapSfsMount()->UnmountAll();
    }

    bool Mount() {
        map_.WriteContainer(root_, kFolder + L"\\Town.map");
        return GetMapSfsMount()->Mount((kFolder + L"\\Town.map").c_str());
    }
};

TEST_F(ContainerMapTest, TablesAndMapInfoComeFromTheContainer) {
    map_.MapInfo().Set(kGeneralSection, kNameKey, L"Packed town");
    map_.MapInfo().Set(kDbSection, kSignpostSegmentsKey, 3);
    map_.Signposts().AddRecord({7}, "x");
    map_.TypeNames().AddRecord({1000, 0, "MOTORWAY"});
    ASSERT_TRUE(Mount());
    ASSERT_FALSE(root_.HostFileExists(kFolder + L"\\" + kMapInfo));

    ASSERT_TRUE(MapDatabase::CheckVersion(kMapPath, L"5.2.11", nullptr));
    std::uint32_t flags = 0;
    ASSERT_TRUE(db_.Open(kMapPath, flags, info_, false, false));
    EXPECT_EQ(info_.mapName, L"Packed town");
    EXPECT_EQ(flags, MapTableFlags::kSignposts);
    EXPECT_FALSE(db_.SignpostValueIsZero());
    EXPECT_EQ(db_.GetTypeName(1000), L"Motorway");
    EXPECT_EQ(MapDatabase::ReadMapInfo(kFolder + L"\\" + kMapInfo).mapName, L"Packed town");
}

TEST_F(ContainerMapTest, AdasRecordsTakeTheirSignsFromTheContainer) {
    map_.Adas().AddRawRecord(AdasRecordWriter(42).Sign(5, 274, false).Bytes());
    map_.SignTables().AddObjectSigns(42, {274});
    map_.SignTables().AddSignEnum(274, 40, 1);
    ASSERT_TRUE(Mount());
    std::uint32_t flags = 0;
    ASSERT_TRUE(db_.Open(kMapPath, flags, info_, false, false));
    EXPECT_EQ(flags, MapTableFlags::kAdas);
    ASSERT_TRUE(db_.SignTablesLoaded());

    AdasRecordPtr record;
    db_.CreateAdasRecord(record, 42);
    ASSERT_FALSE(record.IsEmpty());
    ASSERT_EQ(record->Signs().size(), 1u);
    EXPECT_EQ(record->Signs()[0].signNumber, 274u);
    EXPECT_EQ(record->Signs()[0].enumValue, 40u);
    std::list<AdasSignItem> items;
    record->GetSignItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().enumValue, 40u);
}

TEST_F(ContainerMapTest, TypeGroupsComeFirstInAContainer) {
    struct Case {
        const wchar_t* missing;
        std::uint32_t code;
    };
    for (const Case& c : {Case{kTypeGroups, 10}, Case{kTypeNames, 11}}) {
        MapFolderWriter map;
        map.Omit(c.missing);
        map_ = map;
        ASSERT_TRUE(Mount());
        MapDatabase db(cache_);
        std::uint32_t flags = 0;
        ClearError();
        EXPECT_FALSE(db.Open(kMapPath, flags, info_, false, false));
        EXPECT_EQ(LastError(), (std::vector<std::uint32_t>{ModuleIds::MapDataset, c.code, 2}));
        // Closed, the database keeps nothing of the container open.
        db.Close();
        ASSERT_TRUE(GetMapSfsMount()->UnmountAll());
    }
}

TEST_F(MapDatabaseTest, DescriptionsOnlyOpensTheDescriptions) {
    map_.PoiDescriptions().AddRecord({7}, "x");
    map_.Omit(kTypeNames);
    map_.Omit(AreaIndexFormat::kETreeName);
    map_.WriteTo(root_, kFolder);
    std::uint32_t flags = 0;
    ASSERT_TRUE(db_.Open(kMapPath, flags, info_, true, false));
    EXPECT_EQ(flags, MapTableFlags::kPoiDescriptions);
    EXPECT_TRUE(db_.PoiDescriptions().IsOpen());
    EXPECT_FALSE(db_.CountryCodes().IsOpen());
    EXPECT_EQ(info_.mapName, L"");
}

TEST_F(MapDatabaseTest, RequiredTablesAndTheTolerantFlag) {
    struct Case {
        const wchar_t* missing;
        std::uint32_t code;
    };
    // In a plain folder the type names come before the type groups.
    const Case cases[] = {
        {kTypeNames, 10},
        {kTypeGroups, 11},
        {kPostalCodes, 12},
        {kCountryCodes, 13},
        {AreaIndexFormat::kCookieIndexName, 14},
        {AreaIndexFormat::kETreeName, 15},
        {AreaIndexFormat::kRelationsName, 17},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        MapFolderWriter map;
        map.Omit(c.missing);
        map.TypeNames().AddRecord({1000, 0, "MOTORWAY"});
        map.Adas().AddRecord({7}, "x");
        map.WriteTo(root, kFolder);

        MapDatabase strict(cache_);
        MapInfo info;
        std::uint32_t flags = 0;
        ClearError();
        EXPECT_FALSE(strict.Open(kMapPath, flags, info, false, false)) << c.code;
        EXPECT_EQ(LastError(), (std::vector<std::uint32_t>{ModuleIds::MapDataset, c.code, 2}));

        // Tolerant: the open goes on past the missing table, and the tables after it open.
        MapDatabase tolerant(cache_);
        flags = 0;
        EXPECT_TRUE(tolerant.Open(kMapPath, flags, info, false, true)) << c.code;
        EXPECT_EQ(flags, MapTableFlags::kAdas) << c.code;
        EXPECT_EQ(info.mapName, L"Testtown");
        EXPECT_EQ(tolerant.GetTypeName(1000), c.code == 10 ? L"" : L"Motorway");
    }
}

TEST_F(MapDatabaseTest, TypeGroupTable) {
    map_.TypeGroups().Add(1, {10, 20});
    map_.TypeGroups().Add(2, {});
    map_.TypeGroups().Add(1, {99});
    ASSERT_TRUE(Open());
    const TypeGroupTable& groups = db_.TypeGroups();
    ASSERT_NE(groups.Find(1), nullptr);
    EXPECT_EQ(*groups.Find(1), (std::vector<std::uint32_t>{10, 20}));
    ASSERT_NE(groups.Find(2), nullptr);
    EXPECT_TRUE(groups.Find(2)->empty());
    EXPECT_EQ(groups.Find(3), nullptr);

    // Damaged tables fail the open as the second required table of a plain folder.
    struct Case {
        const char* what;
        std::function<void(TypeGroupTableWriter&)> write;
        bool opens;
    };
    const Case cases[] = {
        {"ends right after a list",
         [](TypeGroupTableWriter& w) {
             w.Add(1, {5, 6});
         },
         true},
        {"ends inside a list",
         [](TypeGroupTableWriter& w) {
             w.Add(1, {5, 6});
             w.CutLastBytes(2);
         },
         false},
        {"ends after a key",
         [](TypeGroupTableWriter& w) {
             w.AddRaw(1, 0, {});
             w.CutLastBytes(4);
         },
         false},
        {"counts more values than the file holds",
         [](TypeGroupTableWriter& w) {
             w.AddRaw(1, 3, {5, 6});
         },
         false},
        {"counts more values than memory could hold",
         [](TypeGroupTableWriter& w) { w.AddRaw(1, 0xFFFFFFFF, {5}); }, false},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        MapFolderWriter map;
        c.write(map.TypeGroups());
        map.WriteTo(root, kFolder);
        MapDatabase db(cache_);
        MapInfo info;
        std::uint32_t flags = 0;
        ClearError();
        EXPECT_EQ(db.Open(kMapPath, flags, info, false, false), c.opens) << c.what;
        if (!c.opens) {
            EXPECT_EQ(LastError(), (std::vector<std::uint32_t>{ModuleIds::MapDataset, 11, 2}));
        }
    }
}

TEST_F(MapDatabaseTest, PostalCodesBySelectorSlot) {
    map_.PostalCodes().AddRecord({100u, "88131", "88138", "1234567890ABCDEF", ""});
    map_.PostalCodes().AddRecord({200u, "10115", "", "", ""});
    map_.PostalCodes().AddRecord({1000u, "", "", "", ""});
    ASSERT_TRUE(Open());

    struct Case {
        std::uint32_t id;
        std::uint32_t selector;
        bool found;
        const wchar_t* text;
    };
    const Case cases[] = {
        {150, 0, true, L"88131"},
        {100, 1u << 8, true, L"88138"},
        {150, (1u << 14) | (1u << 8) | 0xFF, true, L"88138"}, // only bits 8-13 count
        {199, 2u << 8, true, L"1234567890ABCDEF"},            // a full slot
        {150, 3u << 8, true, L""},
        {250, 0, true, L"10115"},
        // Slots past the end of the record.
        {150, 4u << 8, false, L""},
        {150, 63u << 8, false, L""},
        // Below the first interval, and the closing record.
        {50, 0, false, L""},
        {1000, 0, false, L""},
    };
    for (const Case& c : cases) {
        std::wstring text = L"old";
        EXPECT_EQ(db_.GetPostalCode(c.id, c.selector, text), c.found) << c.id << " " << c.selector;
        EXPECT_EQ(text, c.text) << c.id << " " << c.selector;
    }
}

TEST_F(MapDatabaseTest, TypeNamesAndTypeCodes) {
    map_.TypeNames().AddRecord({1000, 0, "MOTORWAY"});
    map_.TypeNames().AddRecord({-5, 0, "ferry route"});
    map_.TypeNames().AddRecord({1001, 0, "main road"});
    ASSERT_TRUE(Open());
    EXPECT_EQ(db_.GetTypeName(1000), L"Motorway");
    EXPECT_EQ(db_.GetTypeName(static_cast<std::uint16_t>(-5)), L"Ferry Route");
    EXPECT_EQ(db_.GetTypeName(7), L"");

    std::vector<std::int16_t> codes;
    TypeCodeIteratorPtr it = db_.EnumerateTypeCodes();
    ASSERT_FALSE(it.IsEmpty());
    for (; it->IsValid(); it->Next())
        codes.push_back(it->Current());
    EXPECT_EQ(codes, (std::vector<std::int16_t>{-5, 1000, 1001}));

    db_.Close();
    EXPECT_EQ(db_.GetTypeName(1000), L"");
    it = db_.EnumerateTypeCodes();
    ASSERT_FALSE(it.IsEmpty());
    EXPECT_FALSE(it->IsValid());
}

TEST_F(MapDatabaseTest, EntryPointsOfAnObject) {
    ClearError();
    ASSERT_TRUE(Open());
    std::vector<MapDatabase::EntryPoint> points;
    EXPECT_FALSE(db_.GetEntryPoints(42, points));
    EXPECT_EQ(LastError(), (std::vector<std::uint32_t>{ModuleIds::MapDataset, 18, 1}));

    TempDeviceRoot root;
    MapFolderWriter map;
    map.EntryPoints().AddRecord({42, 9.5, 47.5});
    map.EntryPoints().AddRecord({42, 9.25, 47.75});
    map.EntryPoints().AddRecord({43, 1.0, 2.0});
    map.WriteTo(root, kFolder);
    MapDatabase db(cache_);
    MapInfo info;
    std::uint32_t flags = 0;
    ASSERT_TRUE(db.Open(kMapPath, flags, info, false, false));
    ASSERT_TRUE(db.GetEntryPoints(42, points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(std::bit_cast<float>(points[0].first), 9.5f);
    EXPECT_EQ(std::bit_cast<float>(points[0].second), 47.5f);
    EXPECT_EQ(std::bit_cast<float>(points[1].first), 9.25f);
    EXPECT_FALSE(db.GetEntryPoints(44, points));
    EXPECT_TRUE(points.empty());
}

TEST_F(MapDatabaseTest, HouseNumbersFromEitherSource) {
    ClearError();
    ASSERT_TRUE(Open());
    HouseNumberInfo info;
    EXPECT_FALSE(db_.GetHouseNumberInfo(42, info));
    EXPECT_EQ(LastError(), (std::vector<std::uint32_t>{ModuleIds::MapDataset, 19, 1}));

    auto numbers = [](const HouseNumberArray& side) {
        std::vector<std::uint32_t> values;
        // HouseNumber is packed: copy each one rather than bind a reference to it.
        for (std::size_t i = 0; i < side.size(); ++i) {
            const HouseNumber n = side[i];
            values.push_back(n.value);
        }
        return values;
    };

    // "HouseNumbers.fsr" first, when it is there.
    TempDeviceRoot root;
    MapFolderWriter map;
    HouseNumberFileWriter::AddIndexRecord(map.HouseNumbers(), 42, 2, 3, 4, 5, 'a');
    map.PackedHouseNumbers().SetRecord(0, 128, 2, 3, {2, 4, 1, 3});
    map.PackedHouseNumbers().SetRecord(1, 129, 4, 5, {2, 400, 1, 399});
    map.WriteTo(root, kFolder);
    MapDatabase db(cache_);
    std::uint32_t flags = 0;
    ASSERT_TRUE(db.Open(kMapPath, flags, info_, false, false));
    ASSERT_TRUE(db.GetHouseNumberInfo(42, info));
    EXPECT_EQ(info.firstScheme, 2u);
    EXPECT_EQ(info.secondScheme, 3u);
    EXPECT_EQ(numbers(info.firstNumbers), std::vector<std::uint32_t>{4});
    EXPECT_EQ(numbers(info.secondNumbers), std::vector<std::uint32_t>{5});

    // The packed files only without it.
    TempDeviceRoot packedRoot;
    MapFolderWriter packed;
    packed.PackedHouseNumbers().SetRecord(0, 128, 2, 3, {2, 4, 1, 3});
    packed.PackedHouseNumbers().SetRecord(1, 129, 4, 5, {2, 400, 1, 399});
    packed.WriteTo(packedRoot, kFolder);
    MapDatabase packedDb(cache_);
    ASSERT_TRUE(packedDb.Open(kMapPath, flags, info_, false, false));
    HouseNumberInfo fromPacked;
    ASSERT_TRUE(packedDb.GetHouseNumberInfo(129, fromPacked));
    EXPECT_EQ(fromPacked.firstScheme, 4u);
    EXPECT_EQ(numbers(fromPacked.firstNumbers), (std::vector<std::uint32_t>{2, 400}));
    EXPECT_EQ(numbers(fromPacked.secondNumbers), (std::vector<std::uint32_t>{1, 399}));
}

TEST_F(MapDatabaseTest, SignpostSlotFollowsSignpostNumSegm) {
    map_.Signposts().AddRecord({7}, "x");
    std::uint32_t flags = 0;
    ASSERT_TRUE(Open(flags));
    EXPECT_TRUE(db_.SignpostValueIsZero());
    EXPECT_TRUE(db_.Signposts().IsOpen());
    EXPECT_EQ(flags, MapTableFlags::kSignposts);

    TempDeviceRoot root;
    map_.MapInfo().Set(kDbSection, kSignpostSegmentsKey, 2);
    map_.WriteTo(root, kFolder);
    MapDatabase db(cache_);
    flags = 0;
    ASSERT_TRUE(db.Open(kMapPath, flags, info_, false, false));
    EXPECT_FALSE(db.SignpostValueIsZero());
    EXPECT_TRUE(db.Signposts().IsOpen());
    EXPECT_EQ(flags, MapTableFlags::kSignposts);
}

TEST_F(MapDatabaseTest, AdasRecordsByObjectIdWithTheirSigns) {
    AdasRecordWriter first(42);
    first.Packed(80, 2, 1, 3, -10, 1, false, true).Text(1, 2, 3, "Tunnel");
    first.Sign(5, 100, true).Sign(6, 150, false).Sign(7, 900, false);
    map_.Adas().AddRawRecord(first.Bytes());
    map_.Adas().AddRawRecord(AdasRecordWriter(77).Packed(1, 0, 0, 0).Bytes());
    // Sign 100 is missing from Sign2Enum.txt: it takes the enumeration of 205, the next
    // larger sign number there.
    map_.SignTables().AddObjectSigns(42, {274, 100});
    map_.SignTables().AddSignEnum(205, 30, 0);
    map_.SignTables().AddSignEnum(274, 40, 1);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(db_.SignTablesLoaded());

    AdasRecordPtr record;
    db_.CreateAdasRecord(record, 42);
    ASSERT_FALSE(record.IsEmpty());
    EXPECT_EQ(record->GetValueA(), 80u);
    EXPECT_EQ(record->GetValueE(), -10);
    ASSERT_EQ(record->Signs().size(), 2u);
    EXPECT_EQ(record->Signs()[0].signNumber, 100u);
    EXPECT_EQ(record->Signs()[0].enumValue, 30u);
    EXPECT_EQ(record->Signs()[0].flag, 0u);
    EXPECT_EQ(record->Signs()[1].signNumber, 274u);
    EXPECT_EQ(record->Signs()[1].enumValue, 40u);
    EXPECT_EQ(record->Signs()[1].flag, 1u);

    std::list<AdasRecordSign> recordSigns;
    record->GetRecordSigns(recordSigns);
    ASSERT_EQ(recordSigns.size(), 1u);
    EXPECT_EQ(recordSigns.front().signNumber, 100u);

    std::list<AdasSignItem> items;
    record->GetSignItems(items);
    std::vector<std::uint32_t> values;
    for (const AdasSignItem& item : items)
        values.push_back(item.enumValue);
    // 100 exactly, 150 takes 274's entry, nothing lies at or above 900.
    EXPECT_EQ(values, (std::vector<std::uint32_t>{30, 40, 0xFFFFFFFF}));

    AdasTextIteratorPtr texts;
    record->GetTextItems(texts);
    ASSERT_TRUE(texts->IsValid());
    AdasTextItem text;
    texts->Current(text);
    EXPECT_EQ(text.text, L"Tunnel");

    db_.CreateAdasRecord(record, 77);
    ASSERT_FALSE(record.IsEmpty());
    EXPECT_EQ(record->GetValueA(), 1u);
    EXPECT_TRUE(record->Signs().empty());
    db_.CreateAdasRecord(record, 43);
    EXPECT_TRUE(record.IsEmpty());

    // The view keeps its record readable after the database has closed.
    db_.CreateAdasRecord(record, 42);
    db_.Close();
    EXPECT_EQ(record->GetValueA(), 80u);
}

TEST_F(MapDatabaseTest, AdasRecordsWithoutSignTablesHaveNoSigns) {
    map_.Adas().AddRawRecord(AdasRecordWriter(42).Sign(5, 274, false).Bytes());
    ASSERT_TRUE(Open());
    AdasRecordPtr record;
    db_.CreateAdasRecord(record, 42);
    ASSERT_FALSE(record.IsEmpty());
    EXPECT_TRUE(record->Signs().empty());
    std::list<AdasSignItem> items;
    record->GetSignItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().enumValue, 0xFFFFFFFFu);
}

TEST_F(MapDatabaseTest, AreaNamesPlainAndCoded) {
    AreaWorld world;
    int zero = world.w.AddE(10, "0");
    int lowOnly = world.w.AddE(10, "48");
    int wide = world.w.AddE(10, "65585"); // 0x10031: code 49
    map_.Areas() = world.w;
    map_.Countries().AddRecord({49, 50, "WRONG"});
    map_.Countries().AddRecord({49, 120, "DEUTSCHLAND"});
    map_.Countries().AddRecord({48, 99, "LOW"});
    map_.FederalStates().AddRecord({9, 100, "BAYERN"});
    ASSERT_TRUE(Open());

    struct Case {
        std::uint32_t ref;
        const wchar_t* name;
    };
    const AreaIndexWriter& w = world.w;
    const Case cases[] = {
        {w.ERef(world.lindau), L"Lindau"},
        {w.ERef(world.wasserburg), L"Wasserburg Am Bodensee"},
        {w.ERef(world.district), L"Landkreis Lindau"},
        {w.NRef(world.p88131), L"88131"},
        {w.ERef(world.country), L"Deutschland"},
        {w.ERef(world.state), L"Bayern"},
        {w.ERef(zero), L""},
        {w.ERef(lowOnly), L""},
        {w.ERef(wide), L"Deutschland"},
        {AreaIndexFormat::kNoAreaToo, L""},
    };
    for (const Case& c : cases) {
        std::wstring name = L"old";
        db_.GetAreaName(name, c.ref);
        EXPECT_EQ(name, c.name) << c.ref;
    }
    EXPECT_EQ(db_.GetAreaKind(w.ERef(world.lindau)), 3);
    std::vector<std::uint32_t> chain;
    EXPECT_TRUE(db_.GetAreaChain(w.ERef(world.lindau), chain));
    EXPECT_EQ(chain.size(), 3u);
}

} // namespace
