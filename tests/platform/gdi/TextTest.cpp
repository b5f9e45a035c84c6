/*
 * Checks font creation, text measuring and DrawTextW by drawing into a small memory bitmap and
 * reading the pixels back. The fixture builds a new device context, bitmap and font for each test,
 * so modes and colours set by one test do not reach the next. Layouts are compared with widths and
 * line heights measured from the same font, and drawn output is judged mainly by the bounds of its
 * non-white pixels.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

namespace {

// A 200 x 100 RGB565 memory DC, white, with a 13-pixel Swiss font selected.
class TextTest : public testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 200, -100, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
        auto* masks = reinterpret_cast<DWORD*>(info.bmiColors);
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
        void* bits = nullptr;
        dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        // The objects SelectObject hands back are kept, since TearDown must select them again
        // before it deletes the bitmap and the font.
        oldBitmap = SelectObject(dc, dib);
        const RECT all{0, 0, 200, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        LOGFONTW logFont{};
        // A negative height asks for the character height without internal leading, so a line may
        // come out taller than 13 pixels.
        logFont.lfHeight = -13;
        std::wcsncpy(logFont.lfFaceName, L"Tahoma", LF_FACESIZE);
        font = CreateFontIndirectW(&logFont);
        ASSERT_NE(font, nullptr);
        oldFont = SelectObject(dc, font);
    }
    void TearDown() override {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(font);
        DeleteDC(dc);
        DeleteObject(dib);
    }
    // Measures with whatever font is selected at the time; the length -1 stands for the whole
    // null-terminated string.
    int Width(LPCWSTR text) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text, -1, &size));
        return size.cx;
    }
    int LineHeight() {
        SIZE size{};
        GetTextExtentPoint32W(dc, L"x", 1, &size);
        return size.cy;
    }
    // The columns that hold a pixel other than white, within rows top..bottom.
    RECT Inked(int top = 0, int bottom = 100) {
        // Starts inside out, so an area without ink gives right == -1 instead of a real rectangle.
        RECT ink{1000, 1000, -1, -1};
        // White reads back as (248, 252, 248) because 5-6-5 pixels drop the low bits: 255 & 0xF8
        // is 248 and 255 & 0xFC is 252.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetPixel(dc, x, y) != RGB(248, 252, 248)) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    }
    HBITMAP dib = nullptr;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HGDIOBJ oldFont = nullptr;
};

TEST_F(TextTest, MeasuresWordsAsTheSumOfTheirCharacters) {
    const int word = Width(L"Map");
    EXPECT_GT(word, 10);
    EXPECT_LT(word, 40);
    EXPECT_EQ(Width(L"MapMap"), 2 * word);
    EXPECT_GE(LineHeight(), 13);
    EXPECT_LE(LineHeight(), 18);
    LOGFONTW big{};
    big.lfHeight = -26;
    std::wcsncpy(big.lfFaceName, L"Arial", LF_FACESIZE); // the same face as Tahoma here
    HFONT large = CreateFontIndirectW(&big);
    HGDIOBJ before = SelectObject(dc, large);
    EXPECT_NEAR(Width(L"Map"), 2 * word, 3);
    SelectObject(dc, before);
    DeleteObject(large);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST_F(TextTest, CalcRectWrapsAtWordsWithinTheWidth) {
    struct Case {
        const wchar_t* text;
        LONG width;
        UINT format;
        int lines;
    };
    // The wider of the two expected lines. With two + 2 pixels each pair of words fits, but a
    // third word does not.
    const int two = std::max(Width(L"north east"), Width(L"south west"));
    const Case cases[] = {
        {L"north east south west", 1000, DT_WORDBREAK, 1},
        {L"north east south west", two + 2, DT_WORDBREAK, 2},
        {L"north east south west", 1, DT_WORDBREAK, 4},
        {L"north east south west", 20, 0, 1}, // no word breaks
        {L"north\neast", 1000, 0, 2},         // line feeds
        {L"north\neast", 1000, DT_SINGLELINE, 1},
        {L"averyveryverylongword", 10, DT_WORDBREAK, 1}, // a word never splits
    };
    for (const Case& c : cases) {
        // Starting away from the origin shows that measuring keeps left and top and counts the
        // height from top.
        RECT rect{5, 7, 5 + c.width, 100};
        const int height = DrawTextW(dc, c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * LineHeight())
            << static_cast<const void*>(c.text) << " " << c.width;
        EXPECT_EQ(rect.left, 5);
        EXPECT_EQ(rect.top, 7);
        EXPECT_EQ(rect.bottom, 7 + height);
        if (c.width == two + 2) {
            EXPECT_EQ(rect.right - rect.left, two);
        }
    }
    EXPECT_EQ(Inked().right, -1); // measuring draws nothing
}

TEST_F(TextTest, DrawsInTheTextColourAlignedAndClipped) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 0, 0));
    RECT rect{0, 0, 200, 30};
    EXPECT_EQ(DrawTextW(dc, L"Map", -1, &rect, DT_LEFT | DT_NOPREFIX), LineHeight());
    const RECT left = Inked();
    EXPECT_LE(left.left, 2);
    EXPECT_LE(left.right, Width(L"Map") + 1);
    // One pixel of the pure colour is enough, as glyph edges may be blended with the background;
    // red 255 reads back as 248.
    bool red = false;
    for (int y = left.top; y < left.bottom; ++y)
        for (int x = left.left; x < left.right; ++x)
            red = red || GetPixel(dc, x, y) == RGB(248, 0, 0);
    EXPECT_TRUE(red);

    RECT centred{0, 40, 200, 70};
    DrawTextW(dc, L"Map", -1, &centred, DT_CENTER);
    // Looks only at rows 40 to 69, so the text drawn at the top does not count.
    const RECT middle = Inked(40, 70);
    EXPECT_NEAR((middle.left + middle.right) / 2, 100, 3);

    // Clipped to the rectangle unless DT_NOCLIP.
    RECT small{150, 80, 160, 100};
    DrawTextW(dc, L"WWWW", -1, &small, DT_LEFT);
    EXPECT_LE(Inked(80, 100).right, 160);
    RECT open{150, 80, 160, 100};
    DrawTextW(dc, L"WWWW", -1, &open, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(Inked(80, 100).right, 160);
}

TEST_F(TextTest, OpaqueModeFillsBehindTheTextAndPrefixesAreDropped) {
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    RECT rect{0, 0, 200, 30};
    DrawTextW(dc, L"&Map", -1, &rect, DT_LEFT);
    // The filled background spans the whole text extent, so the ink ends at the width of "Map"; a
    // drawn ampersand would push it further right.
    EXPECT_EQ(Inked().right, Width(L"Map"));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 248));
    RECT calc{0, 0, 200, 30};
    // A doubled ampersand stands for one literal ampersand, and with left at 0 the right edge is
    // the width itself.
    DrawTextW(dc, L"a&&b", -1, &calc, DT_CALCRECT);
    EXPECT_EQ(calc.right, Width(L"a&b"));
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(DrawTextW(nullptr, L"x", -1, &rect, 0), 0);
}

} // namespace
