/*
 * Checks how a CTmcSign finds its picture folder, picks plate colours from a code and a kind,
 * draws plate and signs in a row, and refuses file names that are not plain bitmap names. The
 * fixture writes a skin and five small pictures to a temporary device root, loads the style and
 * hands it to the controls through a static setter, which TearDown clears again. The drawing test
 * paints five rows on one 16-bit surface and probes single pixels before it compares the whole
 * with a golden picture. The other tests need no surface.
 */
#include "ui/controls/CTmcSign.h"

#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kProgram = L"\\Storage Card\\Ruvato\\";
constexpr COLORREF kBack = RGB(0xC0, 0xC0, 0xC0);
constexpr int kRowHeight = 20;

// Reduces a colour to what a 565 surface can hold: five bits of red and blue, six of green.
// RGB(255, 200, 0) is 0x00C8FF and becomes 0x00C8F8, so expected colours must pass through here
// before they are compared with a pixel.
COLORREF As565(COLORREF colour) {
    return colour & 0xF8FCF8;
}

// A sign picture: a white background (its top-left colour, transparent) around a block.
test_support::BmpImage Sign(int width, int height, std::uint32_t colour) {
    // Picture pixels are 0xRRGGBB, whereas a COLORREF is 0xBBGGRR: 0xFF0000 gives a red block here
    // but means blue as a plate colour.
    test_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width * height), 0xFFFFFF);
    // The loops leave out the outermost pixel on each side, so a 12 x 12 sign has a 10 x 10 block
    // and its top-left pixel stays white.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            image.pixels[static_cast<size_t>(y * width + x)] = colour;
    return image;
}

class CTmcSignTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Design units are pixels here, whatever an earlier test left.
        platform::SetScreenSize(240, 320);
        // Follows SetScreenSize, so that the resolution is worked out for the 240 x 320 screen.
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        TestSkin skin(kSkins, L"Day");
        skin.Style().Set(L"FONT", L"Normal_SIZE", 10).Set(L"STATICTEXT", L"Font", L"Normal");
        skin.Write(root);
        style.Load(kSkins, L"Day");
        // The setter is static and gets the address of a fixture member, so the style has to be
        // loaded before any Row is made and withdrawn before the fixture goes away.
        CSkinStatic::SetSkinStyle(&style);
        root.WriteHostFile(kProgram + L"tmc\\signs\\jam.bmp",
                           test_support::WriteBmpFile(Sign(12, 12, 0xFF0000)));
        root.WriteHostFile(kProgram + L"tmc\\signs\\tall.bmp",
                           test_support::WriteBmpFile(Sign(10, 40, 0x0000FF)));
        root.WriteHostFile(kProgram + L"tmc\\signs\\wide.bmp",
                           test_support::WriteBmpFile(Sign(200, 10, 0x00FF00)));
        root.WriteHostFile(kProgram + L"tmc\\signs\\zone.bmp",
                           test_support::WriteBmpFile(Sign(12, 12, 0xFF0000)));
        // Lies two folders above the signs, just where ../../secret.bmp leads. An empty result for
        // that name therefore comes from the refusal and not from an absent file.
        root.WriteHostFile(kProgram + L"secret.bmp",
                           test_support::WriteBmpFile(Sign(12, 12, 0x000000)));
    }
    void TearDown() override { CSkinStatic::SetSkinStyle(nullptr); }

    // Makes a styled sign for one row of the surface: index 3 covers y 60 to 80. The rows run from
    // x 8 to 120, which leaves room at both sides to see what is drawn outside them.
    std::unique_ptr<CTmcSign> Row(int index) {
        auto sign = std::make_unique<CTmcSign>(L"Sign");
        sign->ApplySkinStyle();
        sign->SetRect(RECT{8, index * kRowHeight, 120, (index + 1) * kRowHeight});
        return sign;
    }

    TempDeviceRoot root;
    CSkinStyle style;
};

TEST_F(CTmcSignTest, TheSignFolderLiesBesideTheProgram) {
    CTmcSign sign(L"Sign");
    EXPECT_EQ(sign.GetSignFolder(), kProgram + L"tmc/signs/");
    // The given folder gets a backslash only if it does not already end in a separator; a trailing
    // forward slash counts as one and is kept.
    sign.SetSignFolder(L"\\Storage\\Nav");
    EXPECT_EQ(sign.GetSignFolder(), L"\\Storage\\Nav\\tmc/signs/");
    sign.SetSignFolder(L"\\Storage\\Nav/");
    EXPECT_EQ(sign.GetSignFolder(), L"\\Storage\\Nav/tmc/signs/");
}

TEST_F(CTmcSignTest, CodesAndKindsChooseThePlateColours) {
    CTmcSign sign(L"Sign");
    const struct {
        const wchar_t* road;
        int code;
        int kind;
        const wchar_t* roadAfter;
        COLORREF plate;
        COLORREF text;
    } steps[] = {
        {L"A1", 17, 0, L"A1", 0xFF0000, 0xFFFFFF}, {L"A1", 17, 1, L"A1", 0x00C8FF, 0x000000},
        {L"B2", 20, 0, L"B2", 0x000000, 0x000000}, {L"B3", 48, 1, L"B3", 0x00FF00, 0x00C8FF},
        {L"B3", 2, 7, L"B3", 0x00FF00, 0x00C8FF}, // another kind keeps the colours
        {L"", 2, 0, L"", 0x00FF00, 0x00C8FF},     // no text keeps them too
        {L"X9", 99, 0, L"", 0x00FF00, 0x00C8FF},  // an unknown code: no plate
    };
    // One sign goes through all the steps, so their order matters: the last three expect the
    // colours that code 48 left behind. Only the unknown code 99 also clears the road text.
    for (const auto& s : steps) {
        sign.SetSign(s.road, s.code, s.kind);
        EXPECT_EQ(sign.GetRoadText(), s.roadAfter) << s.code;
        EXPECT_EQ(sign.GetPlateColor(), s.plate) << s.code;
        EXPECT_EQ(sign.GetPlateTextColor(), s.text) << s.code;
    }
}

// Rows: code 17 in kind 0 and 1 with a sign, code 20, code 99 with its sign at the row's
// left, and a sign taller than the row beside one too wide for what is left.
TEST_F(CTmcSignTest, RowsShowThePlateAndTheSignsThatFit) {
    const std::set<std::wstring> jam{L"jam.bmp"};
    // A std::set is walked in sorted order: tall, wide, zone. The sign that cannot fit thus comes
    // between two that can, which shows that skipping it does not end the row.
    const std::set<std::wstring> tallAndWide{L"tall.bmp", L"wide.bmp", L"zone.bmp"};
    // The five rows lie directly below one another, 100 pixels in all, so row n has its middle at
    // y = 20 * n + 10.
    DibSurface surface(128, 5 * kRowHeight, DibSurface::Format::Rgb565);
    surface.Fill(kBack);
    auto blue = Row(0);
    blue->SetSign(L"A1", 17, 0);
    blue->SetSigns(&jam);
    auto yellow = Row(1);
    yellow->SetSign(L"A1", 17, 1);
    yellow->SetSigns(&jam);
    auto black = Row(2);
    black->SetSign(L"B2", 20, 0);
    auto none = Row(3);
    none->SetSign(L"X9", 99, 0);
    none->SetSigns(&jam);
    auto tall = Row(4);
    tall->SetSigns(&tallAndWide);
    for (CTmcSign* row : {blue.get(), yellow.get(), black.get(), none.get(), tall.get()})
        row->Draw(surface.Dc());

    // Code 17: a blue plate with white text, then a yellow one with black text.
    EXPECT_EQ(surface.Pixel(6, 10), As565(RGB(0, 0, 255)));
    // The plate begins left of the row's own edge at x 8, which is why x 6 already shows its
    // colour.
    EXPECT_EQ(surface.Pixel(6, 30), As565(RGB(255, 200, 0)));
    EXPECT_EQ(surface.Pixel(6, 50), 0u); // code 20: black
    // Code 99: no plate, the sign at the row's left, its white frame transparent.
    EXPECT_EQ(surface.Pixel(8, 64), As565(kBack));
    // The 12-pixel sign is centred in the row from 60 to 80 and starts at y 64. Its corner at (8,
    // 64) is transparent, while (10, 70) lies inside the red block.
    EXPECT_EQ(surface.Pixel(10, 70), As565(RGB(255, 0, 0)));
    EXPECT_EQ(surface.Pixel(4, 70), As565(kBack));
    // A sign taller than the row is drawn at the row's height, the wide one is skipped and
    // the one after it follows the tall one.
    EXPECT_EQ(surface.Pixel(12, 81), As565(RGB(0, 0, 255)));
    // Blue near the top and near the bottom of the row shows that the 40-pixel picture was shrunk
    // to 20 and not cut off.
    EXPECT_EQ(surface.Pixel(12, 98), As565(RGB(0, 0, 255)));
    EXPECT_EQ(surface.Pixel(24, 90), As565(RGB(255, 0, 0)));
    // Green occurs only in the wide sign, so one scan across the middle of the row is enough to
    // show that no part of it was drawn.
    for (int x = 0; x < 128; ++x)
        ASSERT_NE(surface.Pixel(x, 90), As565(RGB(0, 255, 0))) << x;
    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / "TmcSigns.png").string(),
        surface.Width(), surface.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(surface.Raw(x, y)); }));
}

TEST_F(CTmcSignTest, OnlyBareBitmapNamesAreLoaded) {
    // Folder separators, a drive colon, control characters, another extension and an empty stem
    // are each refused, while the extension may be in either case. In the last name the hex escape
    // ends at the dot, which is no hex digit.
    const struct {
        const wchar_t* name;
        bool allowed;
    } cases[] = {
        {L"jam.bmp", true},
        {L"JAM.BMP", true},
        {L"../secret.bmp", false},
        {L"..\\..\\secret.bmp", false},
        {L"\\Storage Card\\Ruvato\\secret.bmp", false},
        {L"C:secret.bmp", false},
        {L"jam.txt", false},
        {L".bmp", false},
        {L"", false},
        {L"jam\x01.bmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTmcSign::IsSignFileName(c.name), c.allowed) << c.name;

    CTmcSign sign(L"Sign");
    // A refused name and a missing file look alike to the caller: both give a bitmap of width 0.
    EXPECT_EQ(sign.GetSignBitmap(L"../../secret.bmp").Width(), 0);
    EXPECT_EQ(sign.GetSignBitmap(L"missing.bmp").Width(), 0);
    const MaskedBitmap& jam = sign.GetSignBitmap(L"jam.bmp");
    EXPECT_EQ(jam.Width(), 12);
    // Comparing addresses shows that the second call returns the same object and that the first
    // reference still refers to it.
    EXPECT_EQ(&sign.GetSignBitmap(L"jam.bmp"), &jam); // cached
}

} // namespace
