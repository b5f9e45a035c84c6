#include "framework/config/CProfileManager.h"

#include "framework/config/ProfileErrors.h"
#include "framework/core/ErrorInfo.h"
#include "platform/files/Files.h"
#include "tests/framework/config/FileSizeLimit.h"
#include "tests/framework/config/IniTestFolder.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::wstring kPrefs = L"\\Settings\\prefs.ini";

class CProfileManagerTest : public ::testing::Test {
protected:
    CProfileManager::Pointer manager_ = CProfileManager::GetInstance();
    TempDeviceRoot root_;
};

TEST_F(CProfileManagerTest, TypedReadsAndWritesWithDefaults) {
    root_.WriteHostFile(kPrefs, "[Map]\r\nZoom=12\r\nScale=0.75\r\nName=Home\r\nBad=abc\r\n"
                                "Lead=12abc\r\n");
    ASSERT_TRUE(manager_->OpenFile(kPrefs, false));
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 1), 12);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Bad", 1), 1);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Lead", 1), 12);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"None", 3), 3);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Other", L"Zoom", 3), 3);
    EXPECT_DOUBLE_EQ(manager_->ReadDouble(kPrefs, L"Map", L"Scale", 1.0), 0.75);
    EXPECT_DOUBLE_EQ(manager_->ReadDouble(kPrefs, L"Map", L"Bad", 1.5), 1.5);
    EXPECT_EQ(manager_->ReadString(kPrefs, L"Map", L"Name", L"-"), L"Home");
    EXPECT_EQ(manager_->ReadString(kPrefs, L"Map", L"None", L"-"), L"-");

    manager_->WriteInt(kPrefs, L"Map", L"Zoom", -4);
    manager_->WriteDouble(kPrefs, L"Map", L"Scale", 2.5);
    manager_->WriteDouble(kPrefs, L"Map", L"Huge", 1e308);
    manager_->WriteString(kPrefs, L"Route", L"Mode", L"Fast");
    // Served from the cache before anything reaches the disk.
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), -4);
    EXPECT_EQ(manager_->ReadString(kPrefs, L"Map", L"Scale", L""), L"2.500000");
    EXPECT_DOUBLE_EQ(manager_->ReadDouble(kPrefs, L"Map", L"Huge", 0), 1e308);
    EXPECT_EQ(manager_->ReadString(kPrefs, L"Route", L"Mode", L""), L"Fast");
    EXPECT_EQ(root_.ReadHostFile(kPrefs).find("Fast"), std::string::npos);

    manager_->CloseFile(kPrefs);
    const std::string after = root_.ReadHostFile(kPrefs);
    EXPECT_EQ(after.substr(0, after.find("Huge")),
              "[Map]\r\nZoom = -4\r\nScale = 2.500000\r\nName = Home\r\nBad = abc\r\n"
              "Lead = 12abc\r\n");
    EXPECT_NE(after.find("\r\n[Route]\r\nMode = Fast\r\n"), std::string::npos);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 9), 9) << "closed files read nothing";
}

TEST_F(CProfileManagerTest, FileSharedByTwoUsersIsWrittenAtItsLastClose) {
    root_.WriteHostFile(kPrefs, "[Map]\r\nZoom=1\r\n");
    CProfileManager::Pointer other = CProfileManager::GetInstance();
    ASSERT_EQ(other.get(), manager_.get());

    ASSERT_TRUE(manager_->OpenFile(kPrefs, true));
    ASSERT_TRUE(other->OpenFile(kPrefs, false));
    other->WriteInt(kPrefs, L"Map", L"Zoom", 2);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 2) << "one object for both users";
    other->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom=1\r\n");
    manager_->WriteInt(kPrefs, L"Map", L"Speed", 3);
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom = 2\r\nSpeed = 3\r\n");
    manager_->CloseFile(kPrefs); // no longer open: nothing happens
    manager_->WriteInt(kPrefs, L"Map", L"Zoom", 5);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom = 2\r\nSpeed = 3\r\n");
}

TEST_F(CProfileManagerTest, FlushWritesNowAndTheFileStaysOpen) {
    root_.WriteHostFile(kPrefs, "[Map]\r\nZoom=1\r\n");
    ASSERT_TRUE(manager_->OpenFile(kPrefs, false));
    manager_->WriteInt(kPrefs, L"Map", L"Zoom", 2);
    manager_->FlushFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom = 2\r\n");
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 2);
    manager_->WriteInt(kPrefs, L"Map", L"Zoom", 3);
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom = 3\r\n");
}

TEST_F(CProfileManagerTest, PathsThatDifferOnlyInCaseAreTwoObjects) {
    root_.WriteHostFile(kPrefs, "[Map]\r\nZoom=1\r\n");
    const std::wstring upper = L"\\SETTINGS\\PREFS.INI";
    ASSERT_TRUE(manager_->OpenFile(kPrefs, false));
    ASSERT_TRUE(manager_->OpenFile(upper, false));
    manager_->WriteInt(kPrefs, L"Map", L"Zoom", 2);
    EXPECT_EQ(manager_->ReadInt(upper, L"Map", L"Zoom", 0), 1) << "the other object's cache";

    // The other object holds the file open, so it cannot be replaced yet: the
    // failure is reported and the changes wait, the file still open, for the next try.
    manager_->CloseFile(kPrefs);
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetErrorCode(), static_cast<std::uint32_t>(ProfileError::kReplaceFailed));
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom=1\r\n");
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 2);

    manager_->CloseFile(upper);
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom = 2\r\n");
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 0) << "closed at last";
}

TEST_F(CProfileManagerTest, ReadsOfAFileNeverOpenedGiveTheDefault) {
    root_.WriteHostFile(kPrefs, "[Map]\r\nZoom=12\r\n");
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 5), 5);
    manager_->WriteInt(kPrefs, L"Map", L"Zoom", 6);
    manager_->FlushFile(kPrefs);
    manager_->LoadSection(kPrefs, L"Map");
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom=12\r\n");
}

TEST_F(CProfileManagerTest, OpenFailsOnlyWhenTheFileCanNeitherBeReadNorCreated) {
    EXPECT_FALSE(manager_->OpenFile(L"\\Missing\\prefs.ini", false));
    root_.MakeHostFolder(L"\\Settings");
    EXPECT_TRUE(manager_->OpenFile(kPrefs, false));
    EXPECT_TRUE(root_.HostFileExists(kPrefs));
    manager_->CloseFile(kPrefs);
}

TEST_F(CProfileManagerTest, PreloadedSectionIsServedAndNotRepeated) {
    root_.WriteHostFile(kPrefs, "[Keys]\r\nA=1\r\nB=2\r\n[Other]\r\nC=3\r\n");
    ASSERT_TRUE(manager_->OpenFile(kPrefs, false));
    manager_->WriteInt(kPrefs, L"Keys", L"A", 5);
    manager_->LoadSection(kPrefs, L"Keys");
    manager_->LoadSection(kPrefs, L"Keys");
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Keys", L"A", 0), 5);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Keys", L"B", 0), 2);
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Keys]\r\nA = 5\r\nB = 2\r\n[Other]\r\nC=3\r\n");
}

TEST_F(CProfileManagerTest, FailedFlushLeavesTheFileReportsAndKeepsTheChanges) {
    const std::string before = "[Map]\r\nZoom=1\r\n";
    root_.WriteHostFile(kPrefs, before);
    ASSERT_TRUE(manager_->OpenFile(kPrefs, false));
    manager_->WriteInt(kPrefs, L"Map", L"Zoom", 2);
    ASSERT_TRUE(SetFileAttributesW(kPrefs.c_str(), FILE_ATTRIBUTE_READONLY));
    manager_->FlushFile(kPrefs);

    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), ProfileError::kModuleId);
    EXPECT_EQ(error->GetErrorCode(), static_cast<std::uint32_t>(ProfileError::kReplaceFailed));
    EXPECT_EQ(std::wstring(error->GetText()), kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), before);
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 2);

    // The last close cannot write them either: the file stays open with them.
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), before);
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 2);

    ASSERT_TRUE(SetFileAttributesW(kPrefs.c_str(), FILE_ATTRIBUTE_NORMAL));
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs), "[Map]\r\nZoom = 2\r\n");
    EXPECT_EQ(manager_->ReadInt(kPrefs, L"Map", L"Zoom", 0), 0) << "closed at last";
}

TEST_F(CProfileManagerTest, FlushThatCannotWriteItsTemporaryFileLeavesTheFile) {
    const std::string before = "[Map]\r\nZoom=1\r\n";
    root_.WriteHostFile(kPrefs, before);
    ASSERT_TRUE(manager_->OpenFile(kPrefs, false));
    manager_->WriteString(kPrefs, L"Map", L"Name", L"a text longer than the disk has room for");
    {
        FileSizeLimit diskFull(4);
        manager_->FlushFile(kPrefs);
    }
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetErrorCode(), static_cast<std::uint32_t>(ProfileError::kWriteFailed));
    EXPECT_EQ(root_.ReadHostFile(kPrefs), before);
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
    manager_->CloseFile(kPrefs);
    EXPECT_EQ(root_.ReadHostFile(kPrefs),
              "[Map]\r\nZoom = 1\r\nName = a text longer than the disk has room for\r\n");
}

// The manager lives until the program ends; its files' pending changes are
// written then, also for files that were never closed.
TEST(CProfileManagerExitTest, PendingChangesReachTheDiskAtProgramExit) {
    TempDeviceRoot root;
    root.WriteHostFile(kPrefs, "[Map]\r\nZoom=1\r\n");
    EXPECT_EXIT(
        {
            {
                CProfileManager::Pointer manager = CProfileManager::GetInstance();
                manager->OpenFile(kPrefs, false);
                manager->WriteInt(kPrefs, L"Map", L"Zoom", 8);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(root.ReadHostFile(kPrefs), "[Map]\r\nZoom = 8\r\n");
}

} // namespace
