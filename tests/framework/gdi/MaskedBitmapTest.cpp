#include "framework/gdi/MaskedBitmap.h"

#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::DibSurface;

// Colours that RGB565 holds exactly, so every surface format compares equal.
constexpr COLORREF T = RGB(248, 0, 248); // the top-left colour: transparent
constexpr COLORREF R = RGB(248, 0, 0);
constexpr COLORREF G = RGB(0, 252, 0);
constexpr COLORREF B = RGB(0, 0, 248);

// 3 x 2, odd width; the top-left colour appears once more at (1, 1).
constexpr COLORREF kPicture[2][3] = {{T, R, G}, {B, T, R}};

COLORREF Background(int x, int y) {
    return RGB(8 * x, 4 * y, 8);
}

void PaintBackground(DibSurface& target) {
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
            SetPixel(target.Dc(), x, y, Background(x, y));
}

// The picture as a 32-bit DIB section, not selected into any DC.
struct Source {
    Source() : surface(3, 2, DibSurface::Format::Rgb32) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                SetPixel(surface.Dc(), x, y, kPicture[y][x]);
        surface.Deselect();
    }
    DibSurface surface;
};

// Compares every pixel of the target with the expected colour: picture(x, y) answers the
// source pixel drawn at (x, y), or false where the picture does not reach.
void ExpectPixels(const DibSurface& target, COLORREF transparent,
                  const std::function<bool(int, int, COLORREF&)>& picture) {
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            COLORREF drawn;
            COLORREF expected = Background(x, y);
            if (picture(x, y, drawn) && drawn != transparent)
                expected = drawn;
            EXPECT_EQ(target.Pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

const DibSurface::Format kTargets[] = {DibSurface::Format::Rgb565, DibSurface::Format::Rgb32};

TEST(MaskedBitmapTest, DrawnCentredItKeepsTheBackgroundUnderTransparentPixels) {
    Source source;
    const MaskedBitmap bitmap(source.surface.Bitmap(), MaskedBitmap::kTopLeftColour);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);

    // Centred at (3, 2) the picture covers columns 2-4 and rows 1-2: the odd width's extra
    // pixel lies right of the point, the even height's rows are the point's row and the
    // one above. Near the corners it is clipped.
    const POINT points[] = {{3, 2}, {0, 0}, {6, 4}};
    for (DibSurface::Format format : kTargets) {
        for (POINT point : points) {
            SCOPED_TRACE(testing::Message() << "centre " << point.x << "," << point.y);
            DibSurface target(7, 5, format);
            PaintBackground(target);
            bitmap.DrawCentered(target.Dc(), point);
            const int left = point.x - 1;
            const int top = point.y - 1;
            ExpectPixels(target, T, [&](int x, int y, COLORREF& drawn) {
                if (x < left || x >= left + 3 || y < top || y >= top + 2)
                    return false;
                drawn = kPicture[y - top][x - left];
                return true;
            });
        }
    }
}

TEST(MaskedBitmapTest, DrawnStretchedItScalesPictureAndMaskTogether) {
    Source source;
    const MaskedBitmap bitmap(source.surface.Bitmap(), MaskedBitmap::kTopLeftColour);
    for (DibSurface::Format format : kTargets) {
        DibSurface target(8, 6, format);
        PaintBackground(target);
        // 3 x 2 doubled into the rectangle (1, 1)-(7, 5).
        bitmap.DrawStretched(target.Dc(), RECT{1, 1, 7, 5});
        ExpectPixels(target, T, [](int x, int y, COLORREF& drawn) {
            if (x < 1 || x >= 7 || y < 1 || y >= 5)
                return false;
            drawn = kPicture[(y - 1) / 2][(x - 1) / 2];
            return true;
        });
    }
}

// The scaled copy is kept per size: drawings at other sizes, at the picture's own and back
// again each scale anew, onto targets of both formats.
TEST(MaskedBitmapTest, StretchedDrawingsOfChangingSizesEachScaleTheirOwn) {
    Source source;
    const MaskedBitmap bitmap(source.surface.Bitmap(), MaskedBitmap::kTopLeftColour);
    struct Case {
        RECT rect;
        int xScale, yScale; // target pixels per picture pixel (picture 3 x 2)
    } cases[] = {{{1, 1, 7, 5}, 2, 2},
                 {{0, 0, 3, 2}, 1, 1},
                 {{2, 0, 5, 4}, 1, 2},
                 {{1, 1, 7, 5}, 2, 2},
                 {{0, 2, 6, 4}, 2, 1}};
    for (DibSurface::Format format : kTargets) {
        for (const Case& c : cases) {
            DibSurface target(8, 6, format);
            PaintBackground(target);
            bitmap.DrawStretched(target.Dc(), c.rect);
            ExpectPixels(target, T, [&](int x, int y, COLORREF& drawn) {
                if (x < c.rect.left || x >= c.rect.right || y < c.rect.top || y >= c.rect.bottom)
                    return false;
                drawn = kPicture[(y - c.rect.top) / c.yScale][(x - c.rect.left) / c.xScale];
                return true;
            });
        }
        // Empty and inverted rectangles draw nothing.
        DibSurface target(8, 6, format);
        PaintBackground(target);
        bitmap.DrawStretched(target.Dc(), RECT{4, 4, 4, 6});
        bitmap.DrawStretched(target.Dc(), RECT{6, 5, 1, 1});
        ExpectPixels(target, T, [](int, int, COLORREF&) { return false; });
    }
}

TEST(MaskedBitmapTest, AGivenTransparentColourReplacesTheTopLeftOne) {
    Source source;
    const MaskedBitmap bitmap(source.surface.Bitmap(), R);
    DibSurface target(3, 2, DibSurface::Format::Rgb565);
    PaintBackground(target);
    bitmap.DrawCentered(target.Dc(), POINT{1, 1});
    ExpectPixels(target, R, [](int x, int y, COLORREF& drawn) {
        drawn = kPicture[y][x];
        return true;
    });
}

TEST(MaskedBitmapTest, TheSourceIsLeftAsItWas) {
    Source source;
    { const MaskedBitmap bitmap(source.surface.Bitmap(), MaskedBitmap::kTopLeftColour); }
    source.surface.Select();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(source.surface.Pixel(x, y), kPicture[y][x]);
}

TEST(MaskedBitmapTest, ANullSourceDrawsNothing) {
    const MaskedBitmap bitmap(nullptr, MaskedBitmap::kTopLeftColour);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    DibSurface target(3, 3, DibSurface::Format::Rgb32);
    PaintBackground(target);
    bitmap.DrawCentered(target.Dc(), POINT{1, 1});
    bitmap.DrawStretched(target.Dc(), RECT{0, 0, 3, 3});
    ExpectPixels(target, T, [](int, int, COLORREF&) { return false; });
}

} // namespace
