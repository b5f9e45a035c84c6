/*
 * Checks when settings sections open, rewrite and release one ini file in a temporary device root.
 * The usual path is that a document section binds and loads, a second section takes over its
 * values and is edited, and ApplyChanged on the document takes the differences and tells whether
 * they were saved. Flush then brings the result to the disk, where the tests compare the raw text.
 * Bound sections share the file through the profile manager, which closes it on the last release,
 * so the inner blocks that end a section's life are part of what is tested.
 */
#include "ui/shell/PreferenceSection.h"

#include "framework/config/CProfileManager.h"
#include "framework/config/ProfileErrors.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/IErrorInfo.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/DisplaySection.h"
#include "ui/shell/MapviewSection.h"
#include "ui/shell/RoutingOptionsSection.h"
#include "ui/shell/StrVanSection.h"
#include "ui/shell/VolumeSection.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

const std::wstring kPrefs = L"\\Config\\prefs.ini";

// A settings file as the device writes it, with comments and keys in an order of their own.
constexpr char kSettings[] = "; settings of the device\r\n"
                             "[Display]\r\n"
                             "lastskin = Night\r\n"
                             "; levels 1 to 8\r\n"
                             "brightnessday = 6\r\n"
                             "darken = 0\r\n"
                             "[Mapview]\r\n"
                             "ShowPOIs=0\r\n"
                             "ShowToolbar=1\r\n"
                             "[volume]\r\n"
                             "volume = 70\r\n";

// Gives 0 when stat fails. A file replaced by a new one normally gets another inode even if its
// text is the same, which a comparison of contents alone would not show.
ino_t Inode(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 ? info.st_ino : 0;
}

class PreferenceSectionTest : public ::testing::Test {
protected:
    // Every test starts from the same text, including its key spelling and its uneven spacing
    // around the equals signs, since some tests compare the file byte for byte.
    void SetUp() override { root.WriteHostFile(kPrefs, std::string(kSettings)); }

    // Whether the profile manager holds the file open: an open file answers its value.
    bool FileOpen() const {
        // A closed file answers the default of -1. The check relies on the 70 in kSettings, so it
        // would report a closed file after a test changed the volume.
        return CProfileManager::GetInstance()->ReadInt(kPrefs, L"volume", L"volume", -1) == 70;
    }

    TempDeviceRoot root;
};

TEST_F(PreferenceSectionTest, BindingTheBoundPathAgainTakesNoSecondReference) {
    {
        VolumeSection section;
        section.SetFile(kPrefs);
        // With a second reference, the single release at the end of the block would leave the file
        // open and the check after it would fail.
        section.SetFile(kPrefs);
        EXPECT_TRUE(section.IsFileOpen());
        EXPECT_TRUE(FileOpen());
    }
    EXPECT_FALSE(FileOpen()) << "one release closed it: only one reference was taken";
}

TEST_F(PreferenceSectionTest, ADestroyedWorkingCopyLeavesTheFileOpen) {
    DisplaySection document;
    document.SetFile(kPrefs);
    document.Load();
    {
        DisplaySection copy;
        // Assign carries the path along with the values, so the copy is bound without a SetFile of
        // its own.
        copy.Assign(document);
        EXPECT_EQ(copy.GetPath(), kPrefs);
        EXPECT_EQ(copy.lastSkin, L"Night");
    }
    EXPECT_TRUE(FileOpen());
    // Loads again after the copy is gone, which shows that the document's own reference still
    // serves reads.
    document.Load();
    EXPECT_EQ(document.brightnessDay, 6);
}

TEST_F(PreferenceSectionTest, AnIdenticalCopyWritesNothing) {
    // Taken before a section binds the file, so that a rewrite at any later step would show.
    const ino_t before = Inode(root.HostPath(kPrefs));
    {
        MapviewSection document;
        document.SetFile(kPrefs);
        document.Load();
        MapviewSection copy;
        copy.Assign(document);
        EXPECT_FALSE(document.ApplyChanged(copy));
        copy.showPois = !copy.showPois;
        // ApplyChanged compares values and keeps no record of edits: a switch flipped twice equals
        // the document's and counts as unchanged.
        copy.showPois = !copy.showPois; // edited back
        EXPECT_FALSE(document.ApplyChanged(copy));
    }
    // Not even the file's last release rewrote it.
    EXPECT_EQ(root.ReadHostFile(kPrefs), kSettings);
    // Together with the text check this rules out even a rewrite with identical contents.
    EXPECT_EQ(Inode(root.HostPath(kPrefs)), before);
}

TEST_F(PreferenceSectionTest, AChangedCopyRewritesOnlyItsKeys) {
    DisplaySection document;
    document.SetFile(kPrefs);
    document.Load();
    DisplaySection copy;
    copy.Assign(document);
    copy.brightnessDay = 3;
    // The settings file has no Sense key, so this change has to add a line, while brightnessDay
    // only replaces its 6 by 3.
    copy.sense = 1;
    ASSERT_TRUE(document.ApplyChanged(copy));
    EXPECT_EQ(document.brightnessDay, 3);
    // The file is still bound here, so the pending change is written out before the host file is
    // read.
    document.Flush();
    // The changed key in place, the new one at the end of its section; comments, order and
    // the other sections as they were.
    EXPECT_EQ(root.ReadHostFile(kPrefs), "; settings of the device\r\n"
                                         "[Display]\r\n"
                                         "lastskin = Night\r\n"
                                         "; levels 1 to 8\r\n"
                                         "brightnessday = 3\r\n"
                                         "darken = 0\r\n"
                                         "Sense = 1\r\n"
                                         "[Mapview]\r\n"
                                         "ShowPOIs=0\r\n"
                                         "ShowToolbar=1\r\n"
                                         "[volume]\r\n"
                                         "volume = 70\r\n");
}

TEST_F(PreferenceSectionTest, TheGeneralSectionAppliesEveryKeyButFirstRunWhichSaveWrites) {
    StrVanSection document;
    document.SetFile(kPrefs);
    document.Load();
    // The copy constructor has to take over the path as Assign does; the next check relies on it.
    StrVanSection copy(document);
    EXPECT_EQ(copy.GetPath(), kPrefs);
    // This change must be ignored by ApplyChanged: the document's firstRun stays true and no
    // firstrun key appears. Only lastFederal makes the call return true.
    copy.firstRun = false;
    copy.lastFederal = L"BY";
    ASSERT_TRUE(document.ApplyChanged(copy));
    document.Flush();
    std::string text = root.ReadHostFile(kPrefs);
    // The file had no [StrVan] section, so it is created, and LastFederal comes directly under its
    // heading because no other key was written.
    EXPECT_NE(text.find("[StrVan]\r\nLastFederal = BY\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("firstrun"), std::string::npos);
    EXPECT_TRUE(document.firstRun);

    document.firstRun = false;
    // Unlike ApplyChanged, Save also writes values that never changed, such as the default
    // hometarget.
    document.Save();
    document.Flush();
    text = root.ReadHostFile(kPrefs);
    EXPECT_NE(text.find("firstrun = 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("hometarget = -|-|-|-|-|-|-|-|-|-|-|-|-|\r\n"), std::string::npos);
}

TEST(PreferenceSectionNoFileTest, WithoutTheFileTheDefaultsLoadAndOnlyWrittenKeysAppear) {
    TempDeviceRoot root;
    // Only the folder is made. Binding a file that does not exist yet works as long as its folder
    // does.
    root.MakeHostFolder(L"\\Config");
    {
        StrVanSection general;
        RoutingOptionsSection routing;
        MapviewSection map;
        general.SetFile(kPrefs);
        routing.SetFile(kPrefs);
        map.SetFile(kPrefs);
        general.Load();
        routing.Load();
        map.Load();
        EXPECT_EQ(general.skinPath, L"\\Programme\\Holvane\\Strivane4\\Skins");
        EXPECT_EQ(general.lastVisibleArea, L"-|-|-|-|");
        EXPECT_TRUE(general.firstRun);
        EXPECT_EQ(routing.routeType, 1);
        EXPECT_EQ(routing.speedProfiles.selectedIndex, 1);
        EXPECT_EQ(routing.speedProfiles.GetProfileTable().toText(),
                  L"1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30|20");
        EXPECT_EQ(map.arrowMovingMap, 0x0000FF);

        MapviewSection copy;
        copy.Assign(map);
        copy.showToolbar = false;
        // One switch differs, so one key is written. The other defaults loaded above, and the
        // general and routing sections, leave no trace in the new file.
        ASSERT_TRUE(map.ApplyChanged(copy));
        map.Flush();
    }
    EXPECT_EQ(root.ReadHostFile(kPrefs), "[Mapview]\r\nShowToolbar = 0\r\n");
}

TEST(PreferenceSectionNoFileTest, ApplyingToAFileThatFailedToOpenIsNeverReportedAsSaved) {
    TempDeviceRoot root;
    const std::wstring unreachable = L"\\Missing\\prefs.ini"; // no such folder
    VolumeSection document;
    // The open fails because the folder is missing, yet the section keeps the path and Load still
    // gives the default volume of 50.
    document.SetFile(unreachable);
    EXPECT_FALSE(document.IsFileOpen());
    EXPECT_EQ(document.GetPath(), unreachable);
    document.Load();
    EXPECT_EQ(document.volume, 50);

    VolumeSection copy(document);
    copy.volume = 80;
    // Overwrites the thread's error record with zeros, so the error checked below has to come from
    // ApplyChanged and not from the failed SetFile.
    ReportModuleError(0, 0, 0, nullptr, nullptr, 0);
    // False here does not mean that nothing changed: the document takes the 80, but it could not
    // be saved.
    EXPECT_FALSE(document.ApplyChanged(copy));
    EXPECT_EQ(document.volume, 80) << "the value is taken for this session";
    IErrorInfo* error = GetThreadErrorInfo();
    // Stops before the pointer is used when no error was recorded.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), ProfileError::kModuleId);
    EXPECT_EQ(error->GetErrorCode(), static_cast<std::uint32_t>(ProfileError::kOpenFailed));
    EXPECT_EQ(std::wstring(error->GetText()), unreachable);
    EXPECT_FALSE(root.HostFileExists(unreachable));
}

} // namespace
