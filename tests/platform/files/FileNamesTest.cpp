#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNamesTest, MoveFileRefusesAnExistingTargetAndMoveFileExReplacesIt) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\prefs.ini", "old");
    root.WriteHostFile(L"\\prefs.tmp", "new");

    EXPECT_FALSE(MoveFileW(L"\\prefs.tmp", L"\\PREFS.INI"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(root.ReadHostFile(L"\\prefs.ini"), "old");

    EXPECT_TRUE(MoveFileExW(L"\\prefs.tmp", L"\\PREFS.INI",
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(root.ReadHostFile(L"\\prefs.ini"), "new");
    EXPECT_FALSE(root.HostFileExists(L"\\prefs.tmp"));
    EXPECT_EQ(root.HostPath(L"\\PREFS.INI"), root.Root() + "/prefs.ini")
        << "the replaced name keeps its stored spelling";

    EXPECT_TRUE(MoveFileW(L"\\prefs.ini", L"\\Sub dir\\..\\moved.ini"));
    EXPECT_EQ(root.ReadHostFile(L"\\moved.ini"), "new");
    EXPECT_FALSE(MoveFileW(L"\\missing", L"\\x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(MoveFileW(L"\\moved.ini", L"\\No\\x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FileNamesTest, ReplacementIsAtomicForAnOpenReader) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\map.cfg", "first");
    root.WriteHostFile(L"\\map.new", "second");
    // A reader that shares deleting keeps the old contents; new opens see the new file.
    HANDLE reader = CreateFileW(L"\\map.cfg", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(MoveFileExW(L"\\map.new", L"\\map.cfg", MOVEFILE_REPLACE_EXISTING));
    char bytes[16];
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(reader, bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(std::string(bytes, read), "first");
    CloseHandle(reader);
    EXPECT_EQ(root.ReadHostFile(L"\\map.cfg"), "second");

    // A target held open without shared deleting is not replaced.
    root.WriteHostFile(L"\\map.new", "third");
    HANDLE holder = CreateFileW(L"\\map.cfg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    EXPECT_FALSE(MoveFileExW(L"\\map.new", L"\\map.cfg", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(holder);
    EXPECT_EQ(root.ReadHostFile(L"\\map.cfg"), "second");
}

TEST(FileNamesTest, RenameToAnotherCaseOfTheSameName) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\readme.txt", "r");
    EXPECT_TRUE(MoveFileW(L"\\readme.txt", L"\\README.TXT"));
    EXPECT_EQ(root.HostPath(L"\\readme.txt"), root.Root() + "/README.TXT");
}

TEST(FileNamesTest, DeleteCopyAndFolders) {
    TempDeviceRoot root;
    EXPECT_TRUE(CreateDirectoryW(L"\\Storage Card", nullptr));
    EXPECT_FALSE(CreateDirectoryW(L"\\storage card", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(L"\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(L"\\STORAGE CARD"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"\\nothing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    root.WriteHostFile(L"\\Storage Card\\a.txt", "payload");
    EXPECT_TRUE(CopyFileW(L"\\storage card\\A.TXT", L"\\Storage Card\\b.txt", TRUE));
    EXPECT_EQ(root.ReadHostFile(L"\\Storage Card\\b.txt"), "payload");
    EXPECT_FALSE(CopyFileW(L"\\storage card\\a.txt", L"\\Storage Card\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    root.WriteHostFile(L"\\Storage Card\\a.txt", "other");
    EXPECT_TRUE(CopyFileW(L"\\storage card\\a.txt", L"\\Storage Card\\b.txt", FALSE));
    EXPECT_EQ(root.ReadHostFile(L"\\Storage Card\\b.txt"), "other");

    EXPECT_FALSE(RemoveDirectoryW(L"\\Storage Card"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(RemoveDirectoryW(L"\\Storage Card\\a.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(DeleteFileW(L"\\Storage Card"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileW(L"\\STORAGE CARD\\A.TXT"));
    EXPECT_TRUE(DeleteFileW(L"\\Storage Card\\b.txt"));
    EXPECT_FALSE(DeleteFileW(L"\\Storage Card\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryW(L"\\storage card"));
    EXPECT_FALSE(root.HostFileExists(L"\\Storage Card"));
}

} // namespace

TEST(FileNamesTest, TheDocumentsFolderIsMadeOnRequest) {
    TempDeviceRoot root;
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
    EXPECT_STREQ(path, L"\\My Documents");
    EXPECT_FALSE(root.HostFileExists(L"\\My Documents"));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
    EXPECT_NE(GetFileAttributesW(L"\\My Documents") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x1a, TRUE)); // another folder
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, nullptr, CSIDL_PERSONAL, TRUE));
}
