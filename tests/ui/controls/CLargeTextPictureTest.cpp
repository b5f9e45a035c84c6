/*
 * Paints the schematic picture control into off-screen surfaces and checks bar counts, colours,
 * captions and the rectangles and styles its drawer receives. Drawer() builds a drawer loaded with
 * two manoeuvres; Make() then writes skin and layout to the temporary device root, creates the
 * window and connects the drawer before reading layout and style. Main and second pictures can
 * share one drawer, which holds separate rectangles and styles for the two modes. Screen size,
 * resolution and current skin style are process-wide, so the fixture sets a known state and puts
 * it back afterwards.
 */
#include "ui/controls/CLargeTextPicture.h"

#include "platform/mfc/CRect.h"
#include "platform/resources/Resources.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/navlib/SchematicAdvice.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using test_support::MakeAdvice;
using test_support::RecordingParent;
using test_support::RouteOnLink;
using test_support::SchematicItem;
using test_support::SchematicSentence;
using test_support::TestSkin;
using Face = test_support::DibSurface;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Map.ini";
const std::wstring kSettings = L"\\Storage Card\\Ruvato\\NavLib.ini";
// The same colour as the skin's Surface entry "800000": a COLORREF holds blue in its high byte, so
// 0x800000 is blue 0x80.
constexpr COLORREF kSurface = RGB(0, 0, 0x80);

// The surfaces hold RGB565, where red and blue keep five bits and a channel can lose up to 7 on
// the way. A tolerance of 8 absorbs that, while the colours compared in these tests lie further
// apart.
bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 &&
           std::abs(GetGValue(a) - GetGValue(b)) <= 8 && std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

class CLargeTextPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreen(240, 320);
        // The two schematic sections differ in their values, radius 24 against 12 for instance, so
        // a test can tell which section ended up in which of the drawer's styles.
        skin.Style()
            .Set(L"ELEMENTMAP", L"Surface", L"800000")
            .Set(L"ELEMENTMAP", L"Alpha", L"1.0")
            .Set(L"MAINSCHEMATIC", L"Radius", 24)
            .Set(L"MAINSCHEMATIC", L"RARadius", 11)
            .Set(L"MAINSCHEMATIC", L"ArrowSize", 8)
            .Set(L"MAINSCHEMATIC", L"RouteWidth", 6)
            .Set(L"MAINSCHEMATIC", L"AllWidth", 4)
            .Set(L"SECONDSCHEMATIC", L"Radius", 12)
            .Set(L"SECONDSCHEMATIC", L"ArrowSize", 4)
            .Set(L"SECONDSCHEMATIC", L"RouteWidth", 3);
        skin.AddBitmap(L"panel.bmp", TestSkin::FramedPicture(100, 60, 0x404040), false);
        // Position and size are equal in the three sections. "framed" differs just by its Bitmap
        // key, so a different drawer rectangle must come from that key.
        for (const wchar_t* section : {L"schematic", L"schematic2", L"framed"}) {
            layout.Set(section, L"x", 10).Set(section, L"y", 20);
            layout.Set(section, L"cx", 100).Set(section, L"cy", 60);
        }
        layout.Set(L"framed", L"Bitmap", L"panel.bmp");
    }
    void TearDown() override {
        // Make() passes the address of the fixture's own style, which dies with the fixture, so
        // null replaces it before the members are destroyed.
        CSkinPicture::SetSkinStyle(nullptr);
        SetScreen(240, 320);
    }

    // The screen size has to be set before Init, which works out the scale from it: a width of 480
    // over the default design width of 240 gives 2.
    static void SetScreen(int width, int height) {
        platform::SetScreenSize(width, height);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    // A drawer with an advice at a junction: left, with an arm straight on, and a second
    // manoeuvre straight after it.
    vexo::IntfPtr<SchematicViewDrawerImpl> Drawer() {
        // The fixture holds a reference beside the one returned, so a test may pass Drawer()
        // straight into Make() as a temporary.
        drawer_ = vexo::RefCntPtr<SchematicViewDrawerImpl, vexo::MTModel>(
            new SchematicViewDrawerImpl(kSettings));
        const RouteResult calculated(RouteResult::kCalculated);
        drawer_->onNewRoute(&calculated);
        const RoutePtr route = RouteOnLink(12);
        // The first sentence feeds the main picture and the second sentence the second one. The
        // angle 270 points left and the arm at 0 points straight on; both sentences refer to the
        // same route.
        drawer_->onNewAdvice(
            MakeAdvice({SchematicSentence({SchematicItem(AdviceItem::kJunction, 270.0f, {0.0f}),
                                           SchematicItem(9)},
                                          route, 1, true),
                        SchematicSentence({SchematicItem(AdviceItem::kNoArms)}, route, 2, false)}));
        return vexo::IntfPtr<SchematicViewDrawerImpl>(drawer_);
    }

    // The drawer is set before layout and style are read, since those steps hand it the rectangle
    // and radii the tests look up. The window starts at 1 x 1 and gets its real size from cx and
    // cy. A second call loads the shared style again.
    std::unique_ptr<CLargeTextPicture> Make(const std::wstring& section, std::uint8_t mode,
                                            const vexo::IntfPtr<SchematicViewDrawerImpl>& drawer) {
        skin.Write(root);
        layout.WriteTo(root, kLayout);
        style.Load(kSkins, L"Day");
        CSkinPicture::SetSkinStyle(&style);
        auto picture = std::make_unique<CLargeTextPicture>(section, mode);
        // A fatal ASSERT needs a function returning void, so a failed creation is reported with
        // EXPECT and the picture is returned all the same.
        EXPECT_TRUE(picture->CreateEx(0, L"RecordingParent", L"", WS_CHILD | WS_VISIBLE,
                                      RECT{0, 0, 1, 1}, &parent, 1));
        picture->SetDrawer(drawer);
        picture->ReadLayout(kLayout);
        picture->ApplySkinStyle();
        return picture;
    }

    // Samples column 12 at the gauge's spacing of 5 pixels, so a bar is counted once. A face 60
    // high is read at y = 5, 10 ... 55, which caps the result at 11. This holds for scale 1.
    static int Bars(Face& face) {
        int bars = 0;
        for (int y = 5; y < face.Height(); y += 5)
            bars += Near(face.Pixel(12, y), CLargeTextPicture::kGaugeColor) ? 1 : 0;
        return bars;
    }

    TempDeviceRoot root;
    TestSkin skin{kSkins, L"Day"};
    CSkinStyle style;
    RecordingParent parent;
    IniTextWriter layout;
    vexo::RefCntPtr<SchematicViewDrawerImpl, vexo::MTModel> drawer_;
};

TEST_F(CLargeTextPictureTest, WithoutADrawerThePictureShowsItsBackground) {
    auto picture = Make(L"schematic", CLargeTextPicture::kMain, {});
    picture->ApplySkinStyle(); // without a drawer nothing is handed over
    Face face(100, 60, Face::Format::Rgb565);
    // White is far from the surface colour in all three channels, so a sampled pixel that Draw
    // leaves unpainted fails the check below.
    face.Fill(RGB(255, 255, 255));
    picture->Draw(face.Dc());
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_TRUE(Near(face.Pixel(x, y), kSurface)) << x << "," << y;
}

// The main picture: the junction over the grey-tinted surface and the gauge at 50 percent;
// the second: the following manoeuvre, no gauge; the framed one: the skin's bitmap.
TEST_F(CLargeTextPictureTest, MainAndSecondPicturesShowTheDrawersJunctions) {
    const vexo::IntfPtr<SchematicViewDrawerImpl> drawer = Drawer();
    auto main = Make(L"schematic", CLargeTextPicture::kMain, drawer);
    auto second = Make(L"schematic2", CLargeTextPicture::kSecond, drawer);
    // Without the Bitmap key the drawer draws over the whole picture.
    EXPECT_EQ(CRect(drawer->mainRect()), CRect(0, 0, 100, 60));
    EXPECT_EQ(CRect(drawer->secondRect()), CRect(0, 0, 100, 60));
    EXPECT_EQ(drawer->mainStyle().radius, 24);
    EXPECT_EQ(drawer->secondStyle().radius, 12);
    EXPECT_FLOAT_EQ(drawer->scale(), 1.0f);
    main->SetLevel(50);
    Face sheet(200, 60, Face::Format::Rgb565);
    Face face(100, 60, Face::Format::Rgb565);
    main->Draw(face.Dc());
    EXPECT_EQ(Bars(face), 8);
    // The tint: half the grey over half the surface colour.
    const COLORREF tinted = face.Pixel(90, 55);
    // The surface has no red, so half of 0x64 remains, 50. Blue mixes 100 and 128 to 114.
    EXPECT_NEAR(GetRValue(tinted), 0x64 / 2, 8);
    EXPECT_NEAR(GetBValue(tinted), (0x64 + 0x80) / 2, 8);
    EXPECT_TRUE(Near(face.Pixel(35, 30), RGB(0xBF, 0x82, 0))); // the route leaving left
    // Both pictures are drawn into the same face, so the main one must be copied to the sheet
    // before the second overwrites it.
    BitBlt(sheet.Dc(), 0, 0, 100, 60, face.Dc(), 0, 0, SRCCOPY);
    // Level 0 would fill the gauge of a main picture, so finding no bars here shows that the mode
    // suppresses it.
    second->SetLevel(0);
    second->Draw(face.Dc());
    EXPECT_EQ(Bars(face), 0);
    EXPECT_TRUE(second->GetCaption().empty()); // no language library
    BitBlt(sheet.Dc(), 100, 0, 100, 60, face.Dc(), 0, 0, SRCCOPY);
    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / "SchematicPictures.png")
            .string(),
        sheet.Width(), sheet.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(sheet.Raw(x, y)); }));
}

// Second mode draws the caption of the language library in white beside the picture, main
// mode none.
TEST_F(CLargeTextPictureTest, SecondModeDrawsTheCaptionAndMainModeNone) {
    test_support::RecordingShell shell;
    // The handle is a made-up number that ties the string table to the module the shell reports.
    // Table and module are in place before the pictures are made.
    HINSTANCE language = reinterpret_cast<HINSTANCE>(0x4712);
    shell.languageModule = language;
    ASSERT_TRUE(platform::SetStringTable(language, "743 Then\n"));
    const vexo::IntfPtr<SchematicViewDrawerImpl> drawer = Drawer();
    auto main = Make(L"schematic", CLargeTextPicture::kMain, drawer);
    auto second = Make(L"schematic2", CLargeTextPicture::kSecond, drawer);
    // Looks at the 40 x 16 pixels in the top left corner, where the caption appears. Asking for
    // more than 10 white pixels leaves room for differences in glyph shapes.
    auto whitePixels = [](Face& face) {
        int white = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 40; ++x)
                white += Near(face.Pixel(x, y), RGB(255, 255, 255)) ? 1 : 0;
        return white;
    };
    Face face(100, 60, Face::Format::Rgb565);
    second->Draw(face.Dc());
    EXPECT_EQ(second->GetCaption(), L"Then");
    EXPECT_GT(whitePixels(face), 10);
    main->SetLevel(100); // no gauge either
    // The face still holds the second picture with its white caption, so a count of zero also
    // shows that the main picture paints over what was there.
    main->Draw(face.Dc());
    EXPECT_TRUE(main->GetCaption().empty());
    EXPECT_EQ(whitePixels(face), 0);
    platform::RemoveStringTable(language);
}

TEST_F(CLargeTextPictureTest, TheGaugeEmptiesAsTheLevelRises) {
    auto picture = Make(L"schematic", CLargeTextPicture::kMain, Drawer());
    // The counts follow 15 x (100 - level) / 100 rounded up: 50 gives 7.5 and so 8, 99 gives 0.15
    // and so 1. A level of -1 counts like 0.
    const std::pair<int, int> cases[] = {{-1, 15}, {0, 15}, {50, 8}, {94, 1}, {99, 1}, {100, 0}};
    Face face(100, 60, Face::Format::Rgb565);
    for (const auto& [level, bars] : cases) {
        picture->SetLevel(level);
        // The face is not cleared between levels, so Draw has to paint over the bars of the level
        // before.
        picture->Draw(face.Dc());
        // 15 bars 5 pixels apart reach below the picture of 60 pixels: 11 show.
        EXPECT_EQ(Bars(face), std::min(bars, 11)) << level;
    }
}

// With the Bitmap key the drawer's rectangle lies inside the bitmap, scaled, and the drawer
// takes the layout's scale.
TEST_F(CLargeTextPictureTest, ASchematicBackgroundPlacesTheDrawerInsideItAtTheLayoutScale) {
    SetScreen(480, 640);
    const vexo::IntfPtr<SchematicViewDrawerImpl> drawer = Drawer();
    auto picture = Make(L"framed", CLargeTextPicture::kMain, drawer);
    EXPECT_FLOAT_EQ(drawer->scale(), 2.0f);
    EXPECT_EQ(drawer->mainStyle().radius, 48);
    // (26, 2) to (100 - 2, 60 - 2) of the bitmap, at twice the design size.
    EXPECT_EQ(CRect(drawer->mainRect()), CRect(52, 4, 196, 116));
    // The same section in second mode gives another rectangle: (20, 2) to (95, 58) in design
    // units, doubled.
    auto framedSecond = Make(L"framed", CLargeTextPicture::kSecond, drawer);
    EXPECT_EQ(CRect(drawer->secondRect()), CRect(40, 4, 190, 116));
    Face face(200, 120, Face::Format::Rgb565);
    // An empty gauge keeps bars away from the pixels probed below.
    picture->SetLevel(100);
    picture->Draw(face.Dc());
    // The bitmap's block fills the picture, its magenta frame stays the surface colour; the
    // junction's centre lies in the middle of (52, 4) to (196, 116).
    EXPECT_TRUE(Near(face.Pixel(30, 100), RGB(0x40, 0x40, 0x40)));
    // The middle is ((52 + 196) / 2, (4 + 116) / 2) = (124, 60). The block pixel checked before
    // it, at x = 30, lies left of the drawer's rectangle.
    EXPECT_TRUE(Near(face.Pixel(124, 60), RGB(0xBF, 0x82, 0)));
}

} // namespace
