#include "platform/crt/WideFile.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>

TEST(WideFileBlockTest, BlocksMoveBytesUnchangedAndCountWholeElements) {
    TempDeviceRoot root;
    WFILE* out = _wfopen(L"\\block.bin", L"wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(fwrite("a\r\nb\0c", 1, 6, out), 6u);
    EXPECT_EQ(fclose(out), 0);
    EXPECT_EQ(root.ReadHostFile(L"\\block.bin"), std::string("a\r\nb\0c", 6));

    WFILE* in = _wfopen(L"\\block.bin", L"rb");
    ASSERT_NE(in, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(fread(bytes, 2, 2, in), 2u);
    EXPECT_EQ(std::string(bytes, 4), "a\r\nb");
    EXPECT_EQ(ftell(in), 4);
    EXPECT_EQ(fread(bytes, 4, 1, in), 0u) << "only two bytes are left: no whole element";
    EXPECT_TRUE(feof(in));
    EXPECT_EQ(fseek(in, 1, SEEK_SET), 0);
    EXPECT_EQ(fread(bytes, 1, 8, in), 5u);
    EXPECT_EQ(std::string(bytes, 5), std::string("\r\nb\0c", 5));
    EXPECT_EQ(fwrite("x", 1, 1, in), 0u) << "a stream opened for reading refuses writes";
    EXPECT_TRUE(ferror(in));
    EXPECT_EQ(fclose(in), 0);
}

TEST(WideFileBlockTest, UpdateModeReadsWhatItWrote) {
    TempDeviceRoot root;
    WFILE* stream = _wfopen(L"\\update.bin", L"w+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fwrite("0123456789", 1, 10, stream), 10u);
    EXPECT_EQ(fseek(stream, 3, SEEK_SET), 0);
    char bytes[4] = {};
    EXPECT_EQ(fread(bytes, 1, 4, stream), 4u);
    EXPECT_EQ(std::string(bytes, 4), "3456");
    EXPECT_EQ(fclose(stream), 0);
}

TEST(FileDeleteOnCloseTest, NameGoesAwayWhileTheHandleStillWorks) {
    TempDeviceRoot root;
    HANDLE file = CreateFileW(L"\\scratch.tmp", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, "abc", 3, &done, nullptr));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
    char bytes[3] = {};
    EXPECT_TRUE(ReadFile(file, bytes, 3, &done, nullptr));
    EXPECT_EQ(std::string(bytes, done), "abc");
    EXPECT_FALSE(root.HostFileExists(L"\\scratch.tmp"));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(root.HostFileExists(L"\\scratch.tmp"));
}
