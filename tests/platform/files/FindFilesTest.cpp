#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every name a search yields, in order; "!" plus the error when the first call fails.
std::vector<std::wstring> Search(const wchar_t* pattern) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return {L"!" + std::to_wstring(GetLastError())};
    std::vector<std::wstring> names;
    do {
        std::wstring name = data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            name += L"/";
        names.push_back(name);
    } while (FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST(FindFilesTest, PatternsAndBarePaths) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Maps\\a.map", "1234");
    root.WriteHostFile(L"\\Maps\\B.MAP", "");
    root.WriteHostFile(L"\\Maps\\c.map.txt", "");
    root.WriteHostFile(L"\\Maps\\README", "");
    root.WriteHostFile(L"\\Maps\\x\\inner.map", "");
    root.MakeHostFolder(L"\\Maps\\vov");

    struct Case {
        const wchar_t* pattern;
        std::vector<std::wstring> names;
    };
    const std::wstring notFound = L"!" + std::to_wstring(ERROR_FILE_NOT_FOUND);
    const std::wstring pathNotFound = L"!" + std::to_wstring(ERROR_PATH_NOT_FOUND);
    const Case cases[] = {
        {L"\\Maps\\*.map", {L"B.MAP", L"a.map"}},
        {L"\\maps\\*.MAP", {L"B.MAP", L"a.map"}},
        {L"\\Maps\\*", {L"B.MAP", L"README", L"a.map", L"c.map.txt", L"vov/", L"x/"}},
        {L"\\Maps\\*.*", {L"B.MAP", L"README", L"a.map", L"c.map.txt", L"vov/", L"x/"}},
        {L"/Maps/?.map", {L"B.MAP", L"a.map"}},
        {L"\\Maps\\*.txt", {L"c.map.txt"}},
        {L"\\Maps\\*.ovm", {notFound}},
        {L"\\maps", {L"Maps/"}},
        {L"\\maps\\VOV", {L"vov/"}},
        {L"\\Maps\\readme", {L"README"}},
        {L"\\Maps\\nothing", {notFound}},
        {L"\\Nowhere\\*.map", {pathNotFound}},
        {L"\\*", {L"Maps/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(c.pattern), c.names) << std::wstring(c.pattern).size();
}

TEST(FindFilesTest, FindDataDescribesTheEntry) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Maps\\a.map", "1234");
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(L"\\MAPS\\A.MAP", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"a.map");
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // Written after 2020: more than 0x01D5C000 in the high word of 100 ns since 1601.
    EXPECT_GT(data.ftLastWriteTime.dwHighDateTime, 0x01D5C000u);
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

} // namespace
