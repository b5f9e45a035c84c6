#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags = 0) {
    return CreateFileW(path, access, share, nullptr, creation, flags, nullptr);
}

TEST(FileApiTest, ReadWriteSeekSizeAndTruncate) {
    TempDeviceRoot root;
    HANDLE file = Open(L"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                       FILE_FLAG_RANDOM_ACCESS | FILE_FLAG_WRITE_THROUGH);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);

    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
    char bytes[16] = {};
    EXPECT_TRUE(ReadFile(file, bytes, 3, &done, nullptr));
    EXPECT_EQ(std::string(bytes, done), "234");
    EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_CURRENT), 6u);
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 8u);
    EXPECT_TRUE(ReadFile(file, bytes, 16, &done, nullptr));
    EXPECT_EQ(std::string(bytes, done), "89");
    EXPECT_TRUE(ReadFile(file, bytes, 16, &done, nullptr));
    EXPECT_EQ(done, 0u) << "end of file reads nothing and succeeds";

    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 10u) << "failed seek moves nothing";
    LONG high = 0;
    EXPECT_EQ(SetFilePointer(file, 4, &high, FILE_BEGIN), 4u);
    EXPECT_EQ(high, 0);
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 4u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(root.ReadHostFile(L"\\data.bin"), "0123");
}

TEST(FileApiTest, PositionedReadsLeaveTheFilePointerAfterTheBytesRead) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\p.bin", "0123456789");
    HANDLE file = Open(L"\\p.bin", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char bytes[16] = {};
    DWORD done = 0;
    OVERLAPPED at{};
    at.Offset = 6;
    at.Internal = 5;
    EXPECT_TRUE(ReadFile(file, bytes, 3, &done, &at));
    EXPECT_EQ(std::string(bytes, done), "678");
    EXPECT_EQ(at.Internal, 0u);
    EXPECT_EQ(at.InternalHigh, 3u);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 9u);

    at.Offset = 1;
    EXPECT_TRUE(ReadFile(file, bytes, 2, &done, &at));
    EXPECT_EQ(std::string(bytes, done), "12");
    EXPECT_TRUE(ReadFile(file, bytes, 2, &done, nullptr));
    EXPECT_EQ(std::string(bytes, done), "34") << "a plain read goes on after a positioned one";

    at.Offset = 8;
    EXPECT_TRUE(ReadFile(file, bytes, 4, &done, &at));
    EXPECT_EQ(std::string(bytes, done), "89") << "a read over the end answers what there is";
    EXPECT_TRUE(WriteFile(file, "ab", 2, &done, nullptr));
    EXPECT_EQ(root.ReadHostFile(L"\\p.bin"), "0123456789ab") << "a write goes on there too";

    at.Offset = 12;
    EXPECT_FALSE(ReadFile(file, bytes, 1, &done, &at));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 12u)
        << "a read at the end moves nothing";

    at.Offset = 2;
    EXPECT_TRUE(ReadFile(file, bytes, 3, &done, &at));
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 5u) << "failed seek moves nothing";
    at.Offset = 1;
    EXPECT_TRUE(ReadFile(file, bytes, 2, &done, &at));
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(root.ReadHostFile(L"\\p.bin"), "012") << "the end is set where the read left";
}

TEST(FileApiTest, CreationDispositions) {
    struct Case {
        DWORD creation;
        bool exists;       // the file is there before the call
        bool opens;        // the call succeeds
        DWORD error;       // last error after the call
        std::string after; // contents afterwards ("-" when no file)
    };
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        if (c.exists)
            root.WriteHostFile(L"\\f.txt", "old");
        HANDLE file = Open(L"\\F.TXT", GENERIC_READ | GENERIC_WRITE, 0, c.creation);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.creation << c.exists;
        EXPECT_EQ(GetLastError(), c.error) << c.creation << c.exists;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        EXPECT_EQ(root.HostFileExists(L"\\f.txt") ? root.ReadHostFile(L"\\f.txt") : "-", c.after)
            << c.creation << c.exists;
    }
}

TEST(FileApiTest, ErrorsOfOpenReadAndWrite) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Folder\\r.txt", "abc");
    EXPECT_EQ(Open(L"\\Missing\\x.txt", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open(L"\\Missing\\x.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open(L"\\Folder", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Open(L"\\Folder\\r.txt", GENERIC_READ, 0, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Open(L"COM1:", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE)
        << "no serial device registered";

    HANDLE reader = Open(L"\\folder\\R.TXT", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD done = 7;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(SetEndOfFile(reader));
    char byte = 0;
    OVERLAPPED at{};
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, &at));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER))
        << "writes are never positioned";
    CloseHandle(reader);

    EXPECT_FALSE(ReadFile(reader, &byte, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(reader, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(SetFilePointer(reader, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
}

TEST(FileApiTest, ReadOnlyFilesRefuseWritingWhoeverRunsTheProgram) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\ro.txt", "keep");
    EXPECT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(L"\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Open(L"\\ro.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Open(L"\\ro.txt", GENERIC_READ, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(L"\\ro.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(root.ReadHostFile(L"\\ro.txt"), "keep");
    HANDLE reader = Open(L"\\ro.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(L"\\ro.txt"));
}

TEST(FileApiTest, ShareModesBetweenHandles) {
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE;
    const DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
    const Case cases[] = {
        {R, SR, R, SR, true},
        {R, 0, R, SR, false},  // the first shares nothing
        {R, SR, W, SR, false}, // the first does not share writing
        {R, SR | SW, W, SR, true},
        {R | W, SR | SW, W, SW, false}, // the second does not share the first's reading
        {W, SR, R, SR, false},          // the second must share the first's writing
        {W, SR, R, SR | SW, true},
        {R | W, SR | SW, R | W, SR | SW, true},
        {0, 0, R | W, 0, true}, // an open without access conflicts with nothing
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        root.WriteHostFile(L"\\s.bin", "x");
        HANDLE first = Open(L"\\s.bin", c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open(L"\\S.BIN", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens)
            << c.firstAccess << "/" << c.firstShare << " " << c.secondAccess << "/"
            << c.secondShare;
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        else
            CloseHandle(second);
        CloseHandle(first);
        // Once the first handle is closed, anything opens again.
        second = Open(L"\\S.BIN", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_NE(second, INVALID_HANDLE_VALUE);
        CloseHandle(second);
    }
}

TEST(FileApiTest, ShareViolationLeavesTheFileUntouched) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\keep.txt", "content");
    HANDLE reader = Open(L"\\keep.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_EQ(Open(L"\\keep.txt", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(root.ReadHostFile(L"\\keep.txt"), "content") << "not truncated";
    EXPECT_FALSE(DeleteFileW(L"\\keep.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileW(L"\\keep.txt", L"\\moved.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(reader);

    HANDLE shared =
        Open(L"\\keep.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    EXPECT_TRUE(DeleteFileW(L"\\keep.txt")) << "the handle shares deleting";
    CloseHandle(shared);
}

} // namespace
