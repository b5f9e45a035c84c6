/*
 * Checks the small pictures that lie over the map: turn distance, route information, compass,
 * caption and zoom indicator. The fixture collects skin and layout entries in memory; Make writes
 * them out, loads the style and creates one picture from them, so a test changes entries before it
 * calls Make. Render then builds the picture in its back buffer and Draw puts it on a surface,
 * where pixels or a golden picture are compared. Units, skin style, local time, screen size and
 * the recorded core calls are shared between tests, so SetUp and TearDown put them back to known
 * values.
 */
#include "platform/kernel/Kernel.h"
#include "platform/resources/Resources.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CCaptionPicture.h"
#include "ui/controls/CCompassPicture.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CRouteInfoPicture.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/CTurnDistancePicture.h"
#include "ui/controls/CZoomIndicator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Map.ini";

// A local time on a fixed day; the fields not set here stay zero. Only hour and minute matter to
// the arrival texts.
SYSTEMTIME At(int hour, int minute) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 28;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    return t;
}

// Holds the skin, layout and parent window that the pictures of one test share. The pictures are
// locals of the tests and so are destroyed before these members.
class OverlayPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreen(240, 320);
        // Colours are written as a COLORREF in hex, blue first: 402000 is RGB(0, 0x20, 0x40), the
        // surface colour the pixel tests expect.
        skin.Style()
            .Set(L"ELEMENTMAP", L"Surface", L"402000")
            .Set(L"ELEMENTMAP", L"Text", L"FFFFFF")
            .Set(L"ELEMENTMAP", L"Alpha", L"1.0")
            .Set(L"FONT", L"Normal_SIZE", 10)
            .Set(L"ELEMENTMAP", L"Font", L"Normal");
        skin.AddBitmap(L"stroke.bmp", TestSkin::FramedPicture(5, 8, 0x00FF00), false);
        skin.AddBitmap(L"straight.bmp", TestSkin::FramedPicture(20, 20, 0xFFFF00), false);
        for (const wchar_t* name : {L"North.bmp", L"NorthEast.bmp", L"East.bmp", L"SouthEast.bmp",
                                    L"South.bmp", L"SouthWest.bmp", L"West.bmp", L"NorthWest.bmp"})
            skin.AddBitmap(name, TestSkin::FramedPicture(12, 12, 0xFF0000), false);
        // East is added a second time in blue, so the golden picture shows whether the compass
        // chose it or one of the seven red ones.
        skin.AddBitmap(L"East.bmp", TestSkin::FramedPicture(12, 12, 0x0000FF), false);
        // The sections share origin and width; only their heights differ. They may all start at 0,
        // 0 because Show decides where each picture goes on the sheet.
        for (const wchar_t* section : {L"distance", L"info", L"compass", L"caption", L"zoom"})
            layout.Set(section, L"x", 0).Set(section, L"y", 0).Set(section, L"cx", 70);
        layout.Set(L"distance", L"cy", 40).Set(L"info", L"cy", 40).Set(L"compass", L"cy", 42);
        layout.Set(L"caption", L"cy", 20).Set(L"zoom", L"cy", 24);
        layout.Set(L"zoom", L"bitmapstroke", L"stroke.bmp");
        layout.Set(L"distance", L"PicStraight", L"straight.bmp");
        COverlayPicture::SetUnits(false, false);
        RecordingNavLibCore::Calls().clear();
    }
    void TearDown() override {
        // The static style pointer refers to a fixture member and has to be cleared before that
        // member is destroyed.
        CSkinPicture::SetSkinStyle(nullptr);
        COverlayPicture::SetUnits(false, false);
        platform::UseRealLocalTime();
        SetScreen(240, 320);
    }

    // Sets the size first and then initialises the resolution from it. A picture made afterwards
    // follows the new scale: 480 x 640 doubles the design size.
    static void SetScreen(int width, int height) {
        platform::SetScreenSize(width, height);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    // Builds one picture ready to render. Files are written before the style and the layout are
    // read, and the style is set before ApplySkinStyle uses it. Each call loads the shared style
    // anew. The window starts at 1 x 1 and gets its real size from the layout section.
    template <class Picture> std::unique_ptr<Picture> Make(const std::wstring& section) {
        skin.Write(root);
        layout.WriteTo(root, kLayout);
        style.Load(kSkins, L"Day");
        CSkinPicture::SetSkinStyle(&style);
        auto picture = std::make_unique<Picture>(section);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(picture->CreateEx(0, L"RecordingParent", L"", WS_CHILD | WS_VISIBLE,
                                      RECT{0, 0, 1, 1}, &parent, 1));
        // The compass reads its layout through a different method from the others. The choice is
        // made at compile time, so a picture type needs only the method of its own branch.
        if constexpr (std::is_same_v<Picture, CCompassPicture>)
            picture->LoadLayout(kLayout);
        else
            picture->ReadLayout(kLayout);
        picture->ApplySkinStyle();
        // Without a border the surface colour reaches the very edge, which the tests that look at
        // corner pixels or at each pixel rely on.
        picture->SetBorder(false, 1);
        return picture;
    }

    // The picture as a paint shows it, at (x, y) of the sheet.
    static void Show(COverlayPicture& picture, DibSurface& sheet, int x, int y) {
        // Render comes first, since the face takes its size from the back buffer and Draw shows
        // what Render has left there.
        picture.Render();
        DibSurface face(picture.GetBackBuffer().GetWidth(), picture.GetBackBuffer().GetHeight(),
                        DibSurface::Format::Rgb565);
        picture.Draw(face.Dc());
        BitBlt(sheet.Dc(), x, y, face.Width(), face.Height(), face.Dc(), 0, 0, SRCCOPY);
    }

    // Tells whether a repaint is pending, without clearing it. Tests call ValidateRect beforehand,
    // since an area left from creation or an earlier setter would also count.
    static bool Updated(CWnd& window) {
        RECT update{};
        return GetUpdateRect(window.GetSafeHwnd(), &update, FALSE) != FALSE;
    }

    TempDeviceRoot root;
    TestSkin skin{kSkins, L"Day"};
    CSkinStyle style;
    test_support::RecordingParent parent;
    IniTextWriter layout;
};

// Every picture beside the others: the new route, a distance, a distance straight on, the
// route information, the compass towards the east, a caption and zoom step 3.
TEST_F(OverlayPicturesTest, ThePicturesShowTheirTexts) {
    // Half past eleven at night plus the 45 minutes set below passes midnight, hence the arrival
    // at 12:15 am.
    platform::SetFakeLocalTime(At(23, 30));
    // Four columns and two rows of cells, each as wide as the pictures and as high as the tallest
    // of them, the compass with 42.
    DibSurface sheet(4 * 70, 2 * 42, DibSurface::Format::Rgb565);
    sheet.Fill(RGB(0, 0, 0));
    auto distance = Make<CTurnDistancePicture>(L"distance");
    distance->SetDistance(1500);
    // Has to follow SetDistance: a positive distance set afterwards would end the new route again,
    // as the next step shows.
    distance->SetNewRoute(true);
    Show(*distance, sheet, 0, 0);
    EXPECT_TRUE(distance->IsNewRoute());
    distance->SetDistance(350); // a positive distance ends the new route
    EXPECT_FALSE(distance->IsNewRoute());
    Show(*distance, sheet, 70, 0);
    distance->SetStraight(true);
    Show(*distance, sheet, 140, 0);

    auto info = Make<CRouteInfoPicture>(L"info");
    info->SetTwelveHourClock(true);
    info->SetDistance(12300);
    info->SetRemainingTime(45 * 60);
    Show(*info, sheet, 210, 0);
    // From ten kilometres on the distance has no decimals: 12300 m gives 12 km.
    EXPECT_EQ(info->GetDistanceText(), L"12 km");
    EXPECT_EQ(info->GetArrivalText(), L"12:15 am");

    auto compass = Make<CCompassPicture>(L"compass");
    compass->SetDirection(2);
    compass->SetSpeedText(L"50 km/h");
    compass->SetLengthText(L"800 m");
    Show(*compass, sheet, 0, 42);
    auto caption = Make<CCaptionPicture>(L"caption");
    caption->SetText(L"Mill Lane");
    Show(*caption, sheet, 70, 42);
    auto zoom = Make<CZoomIndicator>(L"zoom");
    zoom->SetZoomStep(3, false);
    Show(*zoom, sheet, 140, 42);

    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / "OverlayPictures.png").string(),
        sheet.Width(), sheet.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(sheet.Raw(x, y)); }, 8, 40));
}

// A translucent picture shows a tinted copy of what lies behind it (the map view hands it
// the map), and each paint starts again from that copy: a new text never lands on the old.
TEST_F(OverlayPicturesTest, ATranslucentPictureShowsTheTintedMapAndOnlyItsNewText) {
    // Overrides the 1.0 from SetUp and must come before Make, which writes and loads the style.
    skin.Style().Set(L"ELEMENTMAP", L"Alpha", L"0.5");
    auto caption = Make<CCaptionPicture>(L"caption");
    ASSERT_TRUE(caption->IsTranslucent());
    DibSurface map(70, 20, DibSurface::Format::Rgb565);
    map.Fill(RGB(255, 255, 255));
    // The background is handed over once, before the first Render. Both texts below are drawn over
    // the copy made from this plain white map.
    caption->PrepareBackground(map.Dc());
    DibSurface face(70, 20, DibSurface::Format::Rgb565);
    // Renders the current text and returns the background colour with the number of pixels that
    // differ from it. The bottom-right corner serves as background, so the text must not reach it.
    auto textPixels = [&] {
        caption->Render();
        caption->Draw(face.Dc());
        const COLORREF background = face.Pixel(69, 19);
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 70; ++x)
                count += face.Pixel(x, y) != background ? 1 : 0;
        return std::make_pair(background, count);
    };
    caption->SetText(L"WWWWWW");
    const auto [tinted, wide] = textPixels();
    // Neither the map's white nor the surface colour: the two mixed.
    EXPECT_NE(tinted, RGB(255, 255, 255) & 0xF8FCF8);
    EXPECT_NE(tinted, RGB(0, 0x20, 0x40) & 0xF8FCF8);
    // The surface colour has no red at all, so red above 0x40 can only come from the map: half of
    // 255 is about 127.
    EXPECT_GT(GetRValue(tinted), 0x40);
    caption->SetText(L"i");
    const auto [again, narrow] = textPixels();
    EXPECT_EQ(again, tinted);
    // If the six wide letters were still there, the second count would be about as large as the
    // first.
    EXPECT_GT(wide, 4 * narrow) << "the old text is gone";
    // Rules out that the comparison above holds merely because nothing was drawn the second time.
    EXPECT_GT(narrow, 0);
}

TEST_F(OverlayPicturesTest, ATurnDistanceOfZeroShowsOnlyTheBackground) {
    auto distance = Make<CTurnDistancePicture>(L"distance");
    distance->SetDistance(0);
    distance->Render();
    DibSurface face(70, 40, DibSurface::Format::Rgb565);
    distance->Draw(face.Dc());
    // The surface is opaque here, so its exact colour is expected at each of the 70 x 40 pixels.
    // ASSERT stops at the first one that differs instead of reporting them all.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(face.Pixel(x, y), RGB(0, 0x20, 0x40) & 0xF8FCF8) << x << "," << y;
}

TEST_F(OverlayPicturesTest, TheArrivalTimeFollowsTheClockSetting) {
    auto info = Make<CRouteInfoPicture>(L"info");
    struct Case {
        int hour, minute, seconds;
        bool twelveHour;
        const wchar_t* text;
    } cases[] = {
        {23, 30, 45 * 60, true, L"12:15 am"}, {23, 30, 45 * 60, false, L"0:15"},
        {9, 5, 0, true, L"9:05 am"},          {11, 59, 60, true, L"12:00 pm"},
        {13, 0, 3600, true, L"2:00 pm"},      {13, 0, 3600, false, L"14:00"},
        {22, 0, 26 * 3600, false, L"0:00"}, // the next day but one
    };
    for (const Case& c : cases) {
        // The arrival is this time plus the remaining seconds: 11:59 and 60 seconds give 12:00 pm,
        // and 22:00 plus 26 hours gives 0:00. With zero seconds left it is the current time
        // itself.
        platform::SetFakeLocalTime(At(c.hour, c.minute));
        info->SetTwelveHourClock(c.twelveHour);
        // Neighbouring cases repeat the same number of seconds under another clock setting.
        // Refresh makes sure that the text is formatted again although the value has not changed.
        info->Refresh();
        info->SetRemainingTime(c.seconds);
        info->Refresh();
        EXPECT_EQ(info->GetArrivalText(), c.text) << c.hour << ":" << c.minute;
    }
}

// The second equal distance is not formatted again: a change of the units shows only after
// Refresh.
TEST_F(OverlayPicturesTest, AnEqualDistanceIsFormattedOnceUntilRefreshed) {
    auto info = Make<CRouteInfoPicture>(L"info");
    info->SetDistance(1500);
    EXPECT_EQ(info->GetDistanceText(), L"1.5 km");
    // The units are a static setting for all pictures; changing them does not touch the text this
    // one already holds.
    COverlayPicture::SetUnits(true, false);
    info->SetDistance(1500);
    EXPECT_EQ(info->GetDistanceText(), L"1.5 km");
    info->Refresh();
    // 1500 m are 0.93 miles.
    EXPECT_EQ(info->GetDistanceText(), L"0.9 mls");
}

TEST_F(OverlayPicturesTest, ATapStopsTheSpeakerAndRequestsTheAdvices) {
    auto info = Make<CRouteInfoPicture>(L"info");
    info->SendMessage(WM_LBUTTONDOWN, 0, 0); // without a facade nothing happens
    EXPECT_TRUE(RecordingNavLibCore::Calls().empty());
    NavLibCorePtr core;
    RecordingNavLibCore::Make(core, nullptr);
    // Drops what was recorded while the core was made, so that the list below holds only the calls
    // of the tap.
    RecordingNavLibCore::Calls().clear();
    info->SetMapCore(core);
    info->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(RecordingNavLibCore::Calls(),
              (std::vector<std::string>{"getRouting(create)", "getRouting(create)"}));
}

// The scales of the steps for a layout at twice the design size, and steps that the map
// takes only when asked to.
TEST_F(OverlayPicturesTest, TheZoomStepsScaleWithTheLayoutAndReachTheMapOnlyWhenApplied) {
    // Precedes Make, because the picture takes its scale from the resolution in force when its
    // layout is read.
    SetScreen(480, 640);
    auto zoom = Make<CZoomIndicator>(L"zoom");
    // Each step has a smaller scale than the one before, by a factor of between 2.1 and 2.3, so
    // the highest step shows the most detail.
    const double expected[15] = {9999.5, 4550, 2065, 940, 425, 195,   88,  40,
                                 18,     8.5,  3.75, 1.7, 0.8, 0.355, 0.16};
    for (int n = 0; n < 15; ++n)
        EXPECT_DOUBLE_EQ(zoom->GetScale(n), expected[n]) << n;

    NavLibCorePtr core;
    RecordingNavLibCore::Make(core, nullptr);
    zoom->SetMapCore(core);
    RecordingNavLibCore::Calls().clear();
    // Clears the update area left from creation, so that the repaint seen below comes from
    // SetZoomStep.
    ValidateRect(zoom->GetSafeHwnd(), nullptr);
    zoom->SetZoomStep(3, false);
    EXPECT_EQ(zoom->GetZoomStep(), 3);
    EXPECT_TRUE(Updated(*zoom));
    EXPECT_TRUE(RecordingNavLibCore::Calls().empty());
    zoom->SetZoomStep(4, true);
    // The list was still empty after step 3, so this single request for the map control belongs to
    // step 4, the one set with true.
    EXPECT_EQ(RecordingNavLibCore::Calls(), (std::vector<std::string>{"getMapControl(create)"}));

    // Steps outside 0 to 14 and sectors outside 0 to 7 are ignored.
    ValidateRect(zoom->GetSafeHwnd(), nullptr);
    for (int step : {15, -1, 32767}) {
        zoom->SetZoomStep(step, true);
        EXPECT_EQ(zoom->GetZoomStep(), 4);
    }
    // An ignored step does not cause a repaint either, although each was passed with true.
    EXPECT_FALSE(Updated(*zoom));
    auto compass = Make<CCompassPicture>(L"compass");
    compass->SetDirection(5);
    // The valid direction 5 is set first, so that a bad sector taken as 0 or wrapped round would
    // show.
    for (int sector : {8, -1, 1000})
        compass->SetDirection(sector);
    EXPECT_EQ(compass->GetDirection(), 5);
    compass->Render(); // without a language library the caption stays empty
    EXPECT_TRUE(compass->GetCaption().empty());
}

// The caption of the compass comes from the language library once; one the library lacks is
// looked up again at the next paint.
TEST_F(OverlayPicturesTest, TheCompassCaptionIsLoadedOnceFromTheLanguageLibrary) {
    test_support::RecordingShell shell;
    // An invented handle: it serves only as the key under which the string table is registered,
    // and no library is loaded.
    HINSTANCE language = reinterpret_cast<HINSTANCE>(0x4711);
    shell.languageModule = language;
    // This table has no entry 744, the one the compass asks for, so the caption stays empty and is
    // not kept as a result.
    ASSERT_TRUE(platform::SetStringTable(language, "1 Other\n"));
    auto compass = Make<CCompassPicture>(L"compass");
    compass->Render();
    EXPECT_TRUE(compass->GetCaption().empty());
    ASSERT_TRUE(platform::SetStringTable(language, "744 Heading\n"));
    compass->Render();
    EXPECT_EQ(compass->GetCaption(), L"Heading");
    // The entry changes after it was found once. The caption keeps the first text, which shows
    // that Render no longer looks it up.
    ASSERT_TRUE(platform::SetStringTable(language, "744 Course\n"));
    compass->Render();
    EXPECT_EQ(compass->GetCaption(), L"Heading");
    // The table is registered outside the fixture, so TearDown does not remove it.
    platform::RemoveStringTable(language);
}

TEST_F(OverlayPicturesTest, SettersRepaintWithErasing) {
    auto distance = Make<CTurnDistancePicture>(L"distance");
    auto caption = Make<CCaptionPicture>(L"caption");
    ValidateRect(distance->GetSafeHwnd(), nullptr);
    // Only the flag changes; the new look appears with the next repaint, here the one that
    // SetDistance asks for.
    distance->SetStraight(true); // no repaint
    EXPECT_FALSE(Updated(*distance));
    distance->SetDistance(10);
    EXPECT_TRUE(Updated(*distance));
    ValidateRect(caption->GetSafeHwnd(), nullptr);
    caption->SetText(L"x");
    EXPECT_TRUE(Updated(*caption));
}

} // namespace
