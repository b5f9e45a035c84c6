/*
 * Checks the off-screen bitmap in its two forms: a 24-bit section whose bytes can be reached and
 * tinted, and a copy taken from a device context or another bitmap. Results are read back through
 * the raw bytes, GetPixel or a blit to a second surface. An object without a bitmap must accept
 * the same calls and do nothing.
 */
#include "ui/controls/CMemoryBitmap.h"

#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(CMemoryBitmapTest, SectionRowsAreRoundedUpToFourPixels) {
    CMemoryBitmap bitmap;
    ASSERT_TRUE(bitmap.EnsureDib(5, 3));
    EXPECT_EQ(bitmap.GetWidth(), 5);
    // The stride counts pixels: 5 is rounded up to 8. A row is then 24 bytes, which meets the
    // four-byte alignment of DIB rows without further padding.
    EXPECT_EQ(bitmap.GetStride(), 8);
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION just for a section bitmap, so the returned size proves
    // the kind of bitmap as well.
    ASSERT_EQ(GetObjectW(bitmap.GetBitmap(), sizeof(section), &section),
              static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, 8);
    EXPECT_EQ(section.dsBm.bmHeight, 3);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(section.dsBmih.biHeight, 3); // bottom-up
    EXPECT_EQ(section.dsBm.bmBits, bitmap.GetBits());
    // The same size keeps the section.
    const HBITMAP kept = bitmap.GetBitmap();
    bitmap.EnsureDib(5, 3);
    EXPECT_EQ(bitmap.GetBitmap(), kept);
}

TEST(CMemoryBitmapTest, TintBlendsEveryPixelOfTheSectionPaddingIncluded) {
    CMemoryBitmap bitmap;
    ASSERT_TRUE(bitmap.EnsureDib(5, 3));
    // 8 pixels of stride x 3 rows x 3 bytes = 72, so the padding pixels are filled and compared
    // too.
    const size_t bytes = 8 * 3 * 3;
    // Blue, green, red bytes of (200, 100, 0) everywhere.
    for (size_t i = 0; i < bytes; i += 3) {
        bitmap.GetBits()[i] = 0;
        bitmap.GetBits()[i + 1] = 100;
        bitmap.GetBits()[i + 2] = 200;
    }
    const std::vector<BYTE> before(bitmap.GetBits(), bitmap.GetBits() + bytes);
    // Both ends of the alpha range are expected to leave the pixels as they were.
    for (int alpha : {255, 0}) {
        bitmap.Tint(RGB(0, 0, 255), alpha);
        EXPECT_EQ(std::memcmp(bitmap.GetBits(), before.data(), bytes), 0) << alpha;
    }
    // 51 is a fifth of 255, so the three blends below divide without remainder and no rounding
    // rule matters.
    bitmap.Tint(RGB(10, 20, 255), 51);
    for (size_t i = 0; i < bytes; i += 3) {
        // (255 x 51 + 0 x 204) / 255, (20 x 51 + 100 x 204) / 255, (10 x 51 + 200 x 204) / 255
        ASSERT_EQ(bitmap.GetBits()[i], 51) << i;
        ASSERT_EQ(bitmap.GetBits()[i + 1], 84) << i;
        ASSERT_EQ(bitmap.GetBits()[i + 2], 162) << i;
    }
}

TEST(CMemoryBitmapTest, CopiesOfADcAndABitmapKeepTheirPixels) {
    test_support::DibSurface surface(10, 8, test_support::DibSurface::Format::Rgb32);
    surface.Fill(RGB(0, 0, 0));
    surface.SetRaw(3, 2, 0x00FF8040); // red 255, green 128, blue 64
    CMemoryBitmap copy;
    // The numbers are edges, not a size: 7 - 2 = 5 wide and 5 - 1 = 4 high. The marked pixel (3,
    // 2) moves to (1, 1) in the copy.
    copy.CopyFromDC(surface.Dc(), 2, 1, 7, 5);
    EXPECT_EQ(copy.GetWidth(), 5);
    EXPECT_EQ(copy.GetHeight(), 4);
    HDC dc = copy.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 128, 64));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    copy.ReleaseDC();

    test_support::DibSurface target(6, 6, test_support::DibSurface::Format::Rgb32);
    target.Fill(RGB(255, 255, 255));
    EXPECT_TRUE(copy.BlitTo(target.Dc(), 1, 1));
    // The blit starts at (1, 1), which shifts the marked pixel to (2, 2) and leaves row and column
    // 0 white.
    EXPECT_EQ(target.Pixel(2, 2), RGB(255, 128, 64));
    EXPECT_EQ(target.Pixel(0, 0), RGB(255, 255, 255));

    // A bitmap can be selected into one device context at a time, so the surface lets go of it
    // while it is copied.
    surface.Deselect();
    CMemoryBitmap fromBitmap;
    fromBitmap.CopyFromBitmap(surface.Bitmap());
    surface.Select();
    EXPECT_EQ(fromBitmap.GetWidth(), 10);
    EXPECT_EQ(GetPixel(fromBitmap.GetDC(), 3, 2), RGB(255, 128, 64));
}

TEST(CMemoryBitmapTest, WithoutBitmapNothingIsDrawn) {
    test_support::DibSurface target(4, 4, test_support::DibSurface::Format::Rgb565);
    CMemoryBitmap empty;
    EXPECT_EQ(empty.BlitTo(target.Dc(), 0, 0), 0);
    empty.Tint(RGB(255, 0, 0), 100); // no pixels: nothing to do
    EXPECT_EQ(empty.GetBits(), nullptr);
}

} // namespace
