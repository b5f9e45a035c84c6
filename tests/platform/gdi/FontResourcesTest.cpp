/*
 * Checks that adding and removing font files is counted per file. A real font is copied into a
 * temporary device folder, added twice under differently cased paths and removed until the count
 * runs out, with Added looking at the process's list after each stage.
 */
#include "platform/gdi/Imaging.h"

#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Compares exact strings, so callers pass the host path, not the device path.
bool Added(const std::string& file) {
    const auto files = platform::AddedFontFiles();
    return std::find(files.begin(), files.end(), file) != files.end();
}

TEST(FontResourcesTest, FontFilesAreCountedForThisProcess) {
    TempDeviceRoot root;
    const std::string font = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
    // The test needs this font installed on the host and fails without it.
    ASSERT_TRUE(std::filesystem::exists(font));
    root.MakeHostFolder(L"\\Windows\\Fonts");
    const std::string copy = root.HostPath(L"\\Windows\\Fonts\\Face.ttf");
    std::filesystem::copy_file(font, copy);
    EXPECT_GE(AddFontResourceW(L"\\Windows\\Fonts\\Face.ttf"), 1);
    EXPECT_GE(AddFontResourceW(L"\\WINDOWS\\FONTS\\FACE.TTF"), 1);
    EXPECT_TRUE(Added(copy));
    EXPECT_TRUE(RemoveFontResourceW(L"\\Windows\\Fonts\\Face.ttf"));
    EXPECT_TRUE(Added(copy)); // added twice: one remove keeps it
    EXPECT_TRUE(RemoveFontResourceW(L"\\Windows\\Fonts\\Face.ttf"));
    EXPECT_FALSE(Added(copy));
    // Both adds are used up, so a third remove has nothing to release.
    EXPECT_FALSE(RemoveFontResourceW(L"\\Windows\\Fonts\\Face.ttf"));

    // Files that are not fonts, and missing ones, are not added.
    root.WriteHostFile(L"\\Windows\\Fonts\\Text.ttf", std::string("not a font"));
    EXPECT_EQ(AddFontResourceW(L"\\Windows\\Fonts\\Text.ttf"), 0);
    EXPECT_EQ(AddFontResourceW(L"\\Windows\\Fonts\\Missing.ttf"), 0);
    // A folder is refused too.
    EXPECT_EQ(AddFontResourceW(L"\\Windows\\Fonts"), 0);
    EXPECT_FALSE(Added(root.HostPath(L"\\Windows\\Fonts\\Text.ttf")));
}

} // namespace
