#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

// A bitmap of the screen's making, released at the end of the test.
struct BitmapDeleter {
    void operator()(eGML_Bitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<eGML_Bitmap, BitmapDeleter>;

BitmapPtr MakeBitmap(eGML_Screen* screen, std::uint32_t format, std::uint32_t w, std::uint32_t h) {
    return BitmapPtr(screen->CreateBitmap(format, w, h, false, nullptr));
}

void Set565(eGML_Bitmap& b, int x, int y, std::uint16_t v) {
    std::memcpy(b.pixels + y * b.pitch + x * 2, &v, 2);
}

TEST(EgmlBitmap565Test, BlendTable) {
    struct Case {
        std::uint16_t d, s;
        std::uint32_t a;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {0xFFFF, 0x0000, 1, 0xF7DE}, // weight 1 acts as 2: each channel drops by 2
        {0xFFFF, 0x0000, 2, 0xF7DE},   {0x0000, 0xFFFF, 1, 0x0000},
        {0x0000, 0xFFFF, 128, 0x7BEF}, // half way: 124, 124, 124 (green 126 -> 124)
        {0xF800, 0x001F, 128, 0x780F}, {0x1234, 0xABCD, 255, 0xABCD},
        {0x1234, 0xABCD, 0, 0x1234},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eGML_Blend565(c.d, c.s, c.a), c.expected)
            << std::hex << c.d << " " << c.s << " " << std::dec << c.a;
    // Weights 255 and 0 give the source and the destination exactly, for every pixel.
    for (std::uint32_t d = 0; d < 0x10000; d += 251)
        for (std::uint32_t s = 0; s < 0x10000; s += 257) {
            ASSERT_EQ(eGML_Blend565(d, s, 255), s);
            ASSERT_EQ(eGML_Blend565(d, s, 0), d);
        }
}

TEST(EgmlBitmap565Test, ColourConversionTable) {
    struct Case {
        std::uint32_t rgb;
        std::uint16_t expected;
    };
    const Case rgb32[] = {{0x00FFFFFF, 0xFFFF}, {0x00808080, 0x8410}, {0x00FF0000, 0xF800},
                          {0x0000FF00, 0x07E0}, {0x000000FF, 0x001F}, {0xFF070307, 0x0000}};
    for (const Case& c : rgb32)
        EXPECT_EQ(eGML_RGB32To565(c.rgb), c.expected) << std::hex << c.rgb;
    EXPECT_EQ(eGML_GreyTo565(0x80), 0x8410);
    EXPECT_EQ(eGML_GreyTo565(0xFF), 0xFFFF);
    EXPECT_EQ(eGML_GreyTo565(0x07), 0x0020); // green keeps two more bits

    Screen565 s(2, 2);
    EXPECT_EQ(s.Buffer()->MakeColor(255, 0, 0), 0xF800u);
    EXPECT_EQ(s.Buffer()->ColorFromRGB(0x00808080), 0x8410u);
    EXPECT_EQ(s.screen->ColorFromRGB(0x000000FF), 0x001Fu);
}

TEST(EgmlBitmap565Test, BlitsFromEachSourceFormat) {
    Screen565 s(4, 1, 0x0000);
    auto rgb565 = MakeBitmap(s.screen, eGML_FormatRGB565, 4, 1);
    auto rgb32 = MakeBitmap(s.screen, eGML_FormatRGB32, 4, 1);
    auto a8 = MakeBitmap(s.screen, eGML_FormatA8, 4, 1);
    const std::uint16_t p565[4] = {0x1234, 0xFFFF, 0x8410, 0xF800};
    const std::uint32_t p32[4] = {0x00FFFFFF, 0x00808080, 0x00FF0000, 0x000000FF};
    const std::uint8_t p8[4] = {0x80, 0xFF, 0x00, 0x07};
    std::memcpy(rgb565->pixels, p565, sizeof(p565));
    std::memcpy(rgb32->pixels, p32, sizeof(p32));
    std::memcpy(a8->pixels, p8, sizeof(p8));
    struct Case {
        eGML_Bitmap* source;
        std::uint8_t alpha;
        std::uint16_t fill;
        std::uint16_t expected[4];
    };
    const Case cases[] = {
        {rgb565.get(), 255, 0x0000, {0x1234, 0xFFFF, 0x8410, 0xF800}},
        {rgb565.get(),
         254,
         0x0000,
         {eGML_Blend565(0x0000, 0x1234, 254), 0xF7DE, eGML_Blend565(0x0000, 0x8410, 254),
          eGML_Blend565(0x0000, 0xF800, 254)}},
        {rgb32.get(), 255, 0x0000, {0xFFFF, 0x8410, 0xF800, 0x001F}},
        {rgb32.get(), 128, 0x0000, {0x7BEF, 0x4208, 0x7800, 0x000F}},
        {a8.get(), 255, 0x1111, {0x8410, 0xFFFF, 0x0000, 0x0020}},
    };
    eGML_Bitmap* dest = s.Buffer();
    for (const Case& c : cases) {
        std::fill(s.pixels.begin(), s.pixels.end(), c.fill);
        dest->Lock();
        dest->Blit(c.source, 4, 1, 0, 0, 0, 0, 0, c.alpha);
        dest->Unlock();
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.At(x, 0), c.expected[x])
                << "format " << c.source->format << " alpha " << int(c.alpha) << " x " << x;
    }
}

TEST(EgmlBitmap565Test, UnsupportedSourcesAndUnlockedTargetsAreReported) {
    Screen565 s(2, 2, 0x5555);
    auto source = MakeBitmap(s.screen, eGML_FormatRGB565, 2, 2);
    ReportCapture capture;
    source->format = 3;
    s.Buffer()->Lock();
    s.Buffer()->Blit(source.get(), 2, 2, 0, 0, 0, 0, 0, 255);
    s.Buffer()->Unlock();
    source->format = eGML_FormatRGB565;
    EXPECT_TRUE(capture.Contains("egml_pocket_bitmap565("));
    EXPECT_TRUE(capture.Contains(") blit not supported\n"));
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0x5555);

    capture.lines.clear();
    std::memset(source->pixels, 0, 8);
    s.Buffer()->Blit(source.get(), 2, 2, 0, 0, 0, 0, 0, 255);
    EXPECT_TRUE(capture.Contains("Assert: bitmap not locked"));
    // Drawing goes on all the same.
    EXPECT_EQ(s.At(1, 1), 0);
    s.Buffer()->Lock();
    capture.lines.clear();
    s.Buffer()->Lock();
    EXPECT_TRUE(capture.Contains("Assert: bitmap already locked"));
    s.Buffer()->Unlock();
}

// Blits into an 8 x 6 destination with the clip rectangle (2, 1)-(5, 4) from a 4 x 3
// source whose pixel (x, y) is 0x100 x (y + 1) + x + 1.
TEST(EgmlBitmap565Test, BlitClippingTable) {
    Screen565 s(8, 6, 0);
    auto source = MakeBitmap(s.screen, eGML_FormatRGB565, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            Set565(*source, x, y, static_cast<std::uint16_t>(0x100 * (y + 1) + x + 1));
    s.screen->SetClipRect(2, 1, 5, 4);
    struct Case {
        const char* name;
        std::int32_t w, h, sx, sy, dx, dy;
        std::uint32_t flags;
        int firstX, firstY, lastX, lastY; // destination span drawn; firstX < 0: nothing
        std::uint16_t firstPixel;
    };
    const Case cases[] = {
        {"inside", 2, 2, 1, 1, 3, 2, 0, 3, 2, 4, 3, 0x202},
        {"left of the clip", 2, 2, 0, 0, -1, 1, 0, -1, 0, 0, 0, 0},
        {"over the left edge", 3, 1, 0, 0, 1, 1, 0, 2, 1, 3, 1, 0x102},
        {"over the top edge", 1, 3, 0, 0, 2, -1, 0, 2, 1, 2, 1, 0x301},
        {"past the right and bottom", 4, 3, 0, 0, 4, 3, 0, 4, 3, 5, 4, 0x101},
        // The source ends after 4 columns and 3 rows, whatever the size asked for.
        {"larger than the source", 9, 9, 2, 1, 2, 1, 0, 2, 1, 3, 2, 0x203},
        {"source before its start", 3, 3, -1, -1, 2, 1, 0, 3, 2, 4, 3, 0x101},
        {"source beyond its end", 2, 2, 4, 0, 2, 1, 0, -1, 0, 0, 0, 0},
        {"already clipped", 2, 1, 0, 0, 0, 0, eGML_BlitClipped, 0, 0, 1, 0, 0x101},
    };
    for (const Case& c : cases) {
        std::fill(s.pixels.begin(), s.pixels.end(), 0);
        s.Buffer()->Lock();
        s.Buffer()->Blit(source.get(), c.w, c.h, c.sx, c.sy, c.dx, c.dy, c.flags, 255);
        s.Buffer()->Unlock();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                bool inside =
                    c.firstX >= 0 && x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                if (!inside) {
                    EXPECT_EQ(s.At(x, y), 0) << c.name << " at " << x << "," << y;
                } else {
                    std::uint16_t expected = static_cast<std::uint16_t>(
                        c.firstPixel + 0x100 * (y - c.firstY) + (x - c.firstX));
                    EXPECT_EQ(s.At(x, y), expected) << c.name << " at " << x << "," << y;
                }
            }
    }
}

TEST(EgmlBitmap565Test, AlphaAndColourBlitsWeighByTheMask) {
    Screen565 s(3, 1, 0x0000);
    auto source = MakeBitmap(s.screen, eGML_FormatRGB32, 3, 1);
    auto mask = MakeBitmap(s.screen, eGML_FormatA8, 3, 1);
    const std::uint32_t white[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const std::uint8_t weights[3] = {255, 128, 0};
    std::memcpy(source->pixels, white, sizeof(white));
    std::memcpy(mask->pixels, weights, sizeof(weights));
    eGML_Bitmap* d = s.Buffer();
    d->Lock();
    d->BlitAlpha(source.get(), mask.get(), 3, 1, 0, 0, 0, 0, 0, 255);
    EXPECT_EQ(s.At(0, 0), 0xFFFF);
    EXPECT_EQ(s.At(1, 0), 0x7BEF);
    EXPECT_EQ(s.At(2, 0), 0x0000);

    // Alpha 128 on mask 255: weight (255 x 128) >> 8 = 127, blended as 128 / 256.
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    d->BlitColor(mask.get(), 3, 1, 0, 0, 0, 0, 0xFFFF, 0, 128);
    EXPECT_EQ(s.At(0, 0), eGML_Blend565(0, 0xFFFF, 127));
    EXPECT_EQ(s.At(0, 0), 0x7BEF);
    EXPECT_EQ(s.At(1, 0), eGML_Blend565(0, 0xFFFF, (128 * 128) >> 8));
    EXPECT_EQ(s.At(2, 0), 0);

    // A mask of another format is reported; a mask smaller than the source limits the
    // blit instead of being read past its end.
    ReportCapture capture;
    auto narrowMask = MakeBitmap(s.screen, eGML_FormatA8, 1, 1);
    narrowMask->pixels[0] = 255;
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    d->BlitAlpha(source.get(), narrowMask.get(), 3, 1, 0, 0, 0, 0, 0, 255);
    EXPECT_EQ(s.At(0, 0), 0xFFFF);
    EXPECT_EQ(s.At(1, 0), 0);
    auto wrongMask = MakeBitmap(s.screen, eGML_FormatRGB32, 3, 1);
    d->BlitColor(wrongMask.get(), 3, 1, 0, 0, 0, 0, 0xFFFF, 0, 255);
    EXPECT_TRUE(capture.Contains("alpha bitmap is not the right type"));
    d->Unlock();
}

TEST(EgmlBitmap565Test, OverlappingBlitWithinOneBitmapMovesRows) {
    Screen565 s(6, 1);
    for (int x = 0; x < 6; ++x)
        s.pixels[x] = static_cast<std::uint16_t>(x + 1);
    s.Buffer()->Lock();
    s.Buffer()->Blit(s.Buffer(), 4, 1, 0, 0, 2, 0, 0, 255);
    s.Buffer()->Unlock();
    const std::uint16_t expected[6] = {1, 2, 1, 2, 3, 4};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(s.At(x, 0), expected[x]);
}

TEST(EgmlBitmap565Test, FillsAndClearsTable) {
    Screen565 s(3, 3, 0x0001);
    eGML_Bitmap* b = s.Buffer();
    s.screen->SetClipRect(1, 1, 1, 1);
    b->Lock();
    b->FillRect(3, 3, 0, 0, 0xF800, 0);
    EXPECT_EQ(s.At(1, 1), 0xF800);
    EXPECT_EQ(s.At(0, 0), 0x0001);
    EXPECT_EQ(s.At(2, 2), 0x0001);
    // Already clipped: the rectangle as given.
    b->FillRect(2, 1, 0, 2, 0x07E0, eGML_BlitClipped);
    EXPECT_EQ(s.At(0, 2), 0x07E0);
    EXPECT_EQ(s.At(1, 2), 0x07E0);
    EXPECT_EQ(s.At(2, 2), 0x0001);
    // Clear covers all nine pixels of the odd-sized buffer, whatever the clip rectangle.
    b->Clear(0xABCD);
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0xABCD);
    b->Unlock();
}

TEST(EgmlBitmap565Test, GlyphsDrawOnlyWhollyInsideTheClip) {
    Screen565 s(40, 20, 0);
    eGML_Bitmap* b = s.Buffer();
    const int x1 = b->clip.x1; // 39
    const int wWidth = 11;
    EXPECT_EQ(b->DrawGlyph('W', x1 - wWidth + 1, 0, 0xFFFF), wWidth);
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0);
    EXPECT_EQ(b->DrawGlyph('W', x1 - wWidth, 0, 0xFFFF), wWidth);
    int ink = 0;
    for (std::uint16_t p : s.pixels)
        ink += p == 0xFFFF;
    EXPECT_GT(ink, 0);
    EXPECT_EQ(b->DrawGlyph(' ', 0, 0, 0xFFFF), 0);
    EXPECT_EQ(b->DrawGlyph('W', 0, 20 - 8, 0xFFFF), wWidth); // touches the last row
}

TEST(EgmlBitmap565Test, StretchSetupTable) {
    Screen565 s(16, 16);
    auto source = MakeBitmap(s.screen, eGML_FormatRGB565, 8, 8);
    struct Case {
        const char* name;
        std::int32_t sw, sh, sx, sy, dw, dh, dx, dy;
        std::uint32_t flags;
        bool ok;
        eGML_Fixed uStart, uEnd, du, xStart, xEnd;
        std::int32_t countX, countY;
    };
    const Case cases[] = {
        // Nearest: du = 4/2 = 2.0, the remainder starts the samples.
        {"reduce 4 to 2", 4, 4, 0, 0, 2, 2, 0, 0, 0, true, 0, 3 << 16, 2 << 16, 0, 1 << 16, 2, 2},
        // Bilinear reduction: samples at 0.5 and 2.5.
        {"filtered 4 to 2", 4, 4, 0, 0, 2, 2, 0, 0, eGML_BlitBilinear, true, 32768, 3 << 16,
         2 << 16, 0, 1 << 16, 2, 2},
        // Bilinear magnification: 3 / 7 of a pixel per step, less one.
        {"filtered 4 to 8", 4, 4, 0, 0, 8, 8, 0, 0, eGML_BlitBilinear, true, 0, 3 << 16,
         ((3 << 16) / 7) - 1, 0, 7 << 16, 8, 8},
        {"filtered to one pixel", 4, 4, 0, 0, 1, 1, 3, 3, eGML_BlitBilinear, true, 0, 3 << 16, 0,
         3 << 16, 3 << 16, 1, 1},
        // 3 source pixels over 2: du = 1.5, remainder 0.
        {"nearest 3 to 2", 3, 3, 1, 1, 2, 2, 0, 0, 0, true, 1 << 16, 3 << 16, 98304, 0, 1 << 16, 2,
         2},
        // Left of the clip by 2 pixels: the source start moves by 2 steps.
        {"clipped left", 4, 4, 0, 0, 8, 8, -2, 0, 0, true, 32768 * 2, 3 << 16, 32768, 0, 5 << 16, 6,
         8},
        {"outside the source", 4, 4, 6, 0, 2, 2, 0, 0, 0, false, 0, 0, 0, 0, 0, 0, 0},
        {"right of the clip", 4, 4, 0, 0, 2, 2, 16, 0, 0, false, 0, 0, 0, 0, 0, 0, 0},
        {"empty destination", 4, 4, 0, 0, 0, 2, 0, 0, 0, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        eGML_StretchMapping m{};
        bool ok = eGML_SetupStretch(source.get(), nullptr, s.Buffer(), c.sw, c.sh, c.sx, c.sy, c.dw,
                                    c.dh, c.dx, c.dy, c.flags, &m);
        ASSERT_EQ(ok, c.ok) << c.name;
        if (!ok)
            continue;
        EXPECT_EQ(m.uStart, c.uStart) << c.name;
        EXPECT_EQ(m.uEnd, c.uEnd) << c.name;
        EXPECT_EQ(m.du, c.du) << c.name;
        EXPECT_EQ(m.xStart, c.xStart) << c.name;
        EXPECT_EQ(m.xEnd, c.xEnd) << c.name;
        EXPECT_EQ(m.countX, c.countX) << c.name;
        EXPECT_EQ(m.countY, c.countY) << c.name;
    }
    // A mask smaller than the source rectangle rejects it.
    auto mask = MakeBitmap(s.screen, eGML_FormatA8, 2, 2);
    eGML_StretchMapping m{};
    EXPECT_FALSE(
        eGML_SetupStretch(source.get(), mask.get(), s.Buffer(), 4, 4, 0, 0, 2, 2, 0, 0, 0, &m));
}

} // namespace
