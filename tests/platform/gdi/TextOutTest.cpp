/*
 * Checks text output, text measuring, RoundRect and font records on a white memory surface.
 * UseFont selects a font at a given angle, a test draws with it, and Inked or Count reads the
 * result back from the pixels. Expected positions come from the measured extents rather than fixed
 * numbers where possible, so they follow the font that is really used. The fixture selects no font
 * by itself: a text test calls UseFont before it measures or draws.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

constexpr COLORREF White = RGB(248, 252, 248); // white as RGB565 keeps it
// Uses five bits of red exactly, so it reads back unchanged and can be compared for equality.
constexpr COLORREF Red = RGB(248, 0, 0);

// A 120 x 120 RGB565 memory DC, white, with a 13-pixel Swiss font of the given escapement.
class TextOutTest : public testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 120, -120, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
        auto* masks = reinterpret_cast<DWORD*>(info.bmiColors);
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
        void* bits = nullptr;
        dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        oldBitmap = SelectObject(dc, dib);
        Clear();
    }
    void TearDown() override {
        // A test that never called UseFont has neither a font to delete nor an old one to restore.
        if (font != nullptr) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(dib);
    }
    // Repaints the bitmap and leaves the DC's font, colours and background mode as they are.
    void Clear() {
        const RECT all{0, 0, 120, 120};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Replaces the current font. The angle is in tenths of a degree, counterclockwise, so 900 is a
    // quarter turn.
    void UseFont(LONG escapement) {
        LOGFONTW logFont{};
        // A negative height asks for the character height without internal leading; a positive one
        // would mean the whole cell.
        logFont.lfHeight = -13;
        logFont.lfEscapement = escapement;
        logFont.lfOrientation = escapement;
        std::wcsncpy(logFont.lfFaceName, L"Tahoma", LF_FACESIZE);
        // Putting the first font back before deleting ours frees it from the DC, and oldFont then
        // receives that same first font again below.
        if (font != nullptr) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
        font = CreateFontIndirectW(&logFont);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_NE(font, nullptr);
        oldFont = SelectObject(dc, font);
    }
    // The box around every pixel that is not white.
    RECT Inked() {
        // Starts inside out, so the first inked pixel sets all four edges: one at (5, 7) gives 5,
        // 7, 6, 8. A blank surface keeps left 1000 and right -1, which callers can detect as left
        // > right.
        RECT ink{1000, 1000, -1, -1};
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (GetPixel(dc, x, y) != White) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    }
    // Counts exact matches, so pixels of a blended shade are left out.
    int Count(COLORREF colour) {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                n += GetPixel(dc, x, y) == colour;
        return n;
    }

    HBITMAP dib = nullptr;
    HDC dc = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
};

TEST_F(TextOutTest, HorizontalTextDrawsInsideItsCellLikeDrawText) {
    UseFont(0);
    // Without this the cell background would be painted too.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Red);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Hamm", 4, &size));
    ASSERT_TRUE(ExtTextOutW(dc, 10, 20, 0, nullptr, L"Hamm", 4, nullptr));
    const RECT ink = Inked();
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.right, 10 + size.cx);
    EXPECT_LE(ink.bottom, 20 + size.cy);
    EXPECT_GT(Count(Red), 20);

    // The same pixels as DrawTextW at the same place.
    std::vector<COLORREF> first;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            first.push_back(GetPixel(dc, x, y));
    Clear();
    // Shares its top left corner with the ExtTextOutW origin. The two calls can match only if both
    // put the cell's corner there.
    RECT rect{10, 20, 110, 60};
    DrawTextW(dc, L"Hamm", 4, &rect, DT_SINGLELINE | DT_NOCLIP);
    // i walks the saved pixels in the order they were stored, row by row, so both loops must run
    // the same way.
    std::size_t i = 0, differ = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            differ += GetPixel(dc, x, y) != first[i++];
    EXPECT_EQ(differ, 0u);
}

TEST_F(TextOutTest, OpaqueModeFillsTheCellAndTheRectangle) {
    UseFont(0);
    SetBkColor(dc, RGB(0, 0, 248));
    SIZE size{};
    GetTextExtentPoint32W(dc, L"ab", 2, &size);
    // No flag and no rectangle: the blue comes from the DC's opaque mode, which a new DC starts
    // with.
    ASSERT_TRUE(ExtTextOutW(dc, 5, 5, 0, nullptr, L"ab", 2, nullptr));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 248));
    // The first column past the cell must stay white.
    EXPECT_EQ(GetPixel(dc, 5 + size.cx, 5), White);

    const RECT box{60, 60, 70, 64};
    // From here the blue can come from ETO_OPAQUE alone, not from the background mode.
    SetBkMode(dc, TRANSPARENT);
    // The box is 4 rows high and the glyph taller, so ETO_CLIPPED has something to cut off.
    ASSERT_TRUE(ExtTextOutW(dc, 60, 60, ETO_OPAQUE | ETO_CLIPPED, &box, L"W", 1, nullptr));
    int blue = 0, black = 0;
    for (int x = 60; x < 70; ++x)
        for (int y = 60; y < 64; ++y) {
            blue += GetPixel(dc, x, y) == RGB(0, 0, 248);
            black += GetPixel(dc, x, y) == RGB(0, 0, 0);
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(black, 0);
    // Nothing is drawn below the clipping rectangle although the glyph reaches there.
    for (int x = 55; x < 80; ++x)
        for (int y = 64; y < 80; ++y)
            ASSERT_EQ(GetPixel(dc, x, y), White) << x << "," << y;
}

// A font with an escapement turns the text counterclockwise around its origin.
TEST_F(TextOutTest, EscapementTurnsTheTextAroundItsOrigin) {
    const LONG cases[] = {900, 1800, 2700};
    // Measures the text unturned. Its width and height then bound the turned ink, with their roles
    // swapped for the quarter turns.
    UseFont(0);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Hamm", 4, &size);
    for (const LONG escapement : cases) {
        SCOPED_TRACE(escapement);
        UseFont(escapement);
        Clear();
        SetBkMode(dc, TRANSPARENT);
        ASSERT_TRUE(ExtTextOutW(dc, 60, 60, 0, nullptr, L"Hamm", 4, nullptr));
        const RECT ink = Inked();
        // A blank surface would satisfy some of the comparisons below, so it is ruled out first.
        ASSERT_LT(ink.left, ink.right);
        if (escapement == 900) {
            // Runs up, the cell's height to the right of the origin.
            EXPECT_LE(ink.bottom, 60);
            EXPECT_GE(ink.top, 60 - size.cx);
            EXPECT_GE(ink.left, 60);
            EXPECT_LE(ink.right, 60 + size.cy);
            EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
        } else if (escapement == 1800) {
            // Upside down, left of and above the origin.
            EXPECT_LE(ink.right, 60);
            EXPECT_GE(ink.left, 60 - size.cx);
            EXPECT_LE(ink.bottom, 60);
            EXPECT_GE(ink.top, 60 - size.cy);
        } else {
            // Runs down, left of the origin.
            EXPECT_GE(ink.top, 60);
            EXPECT_LE(ink.bottom, 60 + size.cx);
            EXPECT_LE(ink.right, 60);
            EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
        }
    }
}

// Turned text keeps its strokes whole: as many pixels as unturned, within a small margin.
TEST_F(TextOutTest, TurnedTextKeepsItsInk) {
    UseFont(0);
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, 20, 60, 0, nullptr, L"HHHH", 4, nullptr);
    const int flat = Count(RGB(0, 0, 0));
    // Enough ink for the percentage limits below to mean something.
    ASSERT_GT(flat, 40);
    // Thirty degrees, an angle at which strokes no longer follow the pixel grid.
    UseFont(300);
    Clear();
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, 20, 60, 0, nullptr, L"HHHH", 4, nullptr);
    const int turned = Count(RGB(0, 0, 0));
    // Multiplies before dividing to keep integer precision: 100 flat pixels allow 81 to 119 turned
    // ones.
    EXPECT_GT(turned, flat * 8 / 10);
    EXPECT_LT(turned, flat * 12 / 10);
}

TEST_F(TextOutTest, CharacterAdvancesComeFromDx) {
    UseFont(0);
    SetBkMode(dc, TRANSPARENT);
    // The first advance puts the second letter at x = 40, whatever the font's own width. The
    // second would place a third letter, so it moves no ink here.
    const int dx[2] = {40, 10};
    ExtTextOutW(dc, 0, 0, 0, nullptr, L"II", 2, dx);
    const RECT ink = Inked();
    EXPECT_GE(ink.right - ink.left, 40);
    // Leaves 12 pixels from x = 40 for the second letter, so an advance that was added twice would
    // fail.
    EXPECT_LT(ink.right, 52);
}

TEST_F(TextOutTest, ExtentExCountsWhatFitsAndTheRunningExtents) {
    UseFont(0);
    SIZE whole{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Hamm", 4, &whole));
    SIZE size{};
    int dx[4] = {};
    // Starts at a value that is no valid count, so the check shows the call wrote it.
    int fit = -1;
    ASSERT_TRUE(GetTextExtentExPointW(dc, L"Hamm", 4, 1000, &fit, dx, &size));
    EXPECT_EQ(size.cx, whole.cx);
    EXPECT_EQ(size.cy, whole.cy);
    EXPECT_EQ(fit, 4);
    // The entries are running totals, not single widths, so the last one equals the whole width.
    EXPECT_EQ(dx[3], whole.cx);
    EXPECT_LT(dx[0], dx[1]);
    // A limit equal to the extent of two characters still fits both. One pixel less than the first
    // character fits none.
    ASSERT_TRUE(GetTextExtentExPointW(dc, L"Hamm", 4, dx[1], &fit, nullptr, &size));
    EXPECT_EQ(fit, 2);
    ASSERT_TRUE(GetTextExtentExPointW(dc, L"Hamm", 4, dx[0] - 1, &fit, nullptr, &size));
    EXPECT_EQ(fit, 0);
    EXPECT_FALSE(GetTextExtentExPointW(dc, nullptr, 4, 0, &fit, nullptr, &size));
    EXPECT_FALSE(GetTextExtentExPointW(nullptr, L"a", 1, 0, &fit, nullptr, &size));
}

TEST_F(TextOutTest, RoundRectLeavesItsCornersAndFillsItsMiddle) {
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 248));
    const HPEN pen = CreatePen(PS_SOLID, 1, Red);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    // Covers columns 10 to 39 and rows 10 to 29. The last two numbers are the width and height of
    // the ellipse that rounds the corners.
    ASSERT_TRUE(RoundRect(dc, 10, 10, 40, 30, 9, 9));
    EXPECT_EQ(GetPixel(dc, 10, 10), White); // the corner is cut
    EXPECT_EQ(GetPixel(dc, 39, 29), White);
    EXPECT_EQ(GetPixel(dc, 25, 10), Red); // the top edge
    EXPECT_EQ(GetPixel(dc, 10, 20), Red); // the left edge
    EXPECT_EQ(GetPixel(dc, 25, 20), RGB(0, 0, 248));
    EXPECT_EQ(GetPixel(dc, 25, 30), White);           // bottom excluded
    EXPECT_EQ(GetPixel(dc, 40, 20), White);           // right excluded
    ASSERT_TRUE(RoundRect(dc, 50, 50, 50, 60, 5, 5)); // empty: nothing drawn
    EXPECT_EQ(GetPixel(dc, 50, 55), White);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(TextOutTest, FontRecordComesBackFromGetObject) {
    UseFont(3580);
    LOGFONTW back{};
    // Without a buffer GetObjectW returns the size it needs.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    ASSERT_EQ(GetObjectW(font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(back.lfEscapement, 3580);
    EXPECT_EQ(back.lfHeight, -13);
    // A buffer too small for the record yields 0 instead of a partial copy.
    EXPECT_EQ(GetObjectW(font, 4, &back), 0);
}

} // namespace

TEST_F(TextOutTest, ACharacterDrawnAgainHasTheSameInkAndAdvance) {
    // The first "H" comes from the face, the later ones from the font's kept glyphs: all
    // of them, and those of a font made anew, must look and measure alike.
    UseFont(0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Red);
    SIZE one{}, three{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"H", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"HHH", 3, &three));
    ASSERT_GT(one.cx, 0);
    // Three letters measure exactly three advances, so no rounding or spacing creeps in between
    // them.
    EXPECT_EQ(three.cx, 3 * one.cx);
    // Records which pixels of one letter's cell are red, relative to its corner, so that cells at
    // different places compare equal when their ink does.
    auto inkAt = [&](int left, int top) {
        std::vector<bool> ink;
        for (int y = top; y < top + one.cy; ++y)
            for (int x = left; x < left + one.cx; ++x)
                ink.push_back(GetPixel(dc, x, y) == Red);
        return ink;
    };
    ASSERT_TRUE(ExtTextOutW(dc, 10, 20, 0, nullptr, L"HHH", 3, nullptr));
    const std::vector<bool> first = inkAt(10, 20);
    // Guards against a blank first cell, which the other comparisons could match without any text
    // drawn.
    EXPECT_GT(std::count(first.begin(), first.end(), true), 10);
    EXPECT_EQ(inkAt(10 + one.cx, 20), first);
    EXPECT_EQ(inkAt(10 + 2 * one.cx, 20), first);
    // Deletes the font and makes it again from the same record. The text colour and background
    // mode belong to the DC and stay set.
    UseFont(0);
    ASSERT_TRUE(ExtTextOutW(dc, 10, 60, 0, nullptr, L"H", 1, nullptr));
    EXPECT_EQ(inkAt(10, 60), first);
}
