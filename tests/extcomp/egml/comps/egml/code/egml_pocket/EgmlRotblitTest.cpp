#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using egml_test::Screen565;

constexpr eGML_Fixed One = 65536;

struct BitmapDeleter {
    void operator()(eGML_Bitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<eGML_Bitmap, BitmapDeleter>;

// A 4 x 3 source whose pixel (i, j) holds 10 (j + 1) + i.
BitmapPtr Source(Screen565& s) {
    BitmapPtr b(s.screen->CreateBitmap(eGML_FormatRGB565, 4, 3, false, nullptr));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            const std::uint16_t v = static_cast<std::uint16_t>(10 * (j + 1) + i);
            std::memcpy(b->pixels + j * b->pitch + i * 2, &v, 2);
        }
    return b;
}

TEST(EgmlRotblitTest, AngleZeroCopiesRowsOneBelow) {
    Screen565 s(10, 10);
    BitmapPtr source = Source(s);
    s.Buffer()->Lock();
    s.Buffer()->Rotblit(source.get(), 4, 3, 0, 0, 2 * One, 3 * One, 0, 0, One, One, 0, 0, 255);
    s.Buffer()->Unlock();
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 5;
            if (!inside) {
                EXPECT_EQ(s.At(x, y), 0) << x << "," << y;
                continue;
            }
            // Row dy + k samples where the left edge leaves it: source row k + 1; the last
            // row would read one past the source and reads its last row instead.
            const int sourceRow = std::min<int>(static_cast<int>(y - 3) + 1, 2);
            EXPECT_EQ(s.At(x, y), 10 * (sourceRow + 1) + (x - 2)) << x << "," << y;
        }
}

TEST(EgmlRotblitTest, QuarterTurnGoesClockwise) {
    Screen565 s(10, 10);
    BitmapPtr source = Source(s);
    s.Buffer()->Lock();
    // pi/2 selects sine entry 2049: sin 65535, cos -50.
    s.Buffer()->Rotblit(source.get(), 4, 3, 0, 0, 6 * One, 2 * One, 102944, 0, One, One, 0, 0, 255);
    s.Buffer()->Unlock();
    // Going down follows the source's columns, going left its rows.
    EXPECT_EQ(s.At(4, 2), 21);
    EXPECT_EQ(s.At(4, 3), 22);
    EXPECT_EQ(s.At(4, 4), 23);
    EXPECT_EQ(s.At(3, 2), 31);
    EXPECT_EQ(s.At(3, 4), 33);
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x) {
            if (x < 2 || x > 5 || y > 5) {
                EXPECT_EQ(s.At(x, y), 0) << x << "," << y;
            }
        }
}

TEST(EgmlRotblitTest, CoverageLimitsAndColourFlavours) {
    Screen565 s(6, 6);
    BitmapPtr big(s.screen->CreateBitmap(eGML_FormatRGB565, 8, 8, false, nullptr));
    big->Lock();
    big->Clear(0x1234);
    big->Unlock();
    s.Buffer()->Lock();
    // Covering the whole destination leaves the last column and row undrawn.
    s.Buffer()->Rotblit(big.get(), 8, 8, 0, 0, -One, -One, 0, 0, One, One, 0, 0, 255);
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            EXPECT_EQ(s.At(x, y), x < 5 && y < 5 ? 0x1234 : 0) << x << "," << y;
    // Scale factors of 655 or less draw nothing.
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    s.Buffer()->Rotblit(big.get(), 8, 8, 0, 0, 0, 0, 0, 0, 655, One, 0, 0, 255);
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0);

    // Colour through a mask: alpha 255 writes colour x weight; alpha 0 changes nothing.
    BitmapPtr mask(s.screen->CreateBitmap(eGML_FormatA8, 4, 4, false, nullptr));
    std::memset(mask->pixels, 128, 16);
    s.Buffer()->RotblitColor(mask.get(), 4, 4, 0, 0, 0, 0, 0xFFFF, 0, 0, One, One, 0, 0, 255);
    EXPECT_EQ(s.At(1, 1), eGML_Blend565(0, 0xFFFF, 128));
    s.Buffer()->RotblitColor(mask.get(), 4, 4, 0, 0, 0, 0, 0xF800, 0, 0, One, One, 0, 0, 0);
    EXPECT_EQ(s.At(1, 1), eGML_Blend565(0, 0xFFFF, 128));
    s.Buffer()->Unlock();
}

TEST(EgmlRotblitTest, AHalfTurnHoldsItsColumnsInsideTheSource) {
    Screen565 s(10, 10);
    BitmapPtr source = Source(s);
    s.Buffer()->Lock();
    // Source rows 1 and 2 turned by pi about (5, 5). Pixel (4, 4) samples where the edges
    // leave its row, at column -1: held to column 0 it reads 20, unheld the pixel before
    // the row (13, the end of row 0).
    s.Buffer()->Rotblit(source.get(), 4, 2, 0, 1, 5 * One, 5 * One, 205888, 0, One, One, 0, 0, 255);
    s.Buffer()->Unlock();
    const std::uint16_t expected[3][4] = {{33, 33, 32, 0}, {23, 23, 22, 21}, {0, 0, 0, 20}};
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(s.At(x, y), inside ? expected[y - 2][x - 1] : 0) << x << "," << y;
        }
}

TEST(EgmlRotblitTest, ASourceRectangleOutsideTheSourceDrawsNothing) {
    Screen565 s(10, 10);
    BitmapPtr source = Source(s);
    BitmapPtr mask(s.screen->CreateBitmap(eGML_FormatA8, 4, 3, false, nullptr));
    std::memset(mask->pixels, 255, mask->pitch * 3);
    struct Case {
        std::int32_t sw, sh, sx, sy;
    } cases[] = {
        {5, 3, 0, 0},                    // one pixel wider than the source
        {4, 4, 0, 0},                    // one row higher
        {3, 3, 2, 0},                    // reaching past the right side
        {4, 3, -1, 0},                   // starting left of it
        {4, 3, 0, -1},                   // above it
        {100, 3, 2147483600, 0},         // sx + sw beyond the int range
        {4, 3, 0, 2147483647},           // sy + sh beyond the int range
        {2147483647, 2147483647, 0, 0},  // a huge width and height
        {2147483647, 3, -2147483647, 0}, // a huge width reaching back into the source
    };
    s.Buffer()->Lock();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " at " << c.sx << "," << c.sy);
        s.Buffer()->Rotblit(source.get(), c.sw, c.sh, c.sx, c.sy, 2 * One, 2 * One, 0, 0, One, One,
                            0, 0, 255);
        s.Buffer()->RotblitAlpha(source.get(), mask.get(), c.sw, c.sh, c.sx, c.sy, 2 * One, 2 * One,
                                 20000, 0, One, One, 0x8000, 0x8000, 255);
        s.Buffer()->RotblitColor(mask.get(), c.sw, c.sh, c.sx, c.sy, 2 * One, 2 * One, 0xFFFF, 0,
                                 eGML_BlitBilinear, One, One, 0, 0, 255);
        for (std::uint16_t p : s.pixels)
            ASSERT_EQ(p, 0);
    }
    // The whole source, and a part of it, still draw.
    s.Buffer()->Rotblit(source.get(), 4, 3, 0, 0, 2 * One, 2 * One, 0, 0, One, One, 0, 0, 255);
    EXPECT_EQ(s.At(2, 2), 20);
    s.Buffer()->Rotblit(source.get(), 2, 2, 2, 1, 0, 0, 0, 0, One, One, 0, 0, 255);
    EXPECT_EQ(s.At(0, 0), 32);
    s.Buffer()->Unlock();
}

} // namespace
