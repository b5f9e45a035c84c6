#include "extcomp/egml/comps/egml/code/egml_bitmapa8.h"
#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

struct BitmapDeleter {
    void operator()(eGML_Bitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<eGML_Bitmap, BitmapDeleter>;

BitmapPtr Make(Screen565& s, std::uint32_t format, std::uint32_t w, std::uint32_t h) {
    return BitmapPtr(s.screen->CreateBitmap(format, w, h, false, nullptr));
}

TEST(EgmlBitmapA8Test, ColoursOfTheTwoFormats) {
    Screen565 s(2, 2);
    auto rgb = Make(s, eGML_FormatRGB32, 2, 2);
    auto a8 = Make(s, eGML_FormatA8, 2, 2);
    EXPECT_EQ(rgb->MakeColor(255, 0, 0), 0xFF0000u);
    EXPECT_EQ(rgb->ColorFromRGB(0xAB123456), 0x123456u);
    EXPECT_EQ(a8->MakeColor(255, 0, 0), 63u);
    EXPECT_EQ(a8->MakeColor(0, 255, 0), 127u);
    EXPECT_EQ(a8->ColorFromRGB(0xFFFFFF), 255u);
}

TEST(EgmlBitmapA8Test, BlitsCopyOrBlend) {
    Screen565 s(2, 2);
    auto dest = Make(s, eGML_FormatA8, 3, 1);
    auto grey = Make(s, eGML_FormatA8, 3, 1);
    auto rgb = Make(s, eGML_FormatRGB32, 3, 1);
    const std::uint8_t greys[3] = {200, 100, 0};
    std::memcpy(grey->pixels, greys, 3);
    // The low byte of each RGB32 pixel, whatever red and green say.
    const std::uint32_t colours[3] = {0x00FFFF56, 0x00000056, 0x0012347F};
    std::memcpy(rgb->pixels, colours, sizeof(colours));
    struct Case {
        eGML_Bitmap* source;
        std::uint8_t alpha;
        std::uint8_t before;
        std::uint8_t expected[3];
    };
    const Case cases[] = {
        {grey.get(), 255, 9, {200, 100, 0}},
        {grey.get(), 128, 0, {100, 50, 0}},
        {rgb.get(), 255, 0, {86, 86, 127}},
        {rgb.get(), 128, 200, {143, 143, 163}},
    };
    for (const Case& c : cases) {
        std::memset(dest->pixels, c.before, 3);
        dest->Lock();
        dest->Blit(c.source, 3, 1, 0, 0, 0, 0, 0, c.alpha);
        dest->Unlock();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dest->pixels[i], c.expected[i])
                << "format " << c.source->format << " alpha " << int(c.alpha) << " " << i;
    }
    ReportCapture capture;
    auto other = Make(s, eGML_FormatRGB565, 3, 1);
    std::memset(dest->pixels, 5, 3);
    dest->Lock();
    dest->Blit(other.get(), 3, 1, 0, 0, 0, 0, 0, 255);
    dest->Unlock();
    EXPECT_TRUE(capture.Contains("blit not supported"));
    EXPECT_EQ(dest->pixels[0], 5);
}

TEST(EgmlBitmapA8Test, FillsClearsAndGlyphs) {
    Screen565 s(2, 2);
    auto a8 = Make(s, eGML_FormatA8, 30, 10);
    auto rgb = Make(s, eGML_FormatRGB32, 30, 10);
    ReportCapture capture;
    a8->Clear(7);
    EXPECT_TRUE(capture.Contains("bitmap not locked"));
    a8->Lock();
    a8->SetClipRect(0, 0, 4, 4);
    a8->FillRect(10, 10, 0, 0, 9, 0);
    EXPECT_EQ(a8->pixels[4 * 30 + 4], 9);
    EXPECT_EQ(a8->pixels[4 * 30 + 5], 7);
    a8->FillRect(2, 1, 20, 8, 3, eGML_BlitClipped);
    EXPECT_EQ(a8->pixels[8 * 30 + 21], 3);
    a8->Unlock();
    rgb->Lock();
    rgb->Clear(0x123456);
    EXPECT_EQ(rgb->DrawGlyph('W', 0, 0, 0xFFFFFF), 11);
    std::uint32_t p;
    int ink = 0;
    for (int i = 0; i < 30 * 10; ++i) {
        std::memcpy(&p, rgb->pixels + i * 4, 4);
        ink += p == 0xFFFFFF;
        EXPECT_TRUE(p == 0xFFFFFF || p == 0x123456);
    }
    EXPECT_GT(ink, 8);
    rgb->Unlock();
    // Locking twice is reported; the pixels come back all the same.
    capture.lines.clear();
    rgb->Lock();
    EXPECT_EQ(rgb->Lock(), rgb->pixels);
    EXPECT_TRUE(capture.Contains("egml_bitmaprgb32("));
    EXPECT_TRUE(capture.Contains("bitmap already locked"));
}

TEST(EgmlBitmapA8Test, SamplersBlendNeighboursAndStopAtTheEdges) {
    Screen565 s(2, 2);
    auto a8 = Make(s, eGML_FormatA8, 2, 2);
    const std::uint8_t v[4] = {0, 200, 100, 40};
    std::memcpy(a8->pixels, v, 4);
    EXPECT_EQ(eGML_SampleA8(*a8, 0, 0, 0, 0), 0);
    EXPECT_EQ(eGML_SampleA8(*a8, 0, 0, 255, 0), (200 * 255) >> 8);
    EXPECT_EQ(eGML_SampleA8(*a8, 0, 0, 128, 128), 85); // top 100, bottom 70, half way 85
    // The last column's right neighbour is itself.
    EXPECT_EQ(eGML_SampleA8(*a8, 1, 1, 255, 255), 40);

    auto rgb = Make(s, eGML_FormatRGB32, 2, 1);
    const std::uint32_t c[2] = {0x00000000, 0x00FEFEFE};
    std::memcpy(rgb->pixels, c, 8);
    EXPECT_EQ(eGML_SampleRGB32(*rgb, 0, 0, 0, 0), 0u);
    // fu 128: weight 64 of 128, half of 0xFE per channel; the row below is the same row.
    EXPECT_EQ(eGML_SampleRGB32(*rgb, 0, 0, 128, 200), 0x007F7F7Fu);
    EXPECT_EQ(eGML_SampleRGB32(*rgb, 1, 0, 255, 255), 0x00FEFEFEu);
}

TEST(EgmlBitmapA8Test, StretchesFromGreyAndColourSources) {
    Screen565 s(2, 2);
    auto source = Make(s, eGML_FormatA8, 4, 1);
    const std::uint8_t v[4] = {10, 20, 30, 40};
    std::memcpy(source->pixels, v, 4);
    auto dest = Make(s, eGML_FormatA8, 2, 1);
    dest->Lock();
    // Nearest: samples at 0 and 2.
    dest->Stretchblit(source.get(), 4, 1, 0, 0, 2, 1, 0, 0, 0, 255);
    EXPECT_EQ(dest->pixels[0], 10);
    EXPECT_EQ(dest->pixels[1], 30);
    // Filtered: samples at 0.5 and 2.5.
    dest->Stretchblit(source.get(), 4, 1, 0, 0, 2, 1, 0, 0, eGML_BlitBilinear, 255);
    EXPECT_EQ(dest->pixels[0], 15);
    EXPECT_EQ(dest->pixels[1], 35);
    // An RGB32 source gives its grey level, blended with alpha.
    auto rgb = Make(s, eGML_FormatRGB32, 2, 1);
    const std::uint32_t c[2] = {0x00FF0000, 0x0000FF00};
    std::memcpy(rgb->pixels, c, 8);
    dest->Stretchblit(rgb.get(), 2, 1, 0, 0, 2, 1, 0, 0, 0, 255);
    EXPECT_EQ(dest->pixels[0], 63);
    EXPECT_EQ(dest->pixels[1], 127);
    std::memset(dest->pixels, 0, 2);
    dest->Stretchblit(rgb.get(), 2, 1, 0, 0, 2, 1, 0, 0, 0, 128);
    EXPECT_EQ(dest->pixels[1], 63);
    dest->Unlock();
}

} // namespace
