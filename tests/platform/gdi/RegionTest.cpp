/*
 * Checks rectangular regions by themselves and as the clip of a DC. The first test combines
 * regions and reads back their boxes, the second follows a clip region from selection to removal,
 * and the third confirms that fills and blits change no pixel outside it. Edges are half-open
 * throughout: left and top belong to a region, right and bottom do not.
 */
#include "platform/gdi/Gdi.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using test_support::DibSurface;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RegionTest, IntersectionsAndCopiesOfRectangles) {
    struct Case {
        RECT first;
        RECT second;
        int mode;
        // The value CombineRgn returns, which tells an empty result (NULLREGION) from a refusal
        // (ERROR).
        int type;
        RECT box;
    };
    // An intersection takes the larger left and top and the smaller right and bottom: 5, 5, 10, 10
    // in the first case. In the second both left and right become 10, which leaves nothing.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, RGN_AND, NULLREGION, {0, 0, 0, 0}}, // edges touch
        {{10, 10, 0, 0}, {2, 3, 4, 5}, RGN_AND, SIMPLEREGION, {2, 3, 4, 5}},  // reversed corners
        {{1, 2, 3, 4}, {0, 0, 9, 9}, RGN_COPY, SIMPLEREGION, {1, 2, 3, 4}},
        {{0, 0, 10, 10}, {5, 5, 20, 20}, RGN_OR, ERROR, {7, 7, 8, 8}}, // not a rectangle: refused
    };
    for (const Case& c : cases) {
        HRGN a = CreateRectRgnIndirect(&c.first);
        HRGN b = CreateRectRgnIndirect(&c.second);
        // Starts with a box of its own, so the refused case can show that the target was left
        // unchanged.
        HRGN out = CreateRectRgn(7, 7, 8, 8);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
        RECT box{};
        GetRgnBox(out, &box);
        EXPECT_TRUE(SameRect(box, c.box))
            << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        for (HRGN region : {a, b, out})
            EXPECT_TRUE(DeleteObject(region));
    }
    EXPECT_EQ(CombineRgn(nullptr, nullptr, nullptr, RGN_AND), ERROR);
}

TEST(RegionTest, ClipRegionIsSavedSelectedAndRemoved) {
    DibSurface surface(40, 30, DibSurface::Format::Rgb32);
    HDC dc = surface.Dc();
    // GetClipRgn fills an existing region, so one has to be made first, even if empty.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, saved), 0); // a new DC has no clip region
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 40, 30}));

    // Reaches past the 40-pixel surface on purpose: GetClipBox cuts the right edge to 40, while
    // GetClipRgn gives back the full 100.
    HRGN clip = CreateRectRgn(5, 6, 100, 20);
    EXPECT_EQ(SelectClipRgn(dc, clip), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(clip)); // the DC keeps its own copy
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_TRUE(SameRect(box, RECT{5, 6, 40, 20}));
    EXPECT_EQ(GetClipRgn(dc, saved), 1);
    RECT savedBox{};
    GetRgnBox(saved, &savedBox);
    EXPECT_TRUE(SameRect(savedBox, RECT{5, 6, 100, 20}));

    // The first rectangle shares just pixel (5, 6) with the clip. The second ends at column 5 and
    // the third starts at row 20, so both merely touch it.
    const RECT inside{0, 0, 6, 7}, outside{0, 0, 5, 30}, below{0, 20, 40, 30};
    EXPECT_TRUE(RectVisible(dc, &inside));
    EXPECT_FALSE(RectVisible(dc, &outside));
    EXPECT_FALSE(RectVisible(dc, &below));

    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, saved), 0);
    EXPECT_TRUE(RectVisible(dc, &outside));
    // -1 reports an error, as distinct from 0 for no clip region and 1 for a copied one.
    EXPECT_EQ(GetClipRgn(nullptr, saved), -1);
    EXPECT_EQ(GetClipRgn(dc, nullptr), -1);
    DeleteObject(saved);
}

TEST(RegionTest, FillsAndBlitsStayInsideTheClipRegion) {
    DibSurface source(8, 8, DibSurface::Format::Rgb32);
    DibSurface dest(8, 8, DibSurface::Format::Rgb32);
    // Gives each pixel its own value from 1 to 64, so 0 in the target means untouched. Pixel (2,
    // 3) holds 3 * 8 + 2 + 1 = 27.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            source.SetRaw(x, y, static_cast<std::uint32_t>(y * 8 + x + 1));
    HRGN clip = CreateRectRgn(2, 3, 5, 6);
    SelectClipRgn(dest.Dc(), clip);
    DeleteObject(clip);

    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 8, 8, source.Dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
            // Pixels inside come from the same place of the source.
            EXPECT_EQ(dest.Raw(x, y), inside ? source.Raw(x, y) : 0u) << x << "," << y;
        }

    const RECT all{0, 0, 8, 8};
    FillRect(dest.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The mask drops the top byte, which is not part of the colour.
    EXPECT_EQ(dest.Raw(2, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(dest.Raw(1, 3), 0u);
    EXPECT_EQ(dest.Raw(5, 5), 0u);

    // A blit entirely outside the clip draws nothing and still succeeds.
    EXPECT_TRUE(BitBlt(dest.Dc(), 6, 0, 2, 2, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Raw(6, 0), 0u);
    SelectClipRgn(dest.Dc(), nullptr);
}

} // namespace
