/*
 * Checks how one chosen map path is turned into the TMC, routing and level file paths, and which
 * paths are refused. Each test starts from its own temporary device root with a complete database
 * folder, an incomplete one and a map container, and gives every settings object the same ini
 * path. An accepted path reaches that ini file, so the tests look for it through Stored or through
 * a second object. The file dialog's answer is set outside the settings object, so the fixture
 * clears it when a test ends.
 */
#include "navlib/DataFolderSettings.h"

#include "framework/config/ProfileFunctions.h"
#include "platform/user/FileDialog.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t kIni[] = L"\\Program\\NavLib.ini";

class DataFolderSettingsTest : public ::testing::Test {
protected:
    DataFolderSettingsTest() {
        // A database folder, a folder without "maps", and a single map container.
        root.MakeHostFolder(L"\\Program");
        root.WriteHostFile(L"\\Data\\Europe\\vov\\net.rd", "rd");
        root.WriteHostFile(L"\\Data\\Europe\\maps\\europe.lvl", "lvl");
        root.MakeHostFolder(L"\\Data\\Europe\\db");
        root.MakeHostFolder(L"\\Data\\Europe\\tmc");
        root.WriteHostFile(L"\\Data\\Half\\vov\\net.rd", "rd");
        SfsContainerWriter container;
        container.Add(L"town.lvl", std::vector<std::uint8_t>{'l', 'v', 'l'});
        root.WriteHostFile(L"\\Data\\Single\\TOWN.MAP", container.Build().bytes);
        // Has the right extension but plain text inside, so refusing it takes a look at the
        // content and not just the name.
        root.WriteHostFile(L"\\Data\\Single\\fake.map", "not a container");
    }
    // An answer left set would reach a later test, whose first dialog call expects a cancelled
    // dialog.
    ~DataFolderSettingsTest() override { platform::SetOpenFileNameAnswer(nullptr); }

    std::wstring Stored(const wchar_t* section, const wchar_t* key) {
        std::wstring value;
        // The default text tells a missing key apart from one stored as an empty string.
        GetIniString(value, section, key, kIni, L"<none>");
        return value;
    }

    TempDeviceRoot root;
};

TEST_F(DataFolderSettingsTest, DatabaseFolderWithTrailingSeparatorDerivesItsPaths) {
    DataFolderSettings settings(kIni, L"\\GPS\\duzed.ini");
    EXPECT_EQ(std::wstring(settings.getMapPath()), L"");
    ASSERT_TRUE(settings.setMapFile(L"\\Data\\Europe\\"));
    EXPECT_EQ(std::wstring(settings.getMapPath()), L"\\Data\\Europe");
    // The comparison is on exact text: the folder loses its trailing backslash, then "/tmc" is
    // joined with a forward slash.
    EXPECT_EQ(std::wstring(settings.getTmcDataPath()), L"\\Data\\Europe/tmc");
    EXPECT_EQ(std::wstring(settings.getRoutingDataPath()), L"\\Data\\Europe/vov\\net.rd");
    EXPECT_EQ(std::wstring(settings.getLevelFilePath()), L"\\Data\\Europe/maps\\europe.lvl");
    EXPECT_TRUE(settings.isDatabaseFolder());
    EXPECT_EQ(Stored(L"DB", L"FileName"), L"\\Data\\Europe");
    EXPECT_EQ(std::wstring(settings.getGpsSettingsPath()), L"\\GPS\\duzed.ini");
    EXPECT_EQ(std::wstring(settings.getSettingsFilePath()), kIni);

    // Reloaded from the settings file.
    DataFolderSettings again(kIni, L"");
    EXPECT_EQ(std::wstring(again.getLevelFilePath()), L"\\Data\\Europe/maps\\europe.lvl");
    const std::wstring gps = again.getGpsSettingsPath();
    // The last nine characters are exactly "duzed.ini", so the folder before it stays open. A path
    // shorter than nine would make the subtraction wrap and substr throw.
    EXPECT_EQ(gps.substr(gps.size() - 9), L"duzed.ini");
}

TEST_F(DataFolderSettingsTest, MapContainerInCapitalsIsTakenAsAMapFile) {
    DataFolderSettings settings(kIni, L"");
    ASSERT_TRUE(settings.setMapFile(L"\\Data\\Single\\TOWN.MAP"));
    EXPECT_EQ(std::wstring(settings.getRoutingDataPath()), L"\\Data\\Single\\TOWN.MAP");
    EXPECT_EQ(std::wstring(settings.getLevelFilePath()), L"\\Data\\Single\\TOWN.MAP");
    // For a container the TMC path is its folder with the trailing separator kept, and no "tmc" is
    // added.
    EXPECT_EQ(std::wstring(settings.getTmcDataPath()), L"\\Data\\Single\\");
    EXPECT_FALSE(settings.isDatabaseFolder());
    EXPECT_EQ(Stored(L"DB", L"FileName"), L"\\Data\\Single\\TOWN.MAP");

    EXPECT_TRUE(settings.setDatabaseFolder(L"\\Data\\Single\\TOWN.MAP"));
    EXPECT_EQ(std::wstring(settings.getSelectedMapFile()), L"\\Data\\Single\\TOWN.MAP");
}

TEST_F(DataFolderSettingsTest, RejectedPathsKeepTheDerivedPathsAndTheStoredKey) {
    DataFolderSettings settings(kIni, L"");
    ASSERT_TRUE(settings.setMapFile(L"\\Data\\Europe"));
    // Three different reasons to refuse: no "maps" folder, a file that is no container, and a path
    // that does not exist.
    const wchar_t* rejected[] = {L"\\Data\\Half", L"\\Data\\Single\\fake.map", L"\\Nowhere"};
    for (const wchar_t* path : rejected) {
        EXPECT_FALSE(settings.setMapFile(path)) << path;
        EXPECT_EQ(std::wstring(settings.getMapPath()), path); // holds the rejected text
        EXPECT_EQ(std::wstring(settings.getTmcDataPath()), L"\\Data\\Europe/tmc");
        EXPECT_EQ(Stored(L"DB", L"FileName"), L"\\Data\\Europe");
    }
    EXPECT_FALSE(settings.setMapFile(L""));
    EXPECT_FALSE(settings.setMapFile(nullptr));
    // Only the selected map file changes for a path that is no map container.
    EXPECT_FALSE(settings.setDatabaseFolder(L"\\Data\\Europe"));
    EXPECT_EQ(std::wstring(settings.getSelectedMapFile()), L"\\Data\\Europe");
    EXPECT_EQ(std::wstring(settings.getTmcDataPath()), L"\\Data\\Europe/tmc");
}

TEST_F(DataFolderSettingsTest, ChoosingALevelFileSelectsItsDatabaseFolder) {
    DataFolderSettings settings(kIni, L"");
    EXPECT_FALSE(settings.chooseMapFile()); // cancelled
    // The level file lies two steps below the database folder, so "\maps\europe.lvl" must be cut
    // off to give "\Data\Europe".
    platform::SetOpenFileNameAnswer(L"\\Data\\Europe\\maps\\europe.lvl");
    ASSERT_TRUE(settings.chooseMapFile());
    EXPECT_EQ(std::wstring(settings.getMapPath()), L"\\Data\\Europe");
    platform::SetOpenFileNameAnswer(L"\\Data\\Single\\TOWN.MAP");
    ASSERT_TRUE(settings.chooseMapFile());
    EXPECT_EQ(std::wstring(settings.getMapPath()), L"\\Data\\Single\\TOWN.MAP");
}

TEST_F(DataFolderSettingsTest, SoundFolderIsAskedOnlyWhileNoneIsSet) {
    {
        DataFolderSettings settings(kIni, L"");
        EXPECT_EQ(std::wstring(settings.chooseSoundFolder()), L""); // cancelled
        platform::SetOpenFileNameAnswer(L"\\Voices");
        // The inner scope destroys the first object, so the next one can know "\Voices" only from
        // what was stored.
        EXPECT_EQ(std::wstring(settings.chooseSoundFolder()), L"\\Voices");
    }
    DataFolderSettings settings(kIni, L"");
    // A different answer exposes an unwanted dialog: the result would then be "\Other".
    platform::SetOpenFileNameAnswer(L"\\Other");
    EXPECT_EQ(std::wstring(settings.chooseSoundFolder()), L"\\Voices"); // no dialog
    settings.setValue(7);
    EXPECT_EQ(settings.getValue(), 7u);
    // A new object on the same ini file still reads 0, so setValue has not stored the 7 there.
    EXPECT_EQ(DataFolderSettings(kIni, L"").getValue(), 0u);
}

} // namespace
