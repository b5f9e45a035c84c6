#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

HANDLE OpenForMapping(const wchar_t* path) {
    return CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_RANDOM_ACCESS, nullptr);
}

TEST(FileMappingTest, MappedFileReadsBackAndTheMappingOwnsTheFileHandle) {
    TempDeviceRoot root;
    std::string contents;
    for (int i = 0; i < 70000; ++i)
        contents += static_cast<char>('a' + i % 26);
    root.WriteHostFile(L"\\Maps\\Streets.dat", contents);

    HANDLE file = OpenForMapping(L"\\maps\\STREETS.DAT");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 70000u);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, contents.data(), contents.size()), 0);

    // The view outlives the mapping handle; the file handle ends with the mapping.
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_EQ(std::memcmp(view, contents.data(), contents.size()), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_FALSE(CloseHandle(file)) << "closed together with the mapping";
    HANDLE writer =
        CreateFileW(L"\\Maps\\Streets.dat", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "no handle of the mapping is left open";
    CloseHandle(writer);
}

TEST(FileMappingTest, AnOrdinaryFileHandleStaysWithItsOwner) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\x.bin", "mapped bytes");
    HANDLE file =
        CreateFileW(L"\\x.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, 12), "mapped bytes");
    UnmapViewOfFile(view);
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
}

TEST(FileMappingTest, FailuresOfMappingAndViews) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\empty.bin", "");
    root.WriteHostFile(L"\\small.bin", "abc");

    HANDLE empty = OpenForMapping(L"\\empty.bin");
    EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
    EXPECT_TRUE(CloseHandle(empty)) << "a failed mapping leaves the handle to the caller";

    HANDLE small = OpenForMapping(L"\\small.bin");
    EXPECT_EQ(CreateFileMappingW(small, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CreateFileMappingW(small, nullptr, PAGE_READONLY, 0, 100, nullptr), nullptr);
    HANDLE mapping = CreateFileMappingW(small, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4), nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0), nullptr);
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(mapping);
}

} // namespace
