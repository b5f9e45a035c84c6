/*
 * Checks TransparentImage on surfaces small enough to name the result pixel by pixel. Paint gives
 * the source a column in the key colour and one blue corner, so a lost offset, a wrong scale or a
 * flipped image shows in the pixels read back from the target.
 */
#include "platform/gdi/Imaging.h"

#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;

// A 4 x 2 source: magenta in the left column, red elsewhere, blue at (3, 1).
void Paint(DibSurface& source) {
    source.Fill(RGB(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        SetPixel(source.Dc(), 0, y, RGB(255, 0, 255));
    SetPixel(source.Dc(), 3, 1, RGB(0, 0, 255));
}

TEST(TransparentImageTest, TransparentPixelsKeepTheDestination) {
    DibSurface source(4, 2, DibSurface::Format::Rgb565);
    Paint(source);
    DibSurface target(10, 6, DibSurface::Format::Rgb32);
    // The key is passed as RGB(255, 0, 255) although 5-6-5 pixels keep only (248, 0, 248), so
    // matching has to allow for the lost bits.
    target.Fill(RGB(0, 255, 0));
    // From a DC, unscaled.
    EXPECT_TRUE(
        TransparentImage(target.Dc(), 1, 1, 4, 2, source.Dc(), 0, 0, 4, 2, RGB(255, 0, 255)));
    EXPECT_EQ(target.Pixel(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(target.Pixel(2, 1), RGB(0xF8, 0, 0));
    // Source pixel (3, 1) plus the offset (1, 1).
    EXPECT_EQ(target.Pixel(4, 2), RGB(0, 0, 0xF8));
    EXPECT_EQ(target.Pixel(5, 1), RGB(0, 255, 0));
    // From a bitmap, stretched twice as wide and high.
    source.Deselect();
    target.Fill(RGB(0, 255, 0));
    EXPECT_TRUE(
        TransparentImage(target.Dc(), 0, 0, 8, 4, source.Bitmap(), 0, 0, 4, 2, RGB(255, 0, 255)));
    EXPECT_EQ(target.Pixel(1, 3), RGB(0, 255, 0));
    EXPECT_EQ(target.Pixel(2, 0), RGB(0xF8, 0, 0));
    // At twice the size, (7, 3) halves to source pixel (3, 1), the blue one.
    EXPECT_EQ(target.Pixel(7, 3), RGB(0, 0, 0xF8));
    EXPECT_EQ(target.Pixel(8, 0), RGB(0, 255, 0));
    source.Select();
}

TEST(TransparentImageTest, ClipsToTheSurfaceAndRefusesBadArguments) {
    DibSurface source(4, 2, DibSurface::Format::Rgb565);
    Paint(source);
    DibSurface target(3, 3, DibSurface::Format::Rgb565);
    target.Fill(RGB(0, 0, 0));
    EXPECT_TRUE(
        TransparentImage(target.Dc(), -2, 2, 4, 2, source.Dc(), 0, 0, 4, 2, RGB(255, 0, 255)));
    // Source columns 2 and 3 land on columns 0 and 1; nothing lies at column 2.
    EXPECT_EQ(target.Pixel(0, 2), RGB(0xF8, 0, 0));
    EXPECT_EQ(target.Pixel(1, 2), RGB(0xF8, 0, 0));
    EXPECT_EQ(target.Pixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(target.Pixel(0, 1), RGB(0, 0, 0));
    // An empty destination, a null source and a null target each fail.
    EXPECT_FALSE(TransparentImage(target.Dc(), 0, 0, 0, 2, source.Dc(), 0, 0, 4, 2, 0));
    EXPECT_FALSE(TransparentImage(target.Dc(), 0, 0, 2, 2, nullptr, 0, 0, 4, 2, 0));
    EXPECT_FALSE(TransparentImage(nullptr, 0, 0, 2, 2, source.Dc(), 0, 0, 4, 2, 0));
}

} // namespace
