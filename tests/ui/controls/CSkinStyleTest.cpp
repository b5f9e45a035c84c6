/*
 * Checks CSkinStyle by writing small skins into a temporary device root and comparing the colours,
 * flags, bitmaps and fonts that come back. Where a test needs skin files, it fills a TestSkin,
 * calls Write and only then Load, which takes the skins folder and the skin's name. Bitmaps and
 * fonts are then asked for by name, and comparing the returned pointers tells a cached object from
 * a newly made one. The font file tests also watch the platform's list of added font files, which
 * lives outside the style object.
 */
#include "ui/controls/CSkinStyle.h"

#include "platform/gdi/Imaging.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/TestSkin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::wstring kSkins = L"\\Storage Card\\Skins";

class CSkinStyleTest : public ::testing::Test {
protected:
    test_support::TestSkin Skin(const std::wstring& name) {
        return test_support::TestSkin(kSkins, name);
    }

    // gtest builds a new fixture for each test, so the skin named Day in one test shares no files
    // with the Day of another.
    TempDeviceRoot root;
};

// The last two digits are the red part, as in a COLORREF written as one number: "0000FF" is
// 0x0000FF, which is RGB(255, 0, 0).
TEST(ParseHexColorTest, DigitsReadBlueGreenRed) {
    struct Case {
        const wchar_t* text;
        COLORREF expected;
    };
    // Reading stops at the first character that is no hex digit and keeps what it has, without
    // padding to six digits: "80ffG0" gives 0x80FF, that is red 0xFF and green 0x80. With no digit
    // at all, as in "" and "zz", the result is 0. Small letters count as digits too.
    for (const Case& c : {Case{L"0000FF", RGB(255, 0, 0)}, Case{L"FF0000", RGB(0, 0, 255)},
                          Case{L"00FF00", RGB(0, 255, 0)}, Case{L"", 0}, Case{L"zz", 0},
                          Case{L"80ffG0", 0x80FF}, Case{L"7D7D7D", RGB(0x7D, 0x7D, 0x7D)}})
        EXPECT_EQ(ParseHexColor(c.text), c.expected) << c.text;
}

TEST_F(CSkinStyleTest, RecordsComeFromTheStyleFileWithTheirDefaults) {
    auto skin = Skin(L"Day");
    // Some keys are set and others of the same records left out, so a single load shows both the
    // values read and the defaults. The alpha of 1.0 differs from the 0.2 that this record has
    // without the key, so a value that was not read would show.
    skin.Style()
        .Set(L"BUTTONSTANDARD", L"TextNormal", L"0000FF")
        .Set(L"BUTTONSTANDARD", L"DrawBorder", 2)
        .Set(L"BUTTONSTANDARD", L"DrawShadow", 1)
        .Set(L"BUTTONSTANDARD", L"Alpha", L"1.0")
        .Set(L"BUTTONPOPUP", L"DrawBorder", 1)
        .Set(L"BUTTONLISTBOXCENTER", L"SurfaceNoResult", L"FF0000")
        .Set(L"STATICTEXT", L"Font", L"Big")
        .Set(L"MAINSCHEMATIC", L"RouteWidth", 4)
        .Set(L"MAPHIGHLIGHT", L"Size", 3)
        .Set(L"BITMAP", L"MAIN", L"main.bmp")
        .Set(L"MAPVIEW", L"BACKGROUND", L"00FF00");
    skin.Write(root);
    CSkinStyle style;
    EXPECT_TRUE(style.Load(kSkins, L"Day"));
    EXPECT_EQ(style.GetSkinFolder(), kSkins + L"\\Day");
    EXPECT_EQ(style.buttonStandard.textNormal, RGB(255, 0, 0));
    EXPECT_EQ(style.buttonStandard.textFocus, 0u); // empty gives black
    EXPECT_FALSE(style.buttonStandard.drawBorder); // only 1 switches it on
    EXPECT_TRUE(style.buttonStandard.drawShadow);
    EXPECT_FLOAT_EQ(style.buttonStandard.alpha, 1.0f);
    EXPECT_TRUE(style.buttonPopup.drawBorder);
    EXPECT_FLOAT_EQ(style.buttonPopup.alpha, 0.2f); // no Alpha: translucent
    EXPECT_EQ(style.buttonPopup.font, L"Normal");
    // Blue comes first in the file, so "FF0000" turns into pure blue here.
    EXPECT_EQ(style.buttonListBoxCenter.surfaceNoResult, RGB(0, 0, 255));
    EXPECT_EQ(style.staticText.font, L"Big");
    EXPECT_EQ(style.staticText.text, RGB(255, 255, 255));
    EXPECT_FLOAT_EQ(style.staticText.alpha, 0.7f);
    EXPECT_EQ(style.mainSchematic.routeWidth, 4);
    EXPECT_EQ(style.mainSchematic.routeColor, RGB(0xBF, 0x82, 0x00));
    // Nothing was written for the second schematic, so this is the default of a record whose keys
    // are all absent.
    EXPECT_EQ(style.secondSchematic.arrowSize, 5);
    EXPECT_EQ(style.mapHighlight.size, 3);
    EXPECT_EQ(style.mapHighlight.color, RGB(255, 0, 0));
    EXPECT_EQ(style.mainBackground, L"main.bmp");
    EXPECT_EQ(style.mapBackground, RGB(0, 255, 0));
}

// Load returns true even for a skin that was never written, so its result does not tell a caller
// whether the skin exists. The records then hold their defaults and a bitmap request gives null.
TEST_F(CSkinStyleTest, SkinWithoutStyleFileStillLoads) {
    CSkinStyle style;
    EXPECT_TRUE(style.Load(kSkins, L"Nothing"));
    EXPECT_FLOAT_EQ(style.buttonStandard.alpha, 0.2f);
    EXPECT_EQ(style.elementMap.surface, 0u);
    EXPECT_EQ(style.mainSchematic.backgroundColor, RGB(0x7D, 0x7D, 0x7D));
    EXPECT_EQ(style.GetBitmap(L"main.bmp"), nullptr);
}

TEST_F(CSkinStyleTest, BitmapsAreCachedByNameInAnyCase) {
    auto skin = Skin(L"Day");
    skin.AddBitmap(L"Arrow.bmp", test_support::TestSkin::FramedPicture(6, 4, 0x00FF00), false);
    skin.Write(root);
    CSkinStyle style;
    style.Load(kSkins, L"Day");
    // The file was added as "Arrow.bmp" and is asked for in small letters. The name kept with the
    // bitmap is in capitals, whichever spelling was used.
    SkinBitmapPtr lower = style.GetBitmap(L"arrow.bmp");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->name, L"ARROW.BMP");
    EXPECT_EQ(lower->width, 6);
    EXPECT_EQ(lower->height, 4);
    EXPECT_EQ(style.GetBitmap(L"ARROW.BMP"), lower);
    EXPECT_EQ(style.GetBitmap(L""), nullptr);
    // A miss is not cached: the file is looked for again.
    EXPECT_EQ(style.GetBitmap(L"late.bmp"), nullptr);
    // The file appears after Load and after a failed request. The style is not loaded again in
    // between, so the next request has to go back to the disk.
    skin.AddBitmap(L"late.bmp", test_support::TestSkin::FramedPicture(2, 2, 0xFF), false);
    skin.Write(root);
    EXPECT_NE(style.GetBitmap(L"late.bmp"), nullptr);
    // A new skin drops the cache: the same name is loaded again.
    style.Load(kSkins, L"Day");
    SkinBitmapPtr again = style.GetBitmap(L"Arrow.bmp");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, lower);
}

TEST_F(CSkinStyleTest, BitmapOnlyInTheIconContainerIsReadThroughThePackedBitmap) {
    auto skin = Skin(L"Night");
    // The last argument decides where the picture goes: with true it is put in the icon container
    // and not beside the style file, which the assertion after Write confirms.
    skin.AddBitmap(L"Packed.bmp", test_support::TestSkin::FramedPicture(5, 3, 0x0000FF), true);
    // Data that does not hold the pixels its header promises stays out.
    auto broken = test_support::WriteBmpFile(test_support::TestSkin::FramedPicture(8, 8, 0));
    broken.resize(broken.size() / 2);
    skin.AddBitmapBytes(L"Broken.bmp", broken, true);
    skin.Write(root);
    // If a loose file existed, the lookup could succeed without the container and the rest of the
    // test would prove nothing.
    ASSERT_FALSE(root.HostFileExists(kSkins + L"\\Night\\Packed.bmp"));
    CSkinStyle style;
    style.Load(kSkins, L"Night");
    SkinBitmapPtr packed = style.GetBitmap(L"Packed.bmp");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->width, 5);
    EXPECT_EQ(packed->height, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel needs a device context, so the bitmap is selected into a memory one. The old object
    // goes back in before DeleteDC, so that the bitmap is not left selected in a context that is
    // being deleted.
    HGDIOBJ old = SelectObject(dc, packed->bitmap);
    // Picture colours are written red first, unlike the colours in the style file: 0x0000FF is
    // blue at the inner pixel (2, 1). The corner belongs to the magenta frame.
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(style.GetBitmap(L"Broken.bmp"), nullptr);
}

TEST_F(CSkinStyleTest, NamesFromTheSkinAreTakenOnlyAsBareNames) {
    // A bitmap beside the skins folder, reachable with "..".
    root.WriteHostFile(L"\\Storage Card\\Outside.bmp",
                       test_support::WriteBmpFile(test_support::TestSkin::FramedPicture(3, 3, 0)));
    auto skin = Skin(L"Day");
    // The face name holds a path instead of a bare name. GetFont still has to return a font for
    // it, but no font file may be added on its account.
    skin.Style().Set(L"FONT", L"Evil_FACE", L"..\\..\\Storage Card\\Stolen");
    skin.AddFontFile(L"Stolen", test_support::AnyHostFontFile());
    skin.Write(root);
    CSkinStyle style;
    style.Load(kSkins, L"Day");
    // Backslashes, forward slashes and a leading backslash are tried in turn, and each of these
    // names must give null.
    for (const wchar_t* name : {L"..\\..\\Outside.bmp", L"../../Outside.bmp", L"\\Outside.bmp"})
        EXPECT_EQ(style.GetBitmap(name), nullptr) << name;
    // The list belongs to the platform and may already hold entries, so the size before and after
    // is compared instead of expecting an empty list.
    const size_t before = platform::AddedFontFiles().size();
    EXPECT_NE(style.GetFont(L"Evil"), nullptr); // the font mapper picks a face
    EXPECT_EQ(platform::AddedFontFiles().size(), before);
}

TEST_F(CSkinStyleTest, FontHeightsAreScaledAndTruncated) {
    auto skin = Skin(L"Day");
    skin.Style()
        .Set(L"FONT", L"Small_SIZE", 11)
        .Set(L"FONT", L"Small_BOLD", 1)
        .Set(L"FONT", L"Small_ITALIC", 2);
    skin.Write(root);
    CSkinStyle style;
    style.Load(kSkins, L"Day");
    // Set before the first GetFont, because a font keeps the height it was created with and is
    // then cached under its name.
    style.fontScale = 1.5f;
    struct Case {
        const wchar_t* name;
        LONG height;
        LONG weight;
        BYTE italic;
    };
    // The height is size times scale, cut to a whole number and negated: 11 * 1.5 = 16.5 gives
    // -16. Normal has no size key and comes out at -18, which fits a size of 12. A BOLD of 1 gives
    // weight 800, while an ITALIC of 2 leaves italic off.
    for (const Case& c : {Case{L"Normal", -18, 400, 0}, Case{L"Small", -16, 800, 0}}) {
        SkinFontPtr font = style.GetFont(c.name);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->face, L"Tahoma");
        LOGFONTW logFont{};
        ASSERT_EQ(GetObjectW(font->font, sizeof(logFont), &logFont),
                  static_cast<int>(sizeof(logFont)));
        EXPECT_EQ(logFont.lfHeight, c.height) << c.name;
        EXPECT_EQ(logFont.lfWeight, c.weight) << c.name;
        EXPECT_EQ(logFont.lfItalic, c.italic) << c.name;
        EXPECT_EQ(logFont.lfQuality, 4);
        EXPECT_EQ(logFont.lfPitchAndFamily, 0x22);
        // Cached by exact name.
        EXPECT_EQ(style.GetFont(c.name), font);
    }
    // Unlike bitmap names, font names keep their case in the cache, so these are two separate
    // fonts.
    EXPECT_NE(style.GetFont(L"small"), style.GetFont(L"Small"));
    EXPECT_EQ(style.GetFont(L""), nullptr);
    SkinFontPtr arial = style.CreateArialFont(10, true, false);
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->face, L"Arial");
    // Arial fonts are not cached: the same arguments give a new object on each call.
    EXPECT_NE(style.CreateArialFont(10, true, false), arial);
}

TEST_F(CSkinStyleTest, SecondSkinDropsTheFontFilesOfTheFirst) {
    // One host font serves both skins under two file names, so the tests below can tell them apart
    // only by path.
    const std::string hostFont = test_support::AnyHostFontFile();
    ASSERT_FALSE(hostFont.empty());
    auto first = Skin(L"First");
    first.Style().Set(L"FONT", L"Title_FACE", L"SkinFaceOne");
    first.AddFontFile(L"SkinFaceOne", hostFont);
    first.Write(root);
    auto second = Skin(L"Second");
    second.Style().Set(L"FONT", L"Title_FACE", L"SkinFaceTwo");
    second.AddFontFile(L"SkinFaceTwo", hostFont);
    second.Write(root);
    const std::string firstFile = root.HostPath(L"\\Windows\\Fonts\\SkinFaceOne.ttf");
    const std::string secondFile = root.HostPath(L"\\Windows\\Fonts\\SkinFaceTwo.ttf");
    // Fetches the list anew at each call, since Load, GetFont and the end of the style object can
    // change it.
    auto added = [](const std::string& file) {
        const auto files = platform::AddedFontFiles();
        return std::find(files.begin(), files.end(), file) != files.end();
    };
    {
        CSkinStyle style;
        style.Load(kSkins, L"First");
        ASSERT_NE(style.GetFont(L"Title"), nullptr);
        EXPECT_TRUE(added(firstFile));
        // The first skin's file must be gone as soon as Load returns, before any font of the
        // second skin is requested.
        style.Load(kSkins, L"Second");
        EXPECT_FALSE(added(firstFile));
        ASSERT_NE(style.GetFont(L"Title"), nullptr);
        EXPECT_TRUE(added(secondFile));
    }
    // The style object takes its font files with it.
    EXPECT_FALSE(added(secondFile));
}

} // namespace
