#include "framework/config/ProfileFunctions.h"

#include "framework/config/ProfileErrors.h"
#include "framework/config/ResolveInProgramFolder.h"
#include "framework/core/ErrorInfo.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/framework/config/FileSizeLimit.h"
#include "tests/framework/config/IniTestFolder.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

const std::wstring kPath = L"\\Settings\\engine.ini";

struct Step {
    bool put;
    const wchar_t* section;
    const wchar_t* key;
    std::wstring value; // get: the value expected (default "-"); put: the value written
};

Step Get(const wchar_t* section, const wchar_t* key, std::wstring value) {
    return Step{false, section, key, std::move(value)};
}
Step Put(const wchar_t* section, const wchar_t* key, std::wstring value) {
    return Step{true, section, key, std::move(value)};
}

struct Case {
    const char* name;
    std::string before;
    std::vector<Step> steps;
    std::string after;
};

using namespace std::string_literals;

const std::string kLong(2000, 'y');
const std::wstring kLongWide(2000, L'y');

std::vector<Case> Cases() {
    return {
        {"NewKeyGoesLastInItsSectionAfterBlankLinesAndComments",
         "[A]\r\nx=1\r\n\r\n; end of A\r\n[B]\r\ny=2\r\n",
         {Put(L"A", L"z", L"3"), Get(L"A", L"z", L"3")},
         "[A]\r\nx=1\r\n\r\n; end of A\r\nz=3\r\n[B]\r\ny=2\r\n"},
        {"MissingSectionIsAppendedAtTheEnd",
         "[A]\r\nx=1\r\n",
         {Put(L"C", L"k", L"v")},
         "[A]\r\nx=1\r\n[C]\r\nk=v\r\n"},
        {"KeysBeforeTheReplacedOneLoseTheirBlanksLaterLinesStay",
         "[A]\r\n a = 1 \r\nb = 2\r\n c = 3\r\n[B] ; tail\r\n",
         {Put(L"A", L"b", L"9"), Get(L"A", L"a", L"1"), Get(L"A", L"c", L"3")},
         "[A]\r\na=1\r\nb=9\r\n c = 3\r\n[B] ; tail\r\n"},
        {"CommentsBetweenKeyLinesKeepTheirPlace",
         // Each put would otherwise move a comment above the key line before it.
         "[A]\r\na=1\r\n; about b\r\n\r\nb=2\r\nc = 3\r\n",
         {Put(L"A", L"b", L"9"), Put(L"A", L"c", L"8")},
         "[A]\r\na=1\r\n; about b\r\n\r\nb=9\r\nc=8\r\n"},
        {"HeadersPassedLoseTheirTrailingText",
         "[A] ; first\r\nx=1\r\n[ B ] tail\r\ny=2\r\n[C] keep\r\n",
         {Get(L"B", L"y", L"2"), Put(L"B", L"y", L"3")},
         "[A]\r\nx=1\r\n[B]\r\ny=3\r\n[C] keep\r\n"},
        {"SectionAndKeyAreSpelledAsTheCallerGaveThem",
         "[gps]\r\nport=1\r\n",
         {Get(L"GPS", L"PORT", L"1"), Put(L"GPS", L"Port", L"2")},
         "[GPS]\r\nPort=2\r\n"},
        {"ValueOfSpacesReadsAsThoseSpaces",
         "[A]\r\nk=   \r\n",
         {Get(L"A", L"k", L"   ")},
         "[A]\r\nk=   \r\n"},
        {"OnlySpacesAreTrimmed",
         "[A]\r\n\tk=v\r\nm=\tw\t\r\n",
         {Get(L"A", L"k", L"-"), Get(L"A", L"\tk", L"v"), Get(L"A", L"m", L"\tw\t")},
         "[A]\r\n\tk=v\r\nm=\tw\t\r\n"},
        {"HeaderNeedsItsClosingBracketAndMatchesWhole",
         "[A\r\nx=1\r\n[AB]\r\nx=2\r\n[ A ]\r\nx=3\r\n",
         {Get(L"A", L"x", L"3"), Get(L"AB", L"x", L"2"), Get(L"B", L"x", L"-")},
         "[A\r\nx=1\r\n[AB]\r\nx=2\r\n[ A ]\r\nx=3\r\n"},
        {"CommentsAndLinesWithoutEqualsAreSkipped",
         "[A]\r\n;x=1\r\nno equals\r\nx=2\r\n",
         {Get(L"A", L"x", L"2"), Put(L"A", L"y", L"5")},
         "[A]\r\n;x=1\r\nno equals\r\nx=2\r\ny=5\r\n"},
        {"SectionEndsAtAnyLineBeginningWithABracket",
         "[A]\r\nx=1\r\n[broken\r\ny=2\r\n",
         {Get(L"A", L"y", L"-"), Put(L"A", L"y", L"3")},
         "[A]\r\nx=1\r\ny=3\r\n[broken\r\ny=2\r\n"},
        {"LastLineWithoutLineFeedGetsOne",
         "[A]\r\nx=1",
         {Put(L"B", L"k", L"v")},
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"LinesLongerThanTheReadBufferStayWhole",
         "[A]\r\nlong=" + kLong + "\r\nb=1\r\n",
         {Get(L"A", L"long", kLongWide), Get(L"A", L"b", L"1"), Put(L"A", L"b", L"2")},
         "[A]\r\nlong=" + kLong + "\r\nb=2\r\n"},
        {"FirstOfEqualSectionsAndKeysCounts",
         "[A]\r\nx=1\r\nx=2\r\n[A]\r\nx=3\r\ny=4\r\n",
         {Get(L"A", L"x", L"1"), Get(L"A", L"y", L"-"), Put(L"A", L"x", L"9")},
         "[A]\r\nx=9\r\nx=2\r\n[A]\r\nx=3\r\ny=4\r\n"},
        {"LinesBeforeTheFirstHeaderStay",
         "; settings\r\nloose=1\r\n[A]\r\n",
         {Get(L"A", L"loose", L"-"), Put(L"A", L"k", L"v")},
         "; settings\r\nloose=1\r\n[A]\r\nk=v\r\n"},
        {"MissingSectionsAndKeysGiveTheDefault",
         "[A]\r\nx=1\r\n",
         {Get(L"B", L"x", L"-"), Get(L"A", L"y", L"-"), Get(L"A", L"", L"-"), Get(L"", L"x", L"-")},
         "[A]\r\nx=1\r\n"},
        {"ZeroBytesOfADamagedFileStayWhereTheyAre",
         "[A]\r\nx=1\r\nbad\0line\r\n\0\r\ny=2\r\n[B]\r\n"s,
         {Get(L"A", L"y", L"2"), Put(L"A", L"y", L"5")},
         "[A]\r\nx=1\r\nbad\0line\r\n\0\r\ny=5\r\n[B]\r\n"s},
        {"EmptyFileGetsTheSection",
         "",
         {Put(L"A", L"k", L"v"), Put(L"A", L"m", L"w")},
         "[A]\r\nk=v\r\nm=w\r\n"},
    };
}

class ProfileFunctionsTest : public ::testing::Test {
protected:
    void MakeWriteOnly(const std::wstring& path) {
        ASSERT_EQ(::chmod(root_.HostPath(path).c_str(), 0200), 0);
    }

    TempDeviceRoot root_;
};

void ExpectProfileError(ProfileError::Code code) {
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), ProfileError::kModuleId);
    EXPECT_EQ(error->GetErrorCode(), static_cast<std::uint32_t>(code));
}

TEST_F(ProfileFunctionsTest, ReadsAndRewritesAsTheTableSays) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        root_.WriteHostFile(kPath, c.before);
        for (const Step& step : c.steps) {
            if (step.put) {
                EXPECT_TRUE(PutIniString(step.section, step.key, step.value.c_str(), kPath));
            } else {
                std::wstring value;
                EXPECT_EQ(GetIniString(value, step.section, step.key, kPath, L"-"), step.value);
            }
        }
        EXPECT_EQ(root_.ReadHostFile(kPath), c.after);
        EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
    }
}

TEST_F(ProfileFunctionsTest, TypedValues) {
    root_.WriteHostFile(kPath, "[N]\r\nint=42\r\nneg=-7\r\nword=abc\r\nlead=12abc\r\nreal=2.5\r\n");
    EXPECT_EQ(GetIniInt(L"N", L"int", kPath, 1), 42);
    EXPECT_EQ(GetIniInt(L"N", L"neg", kPath, 1), -7);
    EXPECT_EQ(GetIniInt(L"N", L"lead", kPath, 1), 12);
    EXPECT_EQ(GetIniInt(L"N", L"word", kPath, 1), 0) << "a present key without digits is 0";
    EXPECT_EQ(GetIniInt(L"N", L"none", kPath, 1), 1);
    EXPECT_FLOAT_EQ(GetIniFloat(L"N", L"real", kPath, 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(GetIniFloat(L"N", L"word", kPath, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(GetIniFloat(L"N", L"none", kPath, 1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(GetIniDouble(L"N", L"real", kPath, 1.0), 2.5);
    EXPECT_DOUBLE_EQ(GetIniDouble(L"N", L"word", kPath, 0.25), 0.25);
    std::wstring text = L"old";
    EXPECT_EQ(GetIniString(text, L"N", L"none", kPath, nullptr), L"");

    EXPECT_TRUE(PutIniInt(L"N", L"int", -3, kPath));
    EXPECT_TRUE(PutIniFloat(L"N", L"real", 0.125f, kPath));
    EXPECT_TRUE(PutIniFloat(L"N", L"big", 3.0e38f, kPath));
    EXPECT_EQ(GetIniInt(L"N", L"int", kPath, 0), -3);
    EXPECT_EQ(GetIniString(text, L"N", L"real", kPath, L""), L"0.125000");
    EXPECT_FLOAT_EQ(GetIniFloat(L"N", L"big", kPath, 0.0f), 3.0e38f);
}

TEST_F(ProfileFunctionsTest, GetOnAMissingFileCreatesItEmpty) {
    root_.MakeHostFolder(L"\\Settings");
    EXPECT_EQ(GetIniInt(L"GPS", L"Port", kPath, 4), 4);
    EXPECT_TRUE(root_.HostFileExists(kPath));
    EXPECT_EQ(root_.ReadHostFile(kPath), "");
}

TEST_F(ProfileFunctionsTest, BareNamesAreTakenFromTheProgramFolder) {
    platform::SetModuleFileName(L"\\Storage Card\\Ruvato\\ruvato.exe");
    EXPECT_EQ(ResolveInProgramFolder(L"duzed.ini"), L"\\Storage Card\\Ruvato\\duzed.ini");
    EXPECT_EQ(ResolveInProgramFolder(L"maps/duzed.ini"), L"maps/duzed.ini");
    EXPECT_EQ(ResolveInProgramFolder(L"\\Windows\\Quorin.ini"), L"\\Windows\\Quorin.ini");

    root_.WriteHostFile(L"\\Storage Card\\Ruvato\\DUZED.ini", "[Default GPS]\r\nGPS=NMEA\r\n");
    std::wstring type;
    EXPECT_EQ(GetIniString(type, L"Default GPS", L"GPS", L"duzed.ini", L""), L"NMEA");
    EXPECT_TRUE(PutIniInt(L"Default GPS", L"NmeaTimeOut", 5000, L"duzed.ini"));
    EXPECT_EQ(root_.ReadHostFile(L"\\Storage Card\\Ruvato\\DUZED.ini"),
              "[Default GPS]\r\nGPS=NMEA\r\nNmeaTimeOut=5000\r\n");
}

TEST_F(ProfileFunctionsTest, PutThatCannotReplaceAReadOnlyFileLeavesItAndAnswersFalse) {
    const std::string before = "[A]\r\nx=1\r\n";
    root_.WriteHostFile(kPath, before);
    ASSERT_TRUE(SetFileAttributesW(kPath.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(PutIniString(L"A", L"x", L"2", kPath));
    ExpectProfileError(ProfileError::kReplaceFailed);
    EXPECT_EQ(root_.ReadHostFile(kPath), before);
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
    std::wstring value;
    EXPECT_EQ(GetIniString(value, L"A", L"x", kPath, L""), L"1");
}

TEST_F(ProfileFunctionsTest, PutThatCannotWriteItsTemporaryFileLeavesTheFile) {
    const std::string before = "[A]\r\nx=1\r\n";
    root_.WriteHostFile(kPath, before);
    {
        FileSizeLimit diskFull(4);
        EXPECT_FALSE(PutIniString(L"A", L"x", L"2", kPath));
    }
    ExpectProfileError(ProfileError::kWriteFailed);
    EXPECT_EQ(root_.ReadHostFile(kPath), before);
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
}

TEST_F(ProfileFunctionsTest, PutIntoAFolderThatRefusesNewFilesLeavesTheFile) {
    const std::string before = "[A]\r\nx=1\r\n";
    root_.WriteHostFile(kPath, before);
    const std::string folder = root_.HostPath(L"\\Settings");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    HANDLE probe = CreateFileW(L"\\Settings\\probe", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        DeleteFileW(L"\\Settings\\probe");
        ::chmod(folder.c_str(), 0755);
        GTEST_SKIP() << "this process may create files in a folder without write permission";
    }
    EXPECT_FALSE(PutIniString(L"A", L"x", L"2", kPath));
    ExpectProfileError(ProfileError::kTempFileFailed);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(root_.ReadHostFile(kPath), before);
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
}

TEST_F(ProfileFunctionsTest, FileThatCannotBeReadIsNeverTruncated) {
    const std::string before = "[A]\r\nx=1\r\n";
    root_.WriteHostFile(kPath, before);
    MakeWriteOnly(kPath);
    EXPECT_EQ(GetIniInt(L"A", L"x", kPath, 7), 7);
    EXPECT_FALSE(PutIniInt(L"A", L"y", 2, kPath));
    ExpectProfileError(ProfileError::kOpenFailed);
    ASSERT_EQ(::chmod(root_.HostPath(kPath).c_str(), 0644), 0);
    EXPECT_EQ(root_.ReadHostFile(kPath), before);
}

TEST_F(ProfileFunctionsTest, PutWithoutSectionOrKeyStoresNothing) {
    const std::string before = "[A]\r\nx=1\r\n";
    root_.WriteHostFile(kPath, before);
    EXPECT_FALSE(PutIniString(L"", L"x", L"2", kPath));
    ExpectProfileError(ProfileError::kInvalidArgument);
    EXPECT_FALSE(PutIniString(L"A", nullptr, L"2", kPath));
    EXPECT_FALSE(PutIniString(L"A", L"", L"2", kPath));
    EXPECT_EQ(root_.ReadHostFile(kPath), before);
}

} // namespace
