#include "maprender/LabelRenderer.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

LOGFONTW Record(HGDIOBJ font) {
    LOGFONTW record{};
    EXPECT_EQ(GetObjectW(font, sizeof(record), &record), static_cast<int>(sizeof(record)));
    return record;
}

class LabelRendererTest : public ::testing::Test {
protected:
    LabelRendererTest() {
        fonts.font0.lfHeight = -13;
        fonts.font1.lfHeight = -12;
    }

    LabelFontSet fonts;
    LabelRenderer renderer;
};

TEST_F(LabelRendererTest, NegativeEscapementTurnsAFullCircleUp) {
    struct Case {
        std::int32_t escapement;
        LONG made;
    };
    const Case cases[] = {{-20, 3580}, {280, 280}, {-3580, 20}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        const HFONT font = LabelFontCache::CreateLabelFont(fonts, 0, c.escapement);
        ASSERT_NE(font, nullptr);
        const LOGFONTW record = Record(font);
        EXPECT_EQ(record.lfEscapement, c.made);
        EXPECT_EQ(record.lfOrientation, c.made);
        // The screen has 96 dots per inch: the height stays.
        EXPECT_EQ(record.lfHeight, -13);
        EXPECT_EQ(std::wcscmp(record.lfFaceName, L"Microsoft Sans Serif"), 0);
        DeleteObject(font);
    }
    EXPECT_EQ(LabelFontCache::CreateLabelFont(fonts, 7, 0), nullptr);
}

TEST_F(LabelRendererTest, NormalAndBoldFontsAreFixedOthersComeFromTheCache) {
    const GdiObjectRef normal = renderer.LabelFont(0, 0, fonts);
    const GdiObjectRef bold = renderer.LabelFont(1, 0, fonts);
    ASSERT_TRUE(normal);
    ASSERT_TRUE(bold);
    EXPECT_EQ(Record(normal->Get()).lfWeight, FW_NORMAL);
    EXPECT_EQ(Record(bold->Get()).lfWeight, FW_BOLD);
    // The bold font whatever the escapement; neither goes through the cache.
    EXPECT_EQ(renderer.LabelFont(1, 280, fonts), bold);
    EXPECT_EQ(renderer.Cache().Count(), 0u);

    const GdiObjectRef turned = renderer.LabelFont(0, -20, fonts);
    ASSERT_TRUE(turned);
    EXPECT_EQ(Record(turned->Get()).lfEscapement, 3580);
    EXPECT_EQ(renderer.LabelFont(0, -20, fonts), turned);
    EXPECT_EQ(renderer.Cache().Count(), 1u);

    LOGFONTW styled = fonts.font0;
    styled.lfItalic = 1;
    styled.lfHeight = -20;
    const std::uint32_t id = fonts.RegisterFont(styled);
    const GdiObjectRef registered = renderer.LabelFont(id, 0, fonts);
    ASSERT_TRUE(registered);
    EXPECT_EQ(Record(registered->Get()).lfHeight, -20);
    EXPECT_EQ(Record(registered->Get()).lfItalic, 1);
    EXPECT_EQ(renderer.Cache().Count(), 2u);

    // An id nobody registered has no font, and the cache is left alone.
    EXPECT_FALSE(renderer.LabelFont(id + 1, 0, fonts));
    EXPECT_EQ(renderer.Cache().Count(), 2u);
}

TEST_F(LabelRendererTest, MeasuresWithTheLabelFontInItsOwnContext) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontIndirectW(&fonts.font0);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE expected{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Hauptstrasse", -1, &expected));
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);

    const SIZE size = renderer.MeasureText(0, fonts, L"Hauptstrasse");
    EXPECT_EQ(size.cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);
    EXPECT_GT(size.cx, 40);
    ASSERT_NE(renderer.MeasuringDC(), nullptr);
    // The bold font is measured with the bold face, an empty text is empty.
    EXPECT_GT(renderer.MeasureText(1, fonts, L"Hauptstrasse").cx, 0);
    EXPECT_EQ(renderer.MeasureText(0, fonts, L"").cx, 0);
    EXPECT_EQ(renderer.MeasureText(9, fonts, L"x").cx, 0);
}

TEST_F(LabelRendererTest, ChangedFontsFlushTheCacheAndRemakeNormalAndBold) {
    const GdiObjectRef before = renderer.LabelFont(0, 0, fonts);
    const SIZE small = renderer.MeasureText(0, fonts, L"Ring");
    GdiObjectRef held = renderer.LabelFont(0, 400, fonts);
    renderer.LabelFont(0, 600, fonts);
    ASSERT_EQ(renderer.Cache().Count(), 2u);

    fonts.font0.lfHeight = -26;
    renderer.FontsChanged(fonts);
    // Only the font still held elsewhere stays.
    EXPECT_EQ(renderer.Cache().Count(), 1u);
    const GdiObjectRef after = renderer.LabelFont(0, 0, fonts);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(Record(after->Get()).lfHeight, -26);
    EXPECT_GT(renderer.MeasureText(0, fonts, L"Ring").cx, small.cx);
    // The old font lives on while someone holds it.
    EXPECT_EQ(Record(before->Get()).lfHeight, -13);
    held.reset();
}

} // namespace
