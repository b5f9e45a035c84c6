#include "framework/config/AtomicRewrite.h"

#include "framework/config/ProfileFunctions.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <string>

namespace {

// The clock stands still at 1 June 2026, 12:00:00; file times are set around it.
constexpr SYSTEMTIME kNow = {2026, 6, 1, 1, 12, 0, 0, 0};

std::time_t NowSeconds() {
    std::tm tm{};
    tm.tm_year = kNow.wYear - 1900;
    tm.tm_mon = kNow.wMonth - 1;
    tm.tm_mday = kNow.wDay;
    tm.tm_hour = kNow.wHour;
    return timegm(&tm);
}

class AtomicRewriteTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetFakeLocalTime(kNow); }
    void TearDown() override { platform::UseRealLocalTime(); }

    // A file last written `offset` seconds from now (negative: in the past).
    void WriteAged(const std::wstring& path, long offset) const {
        root.WriteHostFile(path, std::string("left by a killed rewrite"));
        const timespec times[2] = {{NowSeconds() + offset, 0}, {NowSeconds() + offset, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, root.HostPath(path).c_str(), times, 0), 0);
    }

    TempDeviceRoot root;
};

TEST_F(AtomicRewriteTest, ALaterRewriteRemovesStaleTemporariesOfItsFolder) {
    struct Case {
        const wchar_t* path;
        long age; // seconds before now
        bool removed;
    };
    const Case cases[] = {
        {L"\\Settings\\pro0000ABCD.tmp", 3600, true},
        {L"\\Settings\\PRO1234abcd.TMP", 2 * 86400, true}, // names match without case
        {L"\\Settings\\pro12345678.tmp", -3600, true},     // the clock was set back since
        {L"\\Settings\\pro00000001.tmp", 60, false},       // may be another one's, running
        {L"\\Settings\\pro0000ABCD.tmp.bak", 3600, false}, // not the name pattern
        {L"\\Settings\\pro0000ABCZ.tmp", 3600, false},
        {L"\\Settings\\pro000ABCD.tmp", 3600, false},
        {L"\\Settings\\prefs.ini.tmp", 3600, false},
        {L"\\Other\\pro0000ABCD.tmp", 3600, false}, // another folder
    };
    for (const Case& c : cases)
        WriteAged(c.path, -c.age);

    // A rewrite that is running holds its temporary open: it stays, however old.
    AtomicRewrite running(L"\\Settings\\other.ini");
    ASSERT_TRUE(running.Begin());
    const timespec old[2] = {{NowSeconds() - 86400, 0}, {NowSeconds() - 86400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, root.HostPath(running.TempPath()).c_str(), old, 0), 0);

    AtomicRewrite rewrite(L"\\Settings\\prefs.ini");
    ASSERT_TRUE(rewrite.Begin());
    rewrite.Write(L"[Map]\nZoom=3\n");
    ASSERT_TRUE(rewrite.Commit());
    EXPECT_EQ(root.ReadHostFile(L"\\Settings\\prefs.ini"), "[Map]\r\nZoom=3\r\n");
    for (const Case& c : cases)
        EXPECT_EQ(root.HostFileExists(c.path), !c.removed)
            << std::string(c.path, c.path + wcslen(c.path));
    EXPECT_TRUE(root.HostFileExists(running.TempPath()));

    running.Write(L"[A]\nB=1\n");
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(root.ReadHostFile(L"\\Settings\\other.ini"), "[A]\r\nB=1\r\n");
}

TEST_F(AtomicRewriteTest, APutOfTheEngineSettingsClearsStaleTemporaries) {
    WriteAged(L"\\Settings\\proDEADBEEF.tmp", -86400);
    EXPECT_TRUE(PutIniString(L"GPS", L"Port", L"3", L"\\Settings\\duzed.ini"));
    EXPECT_FALSE(root.HostFileExists(L"\\Settings\\proDEADBEEF.tmp"));
    EXPECT_NE(root.ReadHostFile(L"\\Settings\\duzed.ini").find("Port=3"), std::string::npos);
}

TEST_F(AtomicRewriteTest, AFailedRewriteRemovesNothing) {
    // The target's folder does not exist: the rewrite fails before anything is touched.
    WriteAged(L"\\Settings\\pro0000ABCD.tmp", -86400);
    AtomicRewrite rewrite(L"\\Settings\\Missing\\prefs.ini");
    EXPECT_FALSE(rewrite.Begin());
    EXPECT_FALSE(rewrite.Commit());
    EXPECT_TRUE(root.HostFileExists(L"\\Settings\\pro0000ABCD.tmp"));
}

// The device clock runs years away from the host's (set by the GPS, say): the files a
// rewrite finds are stamped by the device clock too, so a temporary written a moment ago
// is young and stays, one written an hour before is stale.
TEST(AtomicRewriteDeviceClockTest, AYoungTemporarySurvivesWhenTheDeviceClockIsYearsAway) {
    TempDeviceRoot root;
    const std::time_t hostNow = std::time(nullptr);
    std::tm later{};
    gmtime_r(&hostNow, &later);
    const SYSTEMTIME deviceNow{static_cast<WORD>(later.tm_year + 1900 + 5),
                               static_cast<WORD>(later.tm_mon + 1),
                               0,
                               static_cast<WORD>(std::min(later.tm_mday, 28)),
                               static_cast<WORD>(later.tm_hour),
                               static_cast<WORD>(later.tm_min),
                               0,
                               0};
    ASSERT_TRUE(SetSystemTime(&deviceNow));

    root.WriteHostFile(L"\\Settings\\pro0000ABCD.tmp", std::string("a running rewrite's"));
    root.WriteHostFile(L"\\Settings\\pro0000DEAD.tmp", std::string("a killed rewrite's"));
    const timespec hourAgo[2] = {{hostNow - 3600, 0}, {hostNow - 3600, 0}};
    ASSERT_EQ(
        utimensat(AT_FDCWD, root.HostPath(L"\\Settings\\pro0000DEAD.tmp").c_str(), hourAgo, 0), 0);

    AtomicRewrite rewrite(L"\\Settings\\prefs.ini");
    ASSERT_TRUE(rewrite.Begin());
    rewrite.Write(L"[Map]\nZoom=3\n");
    ASSERT_TRUE(rewrite.Commit());
    EXPECT_TRUE(root.HostFileExists(L"\\Settings\\pro0000ABCD.tmp"));
    EXPECT_FALSE(root.HostFileExists(L"\\Settings\\pro0000DEAD.tmp"));
}

} // namespace
