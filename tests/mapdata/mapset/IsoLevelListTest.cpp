#include "mapdata/mapset/IsoLevelList.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/mapset/DataFileCursor.h"
#include "mapdata/mapset/IsoLevelNames.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IsoLevelFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

iso_writer::Polygon Square(float x, float y, std::int16_t palette) {
    iso_writer::Polygon p;
    p.palette = palette;
    p.points = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
    return p;
}

iso_writer::File TwoByTwo() {
    iso_writer::File f;
    f.x0 = 12.0f; // swapped on file: loading puts the rectangle in order
    f.x1 = 10.0f;
    f.y0 = 50.0f;
    f.y1 = 52.0f;
    f.pointCount = 40;
    for (int i = 0; i < 4; ++i)
        f.cells.push_back(Square(10.0f + i % 2, 50.0f + i / 2, static_cast<std::int16_t>(i % 3)));
    f.cells[3].nested.push_back(Square(11.25f, 51.25f, 2));
    f.palette = {0x0000FF, 0x00FF00, 0xFF0000};
    return f;
}

class IsoLevelListTest : public ::testing::Test {
protected:
    IsoLevelListTest() { CreateBlockCache(cache_, 1024); }
    std::wstring Write(const std::wstring& name, const std::vector<std::uint8_t>& bytes) {
        root_.WriteHostFile(L"\\Maps\\Iso\\" + name, bytes);
        return L"\\Maps\\Iso\\" + name;
    }
    TempDeviceRoot root_;
    BlockCachePtr cache_;
};

TEST_F(IsoLevelListTest, LoadsTheHeaderAndTheCellsReadThroughTheCursor) {
    const iso_writer::File f = TwoByTwo();
    IsoLevelLayer layer(cache_);
    ASSERT_TRUE(layer.Load(Write(L"a.iso", iso_writer::WriteFile(f))));
    EXPECT_EQ(layer.Bounds().x0, 10.0f);
    EXPECT_EQ(layer.Bounds().x1, 12.0f);
    EXPECT_EQ(layer.CellWidth(), 1.0f);
    EXPECT_EQ(layer.Cells(), iso_writer::CellOffsets(f));
    EXPECT_EQ(layer.Palette().size(), 3u);
    EXPECT_NE(layer.Background(), nullptr);
    EXPECT_EQ(layer.PointBuffer().size(), 40u);

    // The last cell: its record, four vertices, then the nested square.
    DataFileCursor cursor(layer.File());
    cursor.SeekPosition(layer.Cells()[3] / 8);
    ASSERT_NE(cursor.Unit(), nullptr);
    EXPECT_EQ(ReadLeInt16(cursor.Unit()), 4);
    EXPECT_EQ(ReadLeInt16(cursor.Unit() + 2), 0);
    EXPECT_EQ(ReadLeInt16(cursor.Unit() + 6), 1);
    cursor.SeekPosition(layer.Cells()[3] / 8 + 1);
    EXPECT_EQ(ReadLeFloat(cursor.Unit()), 11.0f);
    EXPECT_EQ(ReadLeFloat(cursor.Unit() + 4), 51.0f);
    cursor.SeekPosition(layer.Cells()[3] / 8 + 5);
    EXPECT_EQ(ReadLeInt16(cursor.Unit() + 2), 2) << "the nested record's palette index";
}

TEST_F(IsoLevelListTest, TheCursorAdvancesAcrossPageEnds) {
    iso_writer::File f;
    f.x1 = 100.0f;
    for (int i = 0; i < 3000; ++i) // the cell offsets fill more than one page
        f.cells.push_back(Square(static_cast<float>(i % 100), static_cast<float>(i / 100), 0));
    f.palette = {1, 2, 3};
    IsoLevelLayer layer(cache_);
    ASSERT_TRUE(layer.Load(Write(L"advance.iso", iso_writer::WriteFile(f))));
    struct Case {
        std::uint32_t from, by;
    };
    for (const Case c : {Case{0, 0}, Case{5, 3}, Case{1020, 10}, Case{1023, 1}, Case{100, 2048}}) {
        DataFileCursor moved(layer.File());
        moved.SeekPosition(c.from);
        moved.AdvanceFraction(c.by);
        DataFileCursor direct(layer.File());
        direct.SeekPosition(c.from + c.by);
        EXPECT_EQ(moved.Index(), direct.Index()) << c.from << " + " << c.by;
        ASSERT_NE(direct.Unit(), nullptr) << c.from << " + " << c.by;
        ASSERT_NE(moved.Unit(), nullptr) << c.from << " + " << c.by;
        EXPECT_EQ(std::memcmp(moved.Unit(), direct.Unit(), 8), 0) << c.from << " + " << c.by;
    }
    // Past the end of the file the cursor stands nowhere.
    DataFileCursor far(layer.File());
    far.SeekPosition(0);
    far.AdvanceFraction(0xFFFFFFFFu);
    EXPECT_EQ(far.Unit(), nullptr);
}

TEST_F(IsoLevelListTest, AHeaderLongerThanItsFirstPageIsReadWhole) {
    iso_writer::File f;
    f.x1 = 100.0f;
    for (int i = 0; i < 3000; ++i) // 3000 offsets: the header runs into the second page
        f.cells.push_back(Square(static_cast<float>(i % 100), static_cast<float>(i / 100), 0));
    f.palette = {1, 2, 3, 4, 5};
    IsoLevelLayer layer(cache_);
    ASSERT_TRUE(layer.Load(Write(L"big.iso", iso_writer::WriteFile(f))));
    EXPECT_EQ(layer.Cells(), iso_writer::CellOffsets(f));
    EXPECT_EQ(layer.Palette().size(), 5u);
}

TEST_F(IsoLevelListTest, DamagedFilesAreRefused) {
    struct Case {
        const char* what;
        iso_writer::File file;
        std::size_t cut; // 0: whole
    };
    std::vector<Case> cases;
    Case magic{"magic", TwoByTwo(), 0};
    magic.file.magic = 0x22112001;
    cases.push_back(magic);
    Case cells{"cell count beyond the file", TwoByTwo(), 0};
    cells.file.cellCountOverride = 0x3FFFFFFF;
    cases.push_back(cells);
    Case palette{"palette beyond the file", TwoByTwo(), 0};
    palette.file.paletteCountOverride = 0xFFFFFFF0;
    cases.push_back(palette);
    Case points{"point buffer beyond the file", TwoByTwo(), 0};
    points.file.pointCount = 0x7FFFFFFF;
    cases.push_back(points);
    cases.push_back({"empty", TwoByTwo(), 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = iso_writer::WriteFile(c.file);
        if (c.cut != 0)
            bytes.resize(c.cut - 1);
        IsoLevelList list(cache_);
        EXPECT_FALSE(list.Add(Write(L"bad.iso", bytes), 10));
        EXPECT_TRUE(list.Levels().empty());
    }
    IsoLevelList list(cache_);
    EXPECT_FALSE(list.Add(L"\\Maps\\Iso\\missing.iso", 10));
}

TEST_F(IsoLevelListTest, CursorPositionsAndTheLevelForAScale) {
    iso_writer::File f = TwoByTwo();
    std::vector<std::uint8_t> bytes = iso_writer::WriteFile(f);
    bytes.resize(8192 + 16, 0xAB); // a second page with two units
    bytes[1023 * 8] = 0x11;
    bytes[1024 * 8] = 0x22;
    IsoLevelList list(cache_);
    ASSERT_TRUE(list.Add(Write(L"a.iso", bytes), 10));
    ASSERT_TRUE(list.Add(Write(L"b.iso", iso_writer::WriteFile(f)), 50));
    DataFileCursor cursor(list.Levels().front().layer->File());
    cursor.SeekPosition(1023);
    ASSERT_NE(cursor.Unit(), nullptr);
    EXPECT_EQ(cursor.Index(), 1023u);
    EXPECT_EQ(cursor.Unit()[0], 0x11);
    cursor.SeekPosition(1024);
    ASSERT_NE(cursor.Unit(), nullptr);
    EXPECT_EQ(cursor.Index(), 0u);
    EXPECT_EQ(cursor.Unit()[0], 0x22);
    cursor.SeekPosition(2048); // page 2 is past the end
    EXPECT_EQ(cursor.Unit(), nullptr);

    EXPECT_EQ(list.ForScale(10.0f), nullptr);
    EXPECT_EQ(list.ForScale(20.0f), &list.Levels().front());
    EXPECT_EQ(list.ForScale(100.0f), &list.Levels().back());
    list.Clear();
    EXPECT_TRUE(list.Levels().empty());
}

TEST_F(IsoLevelListTest, NamesComeFromTheProfileSectionUpToTheFirstMissingKey) {
    root_.WriteHostFile(L"\\Maps\\Iso\\Iso.lvl",
                        std::string("[PDA_Profile]\r\nLevel_0=x.rid\r\nIso_Level_0=a.iso\r\n"
                                    "Iso_Resolution_0=10\r\nIso_Level_1=b.iso\r\n"
                                    "Iso_Level_2=..\\other.iso\r\nIso_Level_3=c.iso\r\n"
                                    "[WIN_Profile]\r\nIso_Level_0=w.iso\r\n"));
    LevelFileReader reader(L"\\Maps\\Iso\\Iso.lvl", 0, SfsMountPtr());
    IsoLevelNames names(reader);
    ASSERT_TRUE(names.Next());
    EXPECT_EQ(names.Path(), L"\\Maps\\Iso\\a.iso");
    EXPECT_EQ(names.Resolution(), 10);
    ASSERT_TRUE(names.Next());
    EXPECT_EQ(names.Path(), L"\\Maps\\Iso\\b.iso");
    EXPECT_EQ(names.Resolution(), 0);
    EXPECT_FALSE(names.Next()) << "a name outside the map folder ends the list";
}

} // namespace
