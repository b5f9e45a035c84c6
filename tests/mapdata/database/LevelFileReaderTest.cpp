#include "mapdata/database/LevelFileReader.h"

#include "mapdata/database/MapRelativePath.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const kMap = L"\\Storage Card\\Maps\\Town\\town.map";
const wchar_t* const kFolder = L"\\Storage Card\\Maps\\Town\\";

struct Level {
    std::wstring file;
    std::wstring day;
    std::wstring night;
    std::int32_t resolution;
    std::uint32_t ridCache;
    std::uint32_t datCache;

    bool operator==(const Level&) const = default;
};

std::vector<Level> ReadAll(LevelFileReader& reader) {
    std::vector<Level> levels;
    while (reader.ReadNext() && levels.size() < 10) {
        levels.push_back({reader.LevelFile(), reader.DayStyle(), reader.NightStyle(),
                          reader.Resolution(), reader.RidCacheSize(), reader.DatCacheSize()});
    }
    return levels;
}

std::wstring In(const wchar_t* name) {
    return std::wstring(kFolder) + name;
}

const char* const kLevelFile = "[PDA_Profile]\r\n"
                               "Level_0=level0.rid\r\n"
                               "Day_Style_0=styles\\day.mpl\r\n"
                               "Night_Style_0=styles\\night.mpl\r\n"
                               "Resolution_0=1\r\n"
                               "Rid_Cache_0=20\r\n"
                               "Level_2=level2.rid\r\n" // after a gap: never read
                               "[SP_Profile]\r\n"
                               "Level_0=sub\\level0.rid\r\n"
                               "Resolution_0=1\r\n"
                               "Level_1=sub\\level1.rid\r\n"
                               "Day_Style_1=day1.mpl\r\n"
                               "Resolution_1=5\r\n"
                               "Dat_Cache_1=4\r\n"
                               "[WIN_Profile]\r\n"
                               "Level_0=a.rid\r\n"
                               "Rid_Cache_0=-5\r\n"
                               "Dat_Cache_0=100000\r\n"
                               "Level_1=b.rid\r\n"
                               "Rid_Cache_1=1024\r\n"
                               "Dat_Cache_1=0\r\n";

} // namespace

TEST(LevelFileReader, ReadsTheLevelsOfAProfileUpToTheFirstGap) {
    TempDeviceRoot root;
    root.WriteHostFile(In(L"town.lvl"), kLevelFile);
    root.WriteHostFile(In(L"other.txt"), "x");
    struct Case {
        std::uint32_t profile;
        std::vector<Level> levels;
    };
    const Case cases[] = {
        // Missing cache keys give 50 and 10.
        {0, {{In(L"level0.rid"), In(L"styles\\day.mpl"), In(L"styles\\night.mpl"), 1, 20, 10}}},
        {1,
         {{In(L"sub\\level0.rid"), In(L""), In(L""), 1, 50, 10},
          {In(L"sub\\level1.rid"), In(L"day1.mpl"), In(L""), 5, 50, 4}}},
        // Cache sizes outside 1 to 1024 slots give the defaults.
        {2,
         {{In(L"a.rid"), In(L""), In(L""), 0, 50, 10},
          {In(L"b.rid"), In(L""), In(L""), 0, 1024, 10}}},
        {3, {}}, // no section name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        LevelFileReader reader(kMap, c.profile, GetMapSfsMount());
        EXPECT_EQ(reader.LevelFilePath(), In(L"town.lvl"));
        EXPECT_EQ(reader.Folder(), kFolder);
        EXPECT_FALSE(reader.IsInContainer());
        EXPECT_EQ(ReadAll(reader), c.levels);
        EXPECT_EQ(reader.NextLevel(), c.levels.size());
        EXPECT_FALSE(reader.ReadNext());
    }
    EXPECT_STREQ(LevelFileReader::SectionOfProfile(3), L"");
}

TEST(LevelFileReader, WithoutALevelFileThereIsNoLevel) {
    TempDeviceRoot root;
    root.WriteHostFile(In(L"town.map"), "not a container");
    LevelFileReader reader(kMap, 0, GetMapSfsMount());
    EXPECT_TRUE(reader.LevelFilePath().empty());
    EXPECT_FALSE(reader.ReadNext());
}

TEST(LevelFileReader, NamesThatLeadOutsideTheMapFolderAreRefused) {
    struct Case {
        const char* line;
        bool read;
    };
    const Case cases[] = {
        {"Level_0=level0.rid", true},
        {"Level_0=deeper\\still/level0.rid", true},
        {"Level_0=..level0.rid", true},
        {"Level_0=..\\Other\\level0.rid", false},
        {"Level_0=sub\\..\\..\\Other\\level0.rid", false},
        {"Level_0=sub/../level0.rid", false},
        {"Level_0=\\Windows\\level0.rid", false},
        {"Level_0=/Storage Card/level0.rid", false},
        {"Level_0=C:\\level0.rid", false},
        {"Level_0=sub\\..", false},
        {"Level_0=level0.rid\r\nDay_Style_0=..\\day.mpl", false},
        {"Level_0=level0.rid\r\nNight_Style_0=\\night.mpl", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDeviceRoot root;
        root.WriteHostFile(In(L"town.lvl"), std::string("[PDA_Profile]\r\n") + c.line + "\r\n");
        LevelFileReader reader(kMap, 0, GetMapSfsMount());
        EXPECT_EQ(reader.ReadNext(), c.read);
    }
    EXPECT_TRUE(IsInsideMapFolder(L""));
    EXPECT_TRUE(IsInsideMapFolder(L"a.b\\c"));
    EXPECT_FALSE(IsInsideMapFolder(L".."));
}

TEST(LevelFileReader, FindsTheLevelFileInTheMountedMapContainer) {
    TempDeviceRoot root;
    SfsContainerWriter container;
    container.Add(L"readme.txt", {'x'});
    container.Add(L"OLD.LVL", {'x'}); // the extension is compared in its case
    const std::string text = "[WIN_Profile]\r\nLevel_0=level0.rid\r\nResolution_0=20\r\n";
    container.Add(L"town.lvl", std::vector<std::uint8_t>(text.begin(), text.end()));
    root.WriteHostFile(kMap, container.Build().bytes);
    SfsMountPtr& mount = GetMapSfsMount();
    ASSERT_TRUE(mount->Mount(kMap));

    LevelFileReader reader(kMap, 2, mount);
    EXPECT_TRUE(reader.IsInContainer());
    EXPECT_EQ(reader.LevelFileName(), L"town.lvl");
    EXPECT_EQ(reader.LevelFilePath(), In(L"town.lvl"));
    ASSERT_TRUE(reader.ReadNext());
    EXPECT_EQ(reader.LevelFile(), In(L"level0.rid"));
    EXPECT_EQ(reader.Resolution(), 20);
    EXPECT_FALSE(reader.ReadNext());
    EXPECT_TRUE(mount->UnmountAll());
}
