/*
 * Checks how screen size and an optional resolutionlt.ini become scale factors and a layout
 * folder, and how a string resource names the user's config folder. The resolution is a
 * process-wide singleton that keeps its factors until the next Init, so a test sets the screen,
 * writes its files and then calls Init before reading anything. The device root is temporary, and
 * whatever folders a test creates there decide which fallback applies.
 */
#include "ui/controls/CLayoutResolution.h"

#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/user/MessageBox.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program sits in "\Storage Card\Ruvato\"; the screen size and the process-wide
// resolution come back to the 240 x 320 identity at the end.
class CLayoutResolutionTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        platform::RemoveStringTable(nullptr);
        // The handler installed by the config folder test refers to a local vector of that test,
        // so it is dropped before another test can reach it.
        platform::SetMessageBoxHandler({});
    }

    // x and y are the design size that the screen size is divided by. Writing the file also
    // creates its folder, which the landscape test relies on to make LayoutLandscape exist.
    void WriteResolution(const std::wstring& folder, int x, int y) {
        IniTextWriter()
            .Set(L"resolution", L"x", x)
            .Set(L"resolution", L"y", y)
            .WriteTo(root, L"\\Storage Card\\Ruvato\\" + folder + L"\\resolutionlt.ini");
    }

    TempDeviceRoot root;
};

TEST_F(CLayoutResolutionTest, DoubleScreenWithoutResolutionFileDoublesEveryEdge) {
    platform::SetScreenSize(480, 640);
    CLayoutResolution& resolution = CLayoutResolution::Instance();
    resolution.Init(L"resolutionlt.ini");
    // With no file the design size is 240 x 320, so 480 / 240 and 640 / 320 both give 2.
    EXPECT_FLOAT_EQ(resolution.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(resolution.GetScaleY(), 2.0f);
    RECT rect{10, 20, 50, 40};
    resolution.ScaleRect(rect);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 80);
    EXPECT_FALSE(resolution.IsLandscape());
    EXPECT_EQ(GetLayoutFolder(), L"\\Storage Card\\Ruvato\\Layout\\");
}

TEST_F(CLayoutResolutionTest, LandscapeScreenReadsTheLandscapeFolderOnlyWhenItExists) {
    platform::SetScreenSize(320, 240);
    // While LayoutLandscape is absent the file in Layout counts: 320 / 160 and 240 / 120 give 2.
    WriteResolution(L"Layout", 160, 120);
    CLayoutResolution& resolution = CLayoutResolution::Instance();
    resolution.Init(L"resolutionlt.ini");
    EXPECT_TRUE(resolution.IsLandscape());
    EXPECT_FLOAT_EQ(resolution.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(resolution.GetScaleY(), 2.0f);
    EXPECT_EQ(GetLayoutFolder(), L"\\Storage Card\\Ruvato\\Layout\\");

    WriteResolution(L"LayoutLandscape", 320, 240);
    // Init runs again on the same instance and has to replace the earlier factors: 320 / 320 gives
    // 1.
    resolution.Init(L"resolutionlt.ini");
    EXPECT_FLOAT_EQ(resolution.GetScaleX(), 1.0f);
    EXPECT_EQ(GetLayoutFolder(), L"\\Storage Card\\Ruvato\\LayoutLandscape\\");
}

TEST_F(CLayoutResolutionTest, SquareScreenUsesTheSquareFolderForLayoutsButNotForTheFile) {
    platform::SetScreenSize(240, 240);
    // The square folder exists but holds no resolution file. The factor 240 / 120 = 2 therefore
    // shows that the file was read from Layout, although layouts come from LayoutSquare.
    root.MakeHostFolder(L"\\Storage Card\\Ruvato\\LayoutSquare");
    WriteResolution(L"Layout", 120, 120);
    CLayoutResolution& resolution = CLayoutResolution::Instance();
    resolution.Init(L"resolutionlt.ini");
    EXPECT_TRUE(resolution.IsSquare());
    EXPECT_FLOAT_EQ(resolution.GetScaleX(), 2.0f);
    EXPECT_EQ(GetLayoutFolder(), L"\\Storage Card\\Ruvato\\LayoutSquare\\");
}

TEST_F(CLayoutResolutionTest, DesignSizeOfZeroCountsAsTheDefault) {
    platform::SetScreenSize(480, 640);
    // The design size is a divisor, so 0 is replaced by 240 x 320 and the factors come out as 2
    // again.
    WriteResolution(L"Layout", 0, 0);
    CLayoutResolution& resolution = CLayoutResolution::Instance();
    resolution.Init(L"resolutionlt.ini");
    EXPECT_FLOAT_EQ(resolution.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(resolution.GetScaleY(), 2.0f);
}

TEST(CLayoutResolutionScaleTest, PositiveHalvesRoundUpAndNegativeValuesTruncate) {
    struct Case {
        int value;
        float factor;
        int expected;
    };
    // 3 x 1.5 = 4.5 becomes 5 and 5 x 0.5 = 2.5 becomes 3, but -4.5 becomes -4 and -2.7 becomes
    // -2, where rounding to the nearest would give -3.
    for (const Case& c : {Case{3, 1.5f, 5}, Case{-3, 1.5f, -4}, Case{1, 2.7f, 3},
                          Case{-1, 2.7f, -2}, Case{7, 1.0f, 7}, Case{5, 0.5f, 3}, Case{0, 3.0f, 0}})
        EXPECT_EQ(CLayoutResolution::ScaleValue(c.value, c.factor), c.expected)
            << c.value << " x " << c.factor;
}

TEST_F(CLayoutResolutionTest, UserConfigFolderComesFromStringResource65008) {
    std::vector<std::wstring> boxes;
    platform::SetMessageBoxHandler([&](LPCWSTR text, LPCWSTR, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    root.MakeHostFolder(L"\\Config");
    struct Case {
        const char* resource;
        std::wstring expected;
        bool reported;
    };
    // "-" selects the program's folder. Other paths end in exactly one backslash whether or not
    // the resource has it, and a missing folder is reported but still returned.
    for (const Case& c :
         {Case{"-", L"\\Storage Card\\Ruvato\\", false}, Case{"\\Config", L"\\Config\\", false},
          Case{"\\Config\\", L"\\Config\\", false}, Case{"\\Missing", L"\\Missing\\", true},
          Case{"\\Missing\\", L"\\Missing\\", true}}) {
        boxes.clear();
        ASSERT_TRUE(platform::SetStringTable(nullptr, std::string("65008 ") + c.resource));
        EXPECT_EQ(GetUserConfigFolder(), c.expected) << c.resource;
        // Fatal, because boxes[0] is read next and needs an entry.
        ASSERT_EQ(boxes.size(), c.reported ? 1u : 0u) << c.resource;
        if (c.reported) {
            EXPECT_EQ(boxes[0], L"The UCF-Path does not exist. Correct the Path or set the "
                                L"ressource to \"-\".");
        }
    }
}

} // namespace
