/*
 * Gives string tables as text to two modules, the program itself (null) and a made-up handle, and
 * reads the strings back by number until the tables are removed.
 */
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTablesTest, StringsAreLoadedByModuleAndNumber) {
    auto* language = reinterpret_cast<HINSTANCE>(0x1234);
    ASSERT_TRUE(platform::SetStringTable(
        nullptr, "# the program's own\r\n65008 -\r\n\r\n12 Two\\nlines \\\\ and \\Folder\\\n"));
    ASSERT_TRUE(platform::SetStringTable(language, "250 Stra\xc3\x9f"
                                                   "e in %s\n"));
    WCHAR buffer[32];
    EXPECT_EQ(LoadStringW(nullptr, 65008, buffer, 32), 1);
    EXPECT_STREQ(buffer, L"-");
    // "\n" becomes a line break and "\\" one backslash, while the backslashes around "Folder"
    // stay: 3 + 1 + 5 + 3 + 3 + 1 + 8 = 24 characters.
    EXPECT_EQ(LoadStringW(nullptr, 12, buffer, 32), 24);
    EXPECT_STREQ(buffer, L"Two\nlines \\ and \\Folder\\");
    EXPECT_EQ(LoadStringW(nullptr, 12, buffer, 4), 3); // cut to the buffer
    EXPECT_STREQ(buffer, L"Two");
    // The bytes c3 9f are UTF-8 for one character, so the length is 12 and not 13.
    EXPECT_EQ(LoadStringW(language, 250, buffer, 32), 12);
    EXPECT_STREQ(buffer, L"Stra\u00dfe in %s");
    EXPECT_EQ(LoadStringW(language, 12, buffer, 32), 0);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x99), 12, buffer, 32), 0);
    // A broken table leaves the old one.
    EXPECT_FALSE(platform::SetStringTable(language, "250 ok\nnot a line\n"));
    EXPECT_FALSE(platform::SetStringTable(language, "70000 too big\n"));
    EXPECT_EQ(LoadStringW(language, 250, buffer, 32), 12);
    platform::RemoveStringTable(language);
    platform::RemoveStringTable(nullptr);
    EXPECT_EQ(LoadStringW(nullptr, 65008, buffer, 32), 0);
}

} // namespace
