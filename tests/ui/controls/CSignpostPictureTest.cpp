/*
 * Drives a signpost control through its setters and checks its road number, display text, colour
 * pair and drawn pixels. The fixture writes the skin, layout and colour files below a temporary
 * root before a control exists, because the control takes its colours from the file as it is
 * built. Make then creates the window, reads the layout and applies the skin. The display text is
 * worked out while rendering, so tests render before they read it. The last test copies three
 * rendered panels into one sheet and compares that with a golden picture.
 */
#include "ui/controls/CSignpostPicture.h"

#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Map.ini";
const std::wstring kColors = L"\\Storage Card\\Ruvato\\Signs\\SignColors.ini";

// Clears the low bits that a 16-bit pixel cannot hold: 5 bits stay for red and blue, 6 for green.
// RGB(10, 20, 30) becomes (8, 20, 24), so an expected colour has to pass through here before it is
// compared with a pixel read from an Rgb565 surface.
COLORREF As565(COLORREF colour) {
    return colour & 0xF8FCF8;
}

class CSignpostPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set before Init so that one layout unit is one pixel, whatever size an
        // earlier test left behind.
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        TestSkin skin(kSkins, L"Day");
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinPicture::SetSkinStyle(&style);
        layout.Set(L"signpostinfo", L"x", 0).Set(L"signpostinfo", L"y", 0);
        layout.Set(L"signpostinfo", L"cx", 160).Set(L"signpostinfo", L"cy", 30);
        layout.WriteTo(root, kLayout);
        // Set 17 (read at construction): blue highways, green main roads.
        colours.Set(L"17", L"HighWay_BG", L"FF0000").Set(L"17", L"HighWay_FG", L"FFFFFF");
        // The colour text is hexadecimal with blue first, like a COLORREF: FF0000 above is RGB(0,
        // 0, 255), and 00FFFF here is yellow, RGB(255, 255, 0).
        colours.Set(L"17", L"MainRoad_BG", L"008000").Set(L"17", L"MainRoad_FG", L"00FFFF");
        colours.Set(L"2147483647", L"Basic_BG", L"FFFFFF").Set(L"2147483647", L"Basic_FG", L"0");
        colours.WriteTo(root, kColors);
    }
    // The skin pointer is shared by the whole class, so it is cleared while `style` still exists;
    // the next test would otherwise start with a pointer to a destroyed object.
    void TearDown() override { CSkinPicture::SetSkinStyle(nullptr); }

    // The window starts at 1 by 1 pixel and gets its real size from the layout file, which must be
    // written by then. A failed creation is reported with EXPECT_TRUE, as ASSERT_TRUE cannot be
    // used in a function that returns a value.
    std::unique_ptr<CSignpostPicture> Make() {
        auto picture = std::make_unique<CSignpostPicture>(L"signpostinfo");
        EXPECT_TRUE(picture->CreateEx(0, L"RecordingParent", L"", WS_CHILD | WS_VISIBLE,
                                      RECT{0, 0, 1, 1}, &parent, 1));
        picture->ReadLayout(kLayout);
        picture->ApplySkinStyle();
        return picture;
    }

    // Render has to come first: BlitTo only copies what the panel already holds.
    static void Show(CSignpostPicture& picture, DibSurface& sheet, int y) {
        picture.Render();
        picture.GetPanel().BlitTo(sheet.Dc(), 0, y);
    }

    TempDeviceRoot root;
    CSkinStyle style;
    test_support::RecordingParent parent;
    IniTextWriter layout;
    IniTextWriter colours;
};

// In these cases a text of up to three characters stays whole. A longer one is reduced to its
// digits, at most three of them (L1234 gives 123), and one without digits to its first three
// characters.
TEST_F(CSignpostPictureTest, RoadNumbersAreCutToThreeCharacters) {
    auto sign = Make();
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"A8", L"A8"},     {L"E45", L"E45"},  {L"A 661", L"661"}, {L"B27a", L"27"},
        {L"L1234", L"123"}, {L"Ring", L"Rin"}, {L"", L""}};
    for (const auto& [given, kept] : cases) {
        sign->SetRoadNumber(given);
        EXPECT_EQ(sign->GetRoadNumber(), kept) << given;
    }
}

TEST_F(CSignpostPictureTest, TheDisplayTextJoinsNameAndListOrShortensToFit) {
    auto sign = Make();
    sign->SetNameText(L"Nord");
    sign->SetListText(L"Essen");
    sign->Render();
    EXPECT_EQ(sign->GetDisplayText(), L"Nord Essen");
    // With an empty name the joining space must go too, or the text would start with a blank.
    sign->SetNameText(L"");
    sign->Render();
    EXPECT_EQ(sign->GetDisplayText(), L"Essen");

    const std::wstring wide = L"Hauptbahnhof Westausgang Industriegebiet Nord";
    sign->SetRoadNumber(L"A8");
    sign->SetListText(wide);
    sign->Render();
    const std::wstring shown = sign->GetDisplayText();
    // One kept character plus three dots is the least that makes sense. Stopping here also keeps
    // size() - 3 from wrapping below zero in the next lines.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    // Without its dots, the shown text must be the unchanged beginning of the long one.
    EXPECT_EQ(wide.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    HDC dc = sign->GetPanel().GetDC();
    ASSERT_NE(sign->GetTextFont(), nullptr);
    HGDIOBJ previous = SelectObject(dc, sign->GetTextFont()->font);
    // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured and the control's
    // own rectangle stays available for the comparison.
    RECT measured = sign->GetTextRect();
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &measured,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, previous);
    sign->GetPanel().ReleaseDC();
    EXPECT_LE(measured.right - measured.left, sign->GetTextRect().right - sign->GetTextRect().left);
}

TEST_F(CSignpostPictureTest, ColourSetsComeFromTheColourFileOnceEach) {
    auto sign = Make();
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(0, 0, 255)); // set 17's highway
    sign->SetRoadClass(CSignpostPicture::kMainRoad);
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(0, 0x80, 0));
    EXPECT_EQ(sign->GetForegroundColor(), RGB(255, 255, 0));
    sign->SetRoadClass(7); // no such class: the pair stays
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(0, 0x80, 0));
    sign->SetRoadClass(CSignpostPicture::kMainRoad);

    // The same set again reads nothing: the rewritten file shows only with another set.
    IniTextWriter changed;
    changed.Set(L"17", L"MainRoad_BG", L"0000FF").Set(L"18", L"Basic_BG", L"00FF00");
    changed.WriteTo(root, kColors);
    sign->SetColorSet(17);
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(0, 0x80, 0));
    sign->SetColorSet(18); // without main road colours: the defaults
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(0, 0, 0));
    EXPECT_EQ(sign->GetForegroundColor(), RGB(255, 255, 255));
    // Set 18 was the last one loaded, so asking for 17 opens the file again and finds the new
    // 0000FF, which is red.
    sign->SetColorSet(17);
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(255, 0, 0));
}

// Any 32-bit id names its section, the largest and the smallest too.
TEST_F(CSignpostPictureTest, ColourSetIdsOfAnySizeNameTheirSection) {
    auto sign = Make();
    sign->SetRoadClass(CSignpostPicture::kBasicRoad);
    sign->SetColorSet(2147483647);
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(255, 255, 255));
    EXPECT_EQ(sign->GetForegroundColor(), RGB(0, 0, 0));
    // The smallest int is written as a difference because 2147483648 alone does not fit an int.
    // The file has no section of that name, so the default pair appears: black behind white.
    sign->SetColorSet(-2147483647 - 1);
    EXPECT_EQ(sign->GetBackgroundColor(), RGB(0, 0, 0));
    EXPECT_EQ(sign->GetForegroundColor(), RGB(255, 255, 255));
}

// A highway sign with a number, a main road's without, and a missing set: black panel, white
// frame and text.
TEST_F(CSignpostPictureTest, SignpostsDrawTheirPanels) {
    // Three panels of 160 by 30 pixels lie below each other, at y = 0, 30 and 60.
    DibSurface sheet(160, 90, DibSurface::Format::Rgb565);
    auto highway = Make();
    highway->SetRoadNumber(L"A8");
    highway->SetNameText(L"Nord");
    highway->SetListText(L"Essen");
    Show(*highway, sheet, 0);
    auto main = Make();
    main->SetRoadClass(CSignpostPicture::kMainRoad);
    main->SetListText(L"Bramwick");
    Show(*main, sheet, 30);
    auto missing = Make();
    missing->SetColorSet(99);
    missing->SetRoadNumber(L"B27a");
    missing->SetListText(L"Aldham");
    Show(*missing, sheet, 60);
    EXPECT_EQ(sheet.Pixel(1, 61), 0u);
    // Row 64 is row 4 of the third panel, so this point lies four pixels in from its left and top
    // edges.
    EXPECT_EQ(sheet.Pixel(4, 64), As565(RGB(255, 255, 255))); // the frame
    EXPECT_EQ(sheet.Pixel(1, 1), As565(RGB(0, 0, 255)));
    // Erasing never paints.
    DibSurface erased(160, 30, DibSurface::Format::Rgb565);
    erased.Fill(RGB(10, 20, 30));
    highway->Draw(erased.Dc());
    EXPECT_EQ(erased.Pixel(80, 15), As565(RGB(10, 20, 30)));
    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / "Signposts.png").string(),
        sheet.Width(), sheet.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(sheet.Raw(x, y)); }, 8, 40));
}

} // namespace
