/*
 * Checks that opening the route log starts a file with a single line that its owner alone can
 * access, makes a missing folder, and refuses a symbolic link. The tests work in a TempDeviceRoot,
 * where device paths lead to host files, so POSIX calls can prepare and inspect them.
 */
#include "routing/RouteLog.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned PermissionsOf(const std::string& hostPath) {
    struct stat info {};
    // A failed stat gives 0xFFFF, which no masked mode can equal, so a missing file never passes
    // for a permission match.
    return ::stat(hostPath.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0xFFFFu;
}

} // namespace

TEST(RouteLogTest, EachOpeningStartsTheOwnersLogEmpty) {
    TempDeviceRoot root;
    root.WriteHostFile(RouteLog::kPath, "a log of an earlier drive\r\n");
    ::chmod(root.HostPath(RouteLog::kPath).c_str(), 0644);
    RouteLog log;
    ASSERT_TRUE(log.Open());
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(root.ReadHostFile(RouteLog::kPath), "Map opened\r\n");
    EXPECT_EQ(PermissionsOf(root.HostPath(RouteLog::kPath)), 0600u) << "the owner's alone";

    // Opening again closes the stream before: otherwise its share mode would refuse the new
    // one for writing.
    ASSERT_TRUE(log.Open());
    EXPECT_EQ(root.ReadHostFile(RouteLog::kPath), "Map opened\r\n");
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    // Share mode 0 asks for the file alone, which fails while another handle to it is open.
    HANDLE writer = CreateFileW(RouteLog::kPath, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "no stream of the log is left open";
    CloseHandle(writer);
}

TEST(RouteLogTest, TheFolderIsMadeWhenMissing) {
    TempDeviceRoot root;
    ASSERT_FALSE(root.HostFileExists(RouteLog::kFolder));
    {
        // The inner block destroys the log before the file is read.
        RouteLog log;
        ASSERT_TRUE(log.Open());
    }
    EXPECT_EQ(root.ReadHostFile(RouteLog::kPath), "Map opened\r\n");
}

TEST(RouteLogTest, ALinkInThePlaceOfTheLogIsNotFollowed) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Storage\\settings.ini", "[General]\r\nKeep=1\r\n");
    // The link can be made only in a folder that exists.
    root.MakeHostFolder(RouteLog::kFolder);
    ASSERT_EQ(::symlink(root.HostPath(L"\\Storage\\settings.ini").c_str(),
                        root.HostPath(RouteLog::kPath).c_str()),
              0);
    RouteLog log;
    EXPECT_FALSE(log.Open());
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(root.ReadHostFile(L"\\Storage\\settings.ini"), "[General]\r\nKeep=1\r\n")
        << "the file the link names is untouched";
}
