#include "addressindex/AddressTables.h"
#include "addressindex/AddressKeys.h"

#include "mapdata/index/IndexFile.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/AddressTablesWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// The table of the writer's files with the name, opened as an index file.
bool OpenTable(const TempDeviceRoot& root, const AddressTablesWriter& writer, const wchar_t* name,
               IndexFile& file) {
    for (const auto& [fileName, bytes] : writer.TableFiles()) {
        if (fileName == name) {
            root.WriteHostFile(std::wstring(L"\\t\\") + name, bytes);
            return file.Open((std::wstring(L"\\t\\") + name).c_str());
        }
    }
    return false;
}

RUVATO_THREADED_SUITE(AddressTablesTest);

TEST(AddressTablesTest, PoiNamesEndWithTheirField) {
    TempDeviceRoot root;
    AddressTablesWriter writer;
    const std::string full(64, 'N'); // fills the field: no terminator before the id
    writer.AddGlobalPoi({49, 7001, full, 0x41414141u, 0x4242});
    writer.AddGlobalPoi({49, 7002, "Short", 5, 101});
    IndexFile pois;
    ASSERT_TRUE(OpenTable(root, writer, AddressTableFiles::kGlobalPois, pois));
    std::vector<std::wstring> names;
    for (RecordIterator at = pois.IteratorAt(0); at.IsValid(); at.Next()) {
        names.push_back(GlobalPoiName(at.Record(), at.RecordSize()));
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::wstring(64, L'N')) << "the id and language are not part of it";
    EXPECT_EQ(names[1], L"Short");

    // Records cut short, and no record.
    std::uint8_t record[AddressTableLayout::kPoiRecordSize] = {};
    for (std::size_t i = 4; i < sizeof record; ++i) {
        record[i] = 'X';
    }
    EXPECT_EQ(GlobalPoiName(record, 10), L"XXXXXX");
    EXPECT_EQ(GlobalPoiName(record, 4), L"");
    EXPECT_EQ(GlobalPoiName(nullptr, 74), L"");
}

// Every layout of "PLZes.fsr" opens and answers by code; the fields a layout lacks read as
// country 0, no city and (layout 0) no rectangle.
TEST(AddressTablesTest, PostalCodeLayouts) {
    struct Case {
        std::uint32_t layout;
        std::uint16_t country; // asked
        bool hasRect;
        bool hasCity;
    };
    const Case cases[] = {
        {0, 0, false, false}, {1, 0, true, false}, {2, 49, true, false}, {3, 49, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout);
        StreetIndexMap map([&c](FixtureMapWriter::Files& files) {
            AddressTablesWriter tables;
            tables.SetPostalLayout(c.layout);
            tables.AddPostalCode({49, "54321", 77, {1.0f, 2.0f, 3.0f, 4.0f}});
            tables.AddPostalCode({49, "54329", 78, {5.0f, 6.0f, 7.0f, 8.0f}});
            for (auto& [name, bytes] : tables.TableFiles()) {
                if (name == AddressTableFiles::kPostalCodes) {
                    StreetIndexMap::Drop(files, name);
                    files.emplace_back(name, bytes);
                }
            }
        });
        StreetIndexModule& module = map.Module();
        ASSERT_TRUE(module.Open(map.LevelPath().c_str()));
        std::uint32_t flags = 0;
        module.GetTableFlags(flags);
        EXPECT_NE(flags & StreetTableFlags::kPostalCodes, 0u);

        PostalCodeCursorPtr cursor;
        module.FindPostalCodes(cursor, L"5432", c.country);
        ASSERT_TRUE(cursor);
        ASSERT_TRUE(cursor->HasCurrent());
        PostalCodeRecordPtr code;
        cursor->GetCurrent(code);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->GetPostalCode(), L"54321");
        EXPECT_EQ(code->GetCityId(), c.hasCity ? 77u : 0xFFFFFFFFu);
        GeoRectF rect{};
        code->GetRectangle(rect);
        EXPECT_EQ(rect.x0, c.hasRect ? 1.0f : 0.0f);
        EXPECT_EQ(rect.y1, c.hasRect ? 4.0f : 0.0f);
        EXPECT_TRUE(cursor->Next());
        EXPECT_FALSE(cursor->Next());
        EXPECT_FALSE(cursor->HasCurrent());

        module.GetPostalCodeArea(rect, c.country, L"54329", 0xFFFFFFFFu);
        EXPECT_EQ(rect.x1, c.hasRect ? 7.0f : 0.0f);
    }
}

// A search on another thread copies the scope while it is changed: every copy is one of
// the scopes set, never a mix of two.
TEST(AddressTablesTest, ScopeCopiesNeverMixTwoScopes) {
    StreetIndexMap map;
    StreetIndexModule& module = map.Module();
    SearchScope a;
    a.typeSet = {1, 2, 3, 4, 5, 6, 7, 8};
    a.matchMode = 1;
    SearchScope b;
    b.rangeStart = 7000;
    b.rangeEnd = 7100;
    b.matchMode = 2;
    b.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::atomic<int> copies{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const SearchScope s = module.GetSearchScope();
            const bool isA =
                s.typeSet == a.typeSet && s.matchMode == 1 && s.rangeStart == a.rangeStart;
            const bool isB = s.typeSet.empty() && s.matchMode == 2 && s.rangeStart == 7000 &&
                             s.SkipsSmallPlaces();
            const bool isDefault = s.typeSet.empty() && s.matchMode == 0;
            if (!isA && !isB && !isDefault) {
                ++mixed;
            }
            ++copies;
        }
    });
    for (int i = 0; i < 20000; ++i) {
        module.SetSearchScope(i % 2 == 0 ? a : b);
    }
    // Let the reader copy at least a few times before it stops (bounded wait).
    for (int spin = 0; copies.load() < 10 && spin < 1000000; ++spin) {
        std::this_thread::yield();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GE(copies.load(), 10);
}

} // namespace
