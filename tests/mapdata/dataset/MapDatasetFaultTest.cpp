// The faults of the dataset that are mended: a failed open leaves nothing open, each
// dataset decodes with its own sign mode and only the base map publishes it, a close lets
// go only of the containers its dataset mounted, objects outliving their dataset's open
// answer empty, and the area bounds are read under the map-data lock.
#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsMountRegistry.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/CoordinateSignMode.h"
#include "mapdata/dataset/MapContainerHolds.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

namespace {

std::uint32_t LastError() {
    IErrorInfo* e = GetThreadErrorInfo();
    return e != nullptr ? e->GetErrorCode() : 0;
}

class MapDatasetFaultTest : public ::testing::TestWithParam<bool> {
protected:
    bool Packed() const { return GetParam(); }

    std::wstring Write(const FixtureMapWriter::Files& files, const std::wstring& name = L"Town") {
        if (Packed()) {
            const std::wstring container = L"\\" + name + L"\\" + name + L".map";
            FixtureMapWriter::WritePacked(root_, container, files);
            return container;
        }
        FixtureMapWriter::WriteFolder(root_, L"\\" + name, files);
        return L"\\" + name + L"\\Bramwick.lvl";
    }

    TempDeviceRoot root_;
};

RUVATO_THREADED_SUITE(MapDatasetFaultTest);

TEST_P(MapDatasetFaultTest, FailedOpenLeavesNothingOpen) {
    const FixtureMapWriter map(ParsedFixtureTown());
    struct Case {
        const char* what;
        const wchar_t* file; // dropped, or changed when text is given
        const char* text;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"map made for another version", L"MapInfo.txt",
         "[MapImport]\r\nVersion=4.0\r\n[PostImport]\r\nVersion=4.0\r\n", 23},
        {"no name file", L"Level0.nam", nullptr, 24},
        {"no coordinates beside the index: the name file is already open", L"Level0.dat", nullptr,
         8},
        // The type-name table is the database's first required table in a folder (error
        // 10), its second in a container (error 11).
        {"no type names: the RIDL files are already open", L"ETypeI.fsr", nullptr, 0},
        {"no level in the level file", L"Bramwick.lvl", "[PDA_Profile]\r\nLevel_1=Level0.rid\r\n",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureMapWriter::Files files = map.MapFiles();
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it->first == c.file) {
                if (c.text == nullptr) {
                    files.erase(it);
                } else {
                    it->second.assign(c.text, c.text + std::strlen(c.text));
                }
                break;
            }
        }
        const std::wstring path = Write(files, L"Town" + std::to_wstring(&c - cases));

        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        MapDatasetPtr dataset;
        CreateDatasets(dataset, cache);
        EXPECT_FALSE(dataset->Open(path.c_str(), 0));
        EXPECT_EQ(LastError(), c.code != 0 ? c.code : Packed() ? 11u : 10u);
        EXPECT_FALSE(dataset->IsOpen());
        // Every data file it opened went back to the cache, and its container is let go.
        EXPECT_EQ(cache->RegisteredFileCount(), 0u);
        EXPECT_EQ(MapContainerHolds::Holders(path), 0u);
        EXPECT_FALSE(SfsMountRegistry::IsRegistered(path.c_str()));
        IMapObjectIteratorPtr it;
        dataset->QueryObjects(it, GeoRectF{13.3f, 52.4f, 13.6f, 52.6f}, 0, 0);
        EXPECT_TRUE(it.IsEmpty());
    }
}

TEST_P(MapDatasetFaultTest, EachDatasetDecodesWithItsOwnSignModeAndTheBaseMapPublishesIt) {
    FixtureTown base = ParsedFixtureTown();
    base.signMode = 2; // y signed, x unsigned: the town's coordinates are positive
    const FixtureMapWriter baseMap(base);

    FixtureTown west;
    std::string error;
    ASSERT_TRUE(ParseFixtureTown(R"(map "Westbay"
signmode 1
poi "Lighthouse" type 7100 : -3.5000 50.2500
)",
                                 west, error))
        << error;
    const FixtureMapWriter westMap(west);

    const std::wstring basePath = Write(baseMap.MapFiles(), L"Base");
    const std::wstring westPath = Write(westMap.MapFiles(), L"West");

    MapDatasetPtr baseSet = NewDataset();
    ASSERT_TRUE(baseSet->Open(basePath.c_str(), 0));
    EXPECT_EQ(GetCoordinateSignMode(), 2u);

    MapDatasetPtr overlay = NewDataset();
    overlay->SetOverlay(true);
    ASSERT_TRUE(overlay->Open((Packed() ? westPath : L"\\West\\Westbay.lvl").c_str(), 0));
    EXPECT_EQ(overlay->GetSignMode(), 1u);
    EXPECT_EQ(GetCoordinateSignMode(), 2u); // the overlay opened last changes nothing

    MapObjectPtr lighthouse;
    overlay->CreateMapObject(lighthouse, westMap.IdOf("Lighthouse"));
    ASSERT_FALSE(lighthouse.IsEmpty());
    GeoPointF at;
    lighthouse->GetPoint(at, 0);
    EXPECT_FLOAT_EQ(at.x, -3.5f);
    EXPECT_FLOAT_EQ(at.y, 50.25f);
    MapObjectPtr street;
    baseSet->CreateMapObject(street, baseMap.IdOf("Main Street"));
    street->GetPoint(at, 0);
    EXPECT_FLOAT_EQ(at.x, 13.4f);
    EXPECT_FLOAT_EQ(at.y, 52.5f);

    // A base map of its own publishes its mode.
    MapDatasetPtr westBase = NewDataset();
    ASSERT_TRUE(westBase->Open((Packed() ? westPath : L"\\West\\Westbay.lvl").c_str(), 0));
    EXPECT_EQ(GetCoordinateSignMode(), 1u);
}

TEST_P(MapDatasetFaultTest, ClosingLetsGoOnlyOfTheContainersTheDatasetMounted) {
    if (!Packed()) {
        GTEST_SKIP() << "folders mount nothing";
    }
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring a = Write(map.MapFiles(), L"A");
    const std::wstring b = Write(map.MapFiles(), L"B");

    MapDatasetPtr first = NewDataset();
    MapDatasetPtr second = NewDataset();
    MapDatasetPtr sameAsFirst = NewDataset();
    ASSERT_TRUE(first->Open(a.c_str(), 0));
    ASSERT_TRUE(second->Open(b.c_str(), 0));
    ASSERT_TRUE(sameAsFirst->Open(a.c_str(), 0));
    EXPECT_EQ(MapContainerHolds::Holders(a), 2u);

    // A closed dataset describing another map mounts and lets go of that map only.
    MapDatasetPtr describer = NewDataset();
    MapInfo info;
    describer->GetMapInfo(info, b.c_str());
    EXPECT_EQ(info.mapName, L"Bramwick");
    describer->GetMapInfo(info, L"\\Nowhere\\None.map");
    describer.release();
    EXPECT_TRUE(SfsMountRegistry::IsRegistered(b.c_str()));

    first->Close();
    EXPECT_TRUE(SfsMountRegistry::IsRegistered(a.c_str())); // the other dataset still reads it
    EXPECT_TRUE(SfsMountRegistry::IsRegistered(b.c_str()));
    MapObjectPtr object;
    sameAsFirst->CreateMapObject(object, map.IdOf("Mill Lane"));
    EXPECT_STREQ(object->GetName(), L"Mill Lane");
    std::wstring typeName;
    second->GetTypeName(typeName, 1005);
    EXPECT_EQ(typeName, L"Lane");

    sameAsFirst->Close();
    EXPECT_FALSE(SfsMountRegistry::IsRegistered(a.c_str()));
    EXPECT_TRUE(SfsMountRegistry::IsRegistered(b.c_str()));
    // Reopening the dataset on the other map lets go of its first one.
    ASSERT_TRUE(second->Open(a.c_str(), 0));
    EXPECT_FALSE(SfsMountRegistry::IsRegistered(b.c_str()));
    second.release();
    EXPECT_FALSE(SfsMountRegistry::IsRegistered(a.c_str()));
}

TEST_P(MapDatasetFaultTest, ObjectsOfAClosedOrGoneDatasetAnswerEmpty) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = Write(map.MapFiles());
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    MapObjectPtr before;
    MapObjectPtr named;
    dataset->CreateMapObject(before, map.IdOf("Main Street"));
    dataset->CreateMapObject(named, map.IdOf("Mill Lane"));
    EXPECT_STREQ(named->GetName(), L"Mill Lane");

    dataset->Close();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    // Made before the reopen: what it had read stays, nothing more is looked up.
    EXPECT_STREQ(named->GetName(), L"Mill Lane");
    EXPECT_STREQ(before->GetName(), L"");
    EXPECT_STREQ(before->GetPostalCode(), L"");
    EXPECT_EQ(before->GetAreaReference(), 0xFFFFFFFFu);
    HouseNumberInfo houses;
    EXPECT_FALSE(before->GetHouseNumberInfo(houses));
    EXPECT_EQ(before->GetPointCount(), 3); // its own copy of the shape

    MapObjectPtr after;
    dataset->CreateMapObject(after, map.IdOf("Main Street"));
    EXPECT_STREQ(after->GetName(), L"Main Street");

    dataset.release();
    EXPECT_STREQ(after->GetPostalCode(), L"");
    EXPECT_EQ(after->GetCountryCode(), 0);
    AdasRecordPtr adas;
    after->GetAdasRecord(adas);
    EXPECT_TRUE(adas.IsEmpty());
    GeoPointF p;
    after->GetPoint(p, 1);
    EXPECT_FLOAT_EQ(p.x, 13.41f);
}

// Query iterators and cursors made before their dataset closed end cleanly: after a close,
// a reopen and once the dataset is gone, they are invalid and step nowhere.
TEST_P(MapDatasetFaultTest, IteratorsAndCursorsOfAClosedOrGoneDatasetEndCleanly) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = Write(map.MapFiles());
    const GeoRectF all{13.3f, 52.4f, 13.6f, 52.6f};
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    IMapObjectIteratorPtr iterators[2];
    IMapObjectCursorPtr cursors[2];
    dataset->QueryObjects(iterators[0], all, 0, 0);
    dataset->QueryObjects(iterators[1], all, 1000, 2000); // the type-range kind
    dataset->QueryObjectCursor(cursors[0], all, 0, 0);
    dataset->QueryObjectCursor(cursors[1], all, 1000, 2000);
    for (auto& it : iterators) {
        ASSERT_FALSE(it.IsEmpty());
        ASSERT_TRUE(it->IsValid());
    }
    for (auto& cursor : cursors) {
        ASSERT_FALSE(cursor.IsEmpty());
        ASSERT_TRUE(cursor->IsValid());
        ASSERT_NE(cursor->GetId(), IMapObjectCursor::kNoId);
    }
    auto ended = [&](const char* when) {
        SCOPED_TRACE(when);
        for (auto& it : iterators) {
            EXPECT_FALSE(it->IsValid());
            EXPECT_FALSE(it->Next());
            MapObjectPtr current;
            it->Current(current);
            EXPECT_TRUE(current.IsEmpty() || current->GetName()[0] == L'\0');
        }
        for (auto& cursor : cursors) {
            EXPECT_FALSE(cursor->IsValid());
            EXPECT_FALSE(cursor->Next());
            EXPECT_EQ(cursor->GetId(), IMapObjectCursor::kNoId);
            EXPECT_EQ(cursor->GetPointCount(), 0);
        }
    };
    dataset->Close();
    ended("closed");
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    ended("reopened");
    dataset.release();
    ended("gone");
}

// Lookups of objects on one thread while another lets go of the last reference to their
// dataset: a lookup holds the dataset until it is done, and afterwards the objects answer
// empty. Run under the sanitizers, a dataset pulled away during a lookup shows up.
TEST_P(MapDatasetFaultTest, ObjectLookupsRaceTheLastReleaseOfTheirDatasetSafely) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = Write(map.MapFiles());
    for (int round = 0; round < 20; ++round) {
        MapDatasetPtr dataset = NewDataset();
        ASSERT_TRUE(dataset->Open(path.c_str(), 0));
        MapObjectPtr objects[3];
        dataset->CreateMapObject(objects[0], map.IdOf("Main Street"));
        dataset->CreateMapObject(objects[1], map.IdOf("Mill Lane"));
        dataset->CreateMapObject(objects[2], map.IdOf("Town Hall"));
        std::atomic<bool> started{false};
        std::thread reader([&] {
            started = true;
            for (int i = 0; i < 200; ++i) {
                for (const MapObjectPtr& o : objects) {
                    std::list<std::uint32_t> areas;
                    o->GetAreas(areas, 0);
                    o->GetCountryCode();
                    std::list<SignpostEntry> signposts;
                    o->GetSignposts(signposts);
                }
            }
        });
        while (!started) {
            std::this_thread::yield();
        }
        dataset.release();
        reader.join();
        std::list<std::uint32_t> areas;
        objects[0]->GetAreas(areas, 0);
        EXPECT_TRUE(areas.empty() || areas.front() == 0xFFFFFFFFu);
    }
}

TEST_P(MapDatasetFaultTest, AreaBoundsWaitForTheMapDataLock) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = Write(map.MapFiles());
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    const std::uint32_t town = map.AreaRefOf("Bramwick");

    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    GeoRectF bounds{0, 0, 0, 0};
    std::thread reader;
    {
        CriticalSectionGuard lock(GetMapDataLock());
        reader = std::thread([&] {
            dataset->GetAreaBounds(bounds, town);
            SetEvent(done);
        });
        // While another thread holds the lock (a close could be running), the read waits.
        EXPECT_EQ(WaitForSingleObject(done, 200), WAIT_TIMEOUT);
    }
    EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
    reader.join();
    CloseHandle(done);
    EXPECT_FLOAT_EQ(bounds.x0, 13.38f);
}

TEST_P(MapDatasetFaultTest, MissingOptionalTablesReportTheirErrors) {
    const FixtureMapWriter map(ParsedFixtureTown());
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(Write(map.MapFiles()).c_str(), 0));
    std::list<SignpostEntry> signposts;
    EXPECT_FALSE(dataset->GetSignposts(map.IdOf("Main Street"), signposts));
    EXPECT_EQ(LastError(), 20u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 1u);

    // A map without point-of-interest descriptions.
    FixtureMapWriter::Files files = map.MapFiles();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const auto& f) { return f.first == L"POIDescription.fsx"; }),
                files.end());
    ASSERT_TRUE(dataset->Open(Write(files, L"Plain").c_str(), 0));
    std::uint32_t flags = 0;
    dataset->GetTableFlags(flags);
    EXPECT_EQ(flags & 4u, 0u);
    DescriptionTextPtr description;
    dataset->GetDescription(description, map.IdOf("Town Hall"));
    EXPECT_TRUE(description.IsEmpty());
    EXPECT_EQ(LastError(), 21u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 1u);
}

// Every file under a host folder with its size.
std::map<std::string, std::uintmax_t> FolderListing(const std::string& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    }
    return files;
}

// The map folder may lie on a read-only card: opening, reading and closing the map
// creates and changes nothing in it.
TEST_P(MapDatasetFaultTest, OpeningAndReadingAMapWritesNothingIntoItsFolder) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = Write(map.MapFiles());
    const std::string folder = root_.HostPath(L"\\Town");
    const std::map<std::string, std::uintmax_t> before = FolderListing(folder);
    {
        MapDatasetPtr dataset = NewDataset();
        ASSERT_TRUE(dataset->Open(path.c_str(), 0));
        IMapObjectIteratorPtr it;
        dataset->QueryObjects(it, GeoRectF{13.3f, 52.4f, 13.6f, 52.6f}, 0, 0);
        ASSERT_FALSE(it.IsEmpty());
        MapObjectPtr object;
        dataset->CreateMapObject(object, map.IdOf("Main Street"));
        ASSERT_TRUE(object);
        EXPECT_STRNE(object->GetName(), L"");
        std::list<std::uint32_t> areas;
        object->GetAreas(areas, 0xFFFFFFFF);
        HouseNumberInfo houses;
        object->GetHouseNumberInfo(houses);
        dataset->Close();
    }
    EXPECT_EQ(FolderListing(folder), before);
}

// Table flags describe the level that is open: a level without the database, or no level,
// has none of the tables of the level opened before.
TEST_P(MapDatasetFaultTest, TableFlagsAreThoseOfTheOpenLevel) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = Write(map.MapFiles());
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    std::uint32_t flags = 0;
    dataset->GetTableFlags(flags);
    EXPECT_NE(flags & 4u, 0u);

    // Another dataset keeps a packed map mounted while this one changes levels.
    MapDatasetPtr holder = NewDataset();
    ASSERT_TRUE(holder->Open(path.c_str(), 0));
    ASSERT_TRUE(dataset->OpenLevel(L"\\Town\\Level1.rid", 20, 4));
    EXPECT_FALSE(dataset->HasDatabase());
    dataset->GetTableFlags(flags);
    EXPECT_EQ(flags, 0u);
    DescriptionTextPtr description;
    dataset->GetDescription(description, 128);
    EXPECT_EQ(LastError(), 21u);

    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    dataset->Close();
    dataset->GetTableFlags(flags);
    EXPECT_EQ(flags, 0u);
}

RUVATO_THREADED_SUITE(MapDatasetMountTest);

// A ".map" file that does not mount is refused with error 2, and a missing path with error
// 3; the level open before stays.
TEST(MapDatasetMountTest, AContainerThatDoesNotMountOrNoPathIsRefused) {
    TempDeviceRoot root;
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring good = WriteFixtureMap(root, map, true);
    root.WriteHostFile(L"\\Maps\\Broken.map", std::string("not a container at all"));
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(good.c_str(), 0));

    EXPECT_FALSE(dataset->Open(L"\\Maps\\Broken.map", 0));
    EXPECT_EQ(LastError(), 2u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 2u);
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), ModuleIds::MapDataset);
    EXPECT_EQ(MapContainerHolds::Holders(L"\\Maps\\Broken.map"), 0u);
    EXPECT_TRUE(dataset->IsOpen());
    // No path at all names no level.
    EXPECT_FALSE(dataset->Open(nullptr, 0));
    EXPECT_EQ(LastError(), 3u);
    EXPECT_TRUE(dataset->IsOpen());
    MapObjectPtr object;
    dataset->CreateMapObject(object, map.IdOf("Mill Lane"));
    ASSERT_FALSE(object.IsEmpty());
    EXPECT_STREQ(object->GetName(), L"Mill Lane");
}

// Letting go of one container never unmounts another, not even for a moment: a file of a
// container still held opens on another thread while containers come and go beside it.
TEST(MapDatasetMountTest, ReleasingOneContainerLeavesTheOthersMountedThroughout) {
    TempDeviceRoot root;
    const FixtureMapWriter map(ParsedFixtureTown());
    FixtureMapWriter::WritePacked(root, L"\\A\\A.map", map.MapFiles());
    FixtureMapWriter::WritePacked(root, L"\\B\\B.map", map.MapFiles());
    const std::wstring a = L"\\A\\A.map";
    const std::wstring b = L"\\B\\B.map";
    {
        CriticalSectionGuard lock(GetMapDataLock());
        ASSERT_TRUE(MapContainerHolds::Acquire(b));
    }
    std::atomic<bool> done{false};
    std::thread churn([&] {
        for (int round = 0; round < 2000; ++round) {
            CriticalSectionGuard lock(GetMapDataLock());
            if (MapContainerHolds::Acquire(a)) {
                MapContainerHolds::Release(a);
            }
        }
        done = true;
    });
    int opens = 0;
    int failures = 0;
    while (!done.load() || opens == 0) {
        HANDLE file = SfsOpen(L"\\B\\MapInfo.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
        ++opens;
        if (file == INVALID_HANDLE_VALUE) {
            ++failures;
        } else {
            SfsClose(file);
        }
    }
    churn.join();
    EXPECT_EQ(failures, 0) << "of " << opens << " opens";
    CriticalSectionGuard lock(GetMapDataLock());
    EXPECT_FALSE(SfsMountRegistry::IsRegistered(a.c_str()));
    EXPECT_TRUE(SfsMountRegistry::IsRegistered(b.c_str()));
    MapContainerHolds::Release(b);
    EXPECT_FALSE(SfsMountRegistry::IsRegistered(b.c_str()));
}

INSTANTIATE_TEST_SUITE_P(PlainAndPacked, MapDatasetFaultTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Folder"; });

} // namespace
