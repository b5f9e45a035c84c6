#include "framework/config/CIniFile.h"

#include "tests/framework/config/IniTestFolder.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

const std::wstring kPath = L"\\Settings\\ui.ini";

struct Step {
    enum Kind { Read, Write, LoadAll, LoadSection } kind;
    std::wstring section;
    std::wstring key;
    std::wstring value; // read: the value expected; write: the value written
    bool found = true;  // read: whether the key is expected to be found
};

Step Read(std::wstring section, std::wstring key, std::wstring value) {
    return Step{Step::Read, std::move(section), std::move(key), std::move(value), true};
}
Step Missing(std::wstring section, std::wstring key) {
    return Step{Step::Read, std::move(section), std::move(key), L"", false};
}
Step Write(std::wstring section, std::wstring key, std::wstring value) {
    return Step{Step::Write, std::move(section), std::move(key), std::move(value), true};
}

struct Case {
    const char* name;
    std::string before;
    std::vector<Step> steps;
    std::string after; // the file after the flush
};

using namespace std::string_literals;

const std::string kLong(2000, 'x');
const std::wstring kLongWide(2000, L'x');

std::vector<Case> Cases() {
    return {
        {"KeysMatchWholeAndAnyCase",
         "[GPS]\r\nSpeed=2\r\n",
         {Read(L"[gps]", L"speed", L"2"), Missing(L"[gps]", L"spee"), Missing(L"[gps]", L"speeds")},
         "[GPS]\r\nSpeed=2\r\n"},
        {"HeaderWithTrailingTextIsFound",
         "[GPS] ; receiver\r\nPort=3\r\n",
         {Read(L"[GPS]", L"Port", L"3")},
         "[GPS] ; receiver\r\nPort=3\r\n"},
        {"BlanksAroundKeyAndValueAreTrimmed",
         "[A]\r\n \t Name \t=  Main Street  \r\nEmpty =    \r\n",
         {Read(L"[A]", L"Name", L"Main Street"), Read(L"[A]", L"Empty", L"")},
         "[A]\r\n \t Name \t=  Main Street  \r\nEmpty =    \r\n"},
        {"NewKeyFollowsTheSectionsBlankLineAndExistingKeysAreNormalised",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
         {Write(L"[A]", L"z", L"3")},
         "[A]\r\nx = 1\r\n\r\nz = 3\r\n[B]\r\ny=2\r\n"},
        {"SectionsOnlyReadAreCopiedUnchanged",
         "; top\r\n[A]\r\nx=1\r\n[B]\r\n;  note\r\n  y   =2\r\n\r\n",
         {Read(L"[B]", L"y", L"2"), Write(L"[A]", L"x", L"5")},
         "; top\r\n[A]\r\nx = 5\r\n[B]\r\n;  note\r\n  y   =2\r\n\r\n"},
        {"CommentsAndFreeTextOfAChangedSectionStay",
         "[A]\r\n; comment = not a key\r\nfree text\r\nx=1\r\n",
         {Write(L"[A]", L"x", L"2")},
         "[A]\r\n; comment = not a key\r\nfree text\r\nx = 2\r\n"},
        {"MissingSectionIsAppendedAtTheEnd",
         "[A]\r\nx=1\r\n",
         {Write(L"[C]", L"k", L"v"), Write(L"[C]", L"m", L"w")},
         "[A]\r\nx=1\r\n[C]\r\nk = v\r\nm = w\r\n"},
        {"LastLineWithoutLineFeedGetsOne",
         "[A]\r\nx=1",
         {Write(L"[B]", L"k", L"v")},
         "[A]\r\nx=1\r\n[B]\r\nk = v\r\n"},
        {"FirstOfTwoEqualHeadersIsUsed",
         "[A]\r\nx=1\r\n[A]\r\nx=2\r\n",
         {Read(L"[A]", L"x", L"1"), Write(L"[A]", L"x", L"9")},
         "[A]\r\nx = 9\r\n[A]\r\nx=2\r\n"},
        {"SecondWriteOfAKeyWins",
         "[A]\r\nx=1\r\n",
         {Write(L"[A]", L"x", L"2"), Write(L"[A]", L"x", L"3"), Read(L"[A]", L"x", L"3")},
         "[A]\r\nx = 3\r\n"},
        {"DuplicateKeysReadTheFirstAndWriteReplacesIt",
         "[A]\r\nx=1\r\nx=2\r\n",
         {Read(L"[A]", L"x", L"1"), Write(L"[A]", L"X", L"5")},
         "[A]\r\nx = 5\r\nx = 2\r\n"},
        {"WrittenKeyKeepsTheFilesSpelling",
         "[Display]\r\nNightMode=0\r\n",
         {Write(L"[DISPLAY]", L"nightmode", L"1")},
         "[Display]\r\nNightMode = 1\r\n"},
        {"LinesBeforeTheFirstHeaderBelongToNoSection",
         "x=0\r\n[A]\r\nx=1\r\n",
         {Read(L"[A]", L"x", L"1"), Write(L"[A]", L"x", L"2")},
         "x=0\r\n[A]\r\nx = 2\r\n"},
        {"MissingSectionsAndKeysReadNothing",
         "[A]\r\nx=1\r\n[B]\r\n",
         {Missing(L"[C]", L"x"), Missing(L"[A]", L"y"), Missing(L"[B]", L"x"),
          Missing(L"[A]", L"")},
         "[A]\r\nx=1\r\n[B]\r\n"},
        {"LinesLongerThanTheReadBufferStayWhole",
         "[A]\r\nlong=" + kLong + "\r\nb=1\r\n[B]\r\nc=" + kLong + "\r\n",
         {Read(L"[A]", L"long", kLongWide), Read(L"[B]", L"c", kLongWide),
          Write(L"[A]", L"b", L"2")},
         "[A]\r\nlong = " + kLong + "\r\nb = 2\r\n[B]\r\nc=" + kLong + "\r\n"},
        {"ZeroBytesOfADamagedFileStayWhereTheyAre",
         "[A]\r\nx=1\r\nbad\0line\r\n\0\r\ny=2\r\n[B]\r\nz=3\r\n"s,
         {Read(L"[A]", L"y", L"2"), Write(L"[A]", L"x", L"5"), Write(L"[B]", L"z", L"4")},
         "[A]\r\nx = 5\r\nbad\0line\r\n\0\r\ny = 2\r\n[B]\r\nz = 4\r\n"s},
        {"EmptyFileGetsTheWrittenSections",
         "",
         {Missing(L"[A]", L"x"), Write(L"[A]", L"x", L"1")},
         "[A]\r\nx = 1\r\n"},
        {"SectionPreloadedAfterAWriteIsNotRepeated",
         "[A]\r\nx=1\r\ny=2\r\n",
         {Write(L"[A]", L"x", L"7"),
          {Step::LoadSection, L"[A]", L"", L""},
          Read(L"[A]", L"x", L"7"),
          Read(L"[A]", L"y", L"2")},
         "[A]\r\nx = 7\r\ny = 2\r\n"},
        {"HeaderWithTrailingTextLoadedWholeThenWrittenInPlace",
         "[A] ; note\r\nx=1\r\n[B]\r\ny=2\r\n",
         {{Step::LoadAll, L"", L"", L""},
          Read(L"[A]", L"x", L"1"),
          Write(L"[A]", L"x", L"2"),
          Read(L"[A]", L"x", L"2")},
         "[A] ; note\r\nx = 2\r\n[B]\r\ny=2\r\n"},
        {"WholeFileLoadedThenWrittenIsNotRepeated",
         "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
         {{Step::LoadAll, L"", L"", L""},
          Write(L"[B]", L"y", L"3"),
          Write(L"[B]", L"z", L"4"),
          Read(L"[A]", L"x", L"1")},
         "[A]\r\nx=1\r\n[B]\r\ny = 3\r\nz = 4\r\n"},
    };
}

class CIniFileTest : public ::testing::Test {
protected:
    TempDeviceRoot root_;
};

TEST_F(CIniFileTest, ReadsAndRewritesAsTheTableSays) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        root_.WriteHostFile(kPath, c.before);
        {
            CIniFile ini(kPath);
            ASSERT_TRUE(ini.IsOpen());
            for (const Step& step : c.steps) {
                std::wstring value = L"unset";
                switch (step.kind) {
                case Step::Read:
                    EXPECT_EQ(ini.Read(step.section, step.key, value), step.found)
                        << "key " << std::string(step.key.begin(), step.key.end());
                    EXPECT_EQ(value, step.value);
                    break;
                case Step::Write:
                    EXPECT_TRUE(ini.Write(step.section, step.key, step.value));
                    break;
                case Step::LoadAll:
                    ini.LoadAll();
                    break;
                case Step::LoadSection:
                    ini.LoadSection(step.section);
                    break;
                }
            }
            ini.Flush();
            EXPECT_EQ(root_.ReadHostFile(kPath), c.after);
        }
        EXPECT_EQ(root_.ReadHostFile(kPath), c.after) << "the last release wrote again";
        EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
    }
}

TEST_F(CIniFileTest, NothingIsWrittenBeforeTheFlushAndReadsAfterItComeFromTheFile) {
    root_.WriteHostFile(kPath, "[A]\r\nx=1\r\n");
    CIniFile ini(kPath);
    ASSERT_TRUE(ini.Write(L"[A]", L"x", L"2"));
    EXPECT_EQ(root_.ReadHostFile(kPath), "[A]\r\nx=1\r\n");
    ini.Flush();
    EXPECT_EQ(root_.ReadHostFile(kPath), "[A]\r\nx = 2\r\n");

    // The cache is gone: the value comes from the rewritten file, which another
    // writer has changed meanwhile.
    root_.WriteHostFile(kPath, "[A]\r\nx=3\r\n");
    ini.Release();
    ASSERT_TRUE(ini.AddRef());
    std::wstring value;
    EXPECT_TRUE(ini.Read(L"[A]", L"x", value));
    EXPECT_EQ(value, L"3");
}

TEST_F(CIniFileTest, AKeyOnlyReadIsNotWrittenBackAfterItLeftTheFile) {
    // The program read y; another writer then removed it. The flush writes what the
    // program wrote, and does not bring back a value it only read.
    root_.WriteHostFile(kPath, "[A]\r\nx=1\r\ny=2\r\n");
    CIniFile ini(kPath);
    std::wstring value;
    ASSERT_TRUE(ini.Read(L"[A]", L"y", value));
    {
        std::ofstream file(root_.HostPath(kPath), std::ios::binary | std::ios::trunc);
        file << "[A]\r\nx=1\r\n";
    }
    ASSERT_TRUE(ini.Write(L"[A]", L"x", L"5"));
    ini.Flush();
    EXPECT_EQ(root_.ReadHostFile(kPath), "[A]\r\nx = 5\r\n");
}

TEST_F(CIniFileTest, MissingFileIsCreatedEmptyAndWrittenOnTheLastRelease) {
    root_.MakeHostFolder(L"\\Settings");
    CIniFile ini(kPath);
    ASSERT_TRUE(ini.IsOpen());
    EXPECT_TRUE(root_.HostFileExists(kPath));
    EXPECT_TRUE(ini.AddRef());
    ini.Write(L"[Map]", L"Zoom", L"5");
    ini.Release();
    EXPECT_EQ(root_.ReadHostFile(kPath), "");
    ini.Release();
    EXPECT_FALSE(ini.IsOpen());
    EXPECT_EQ(root_.ReadHostFile(kPath), "[Map]\r\nZoom = 5\r\n");
    std::wstring value;
    EXPECT_FALSE(ini.Write(L"[Map]", L"Zoom", L"6"));
    EXPECT_FALSE(ini.Read(L"[Map]", L"Zoom", value));
}

TEST_F(CIniFileTest, FileInAMissingFolderStaysClosed) {
    CIniFile ini(L"\\Nowhere\\ui.ini");
    EXPECT_FALSE(ini.IsOpen());
    EXPECT_FALSE(ini.AddRef());
    EXPECT_FALSE(root_.HostFileExists(L"\\Nowhere\\ui.ini"));
}

} // namespace
