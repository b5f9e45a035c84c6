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

struct BitmapDeleter {
    void operator()(eGML_Bitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<eGML_Bitmap, BitmapDeleter>;

// A one-row RGB565 source whose pixel i is a grey of 32 x i (exact in 565: g = 32 i).
BitmapPtr GreyRow(Screen565& s, int width) {
    BitmapPtr b(s.screen->CreateBitmap(eGML_FormatRGB565, width, 1, false, nullptr));
    for (int i = 0; i < width; ++i) {
        const std::uint16_t v = eGML_GreyTo565(static_cast<std::uint8_t>(32 * i));
        std::memcpy(b->pixels + i * 2, &v, 2);
    }
    return b;
}

TEST(EgmlStretchTest, SamplesOfReductionsAndMagnifications) {
    struct Case {
        const char* name;
        int sw, dw;
        std::int32_t dx;
        std::uint32_t flags;
        std::vector<std::uint8_t> greys; // expected grey (before 565) of each drawn pixel
    };
    const Case cases[] = {
        // du = 2.0: samples at 0 and 2; filtered at 0.5 and 2.5.
        {"4 to 2", 4, 2, 0, 0, {0, 64}},
        {"4 to 2 filtered", 4, 2, 0, eGML_BlitBilinear, {16, 80}},
        // du = 1.5: columns 0 and 1.
        {"3 to 2", 3, 2, 0, 0, {0, 32}},
        // Filtered 2 to 4: du = 0x5554, every sample stays below column 1; the last one
        // (fraction 255) takes weight 256.
        {"2 to 4 filtered", 2, 4, 0, eGML_BlitBilinear, {0, 10, 21, 32}},
        // Starting 3 pixels left of the clip: u starts 3 steps on.
        {"clipped left", 8, 8, -3, 0, {96, 128, 160, 192, 224}},
    };
    for (const Case& c : cases) {
        Screen565 s(8, 1);
        BitmapPtr source = GreyRow(s, c.sw);
        s.Buffer()->Lock();
        s.Buffer()->Stretchblit(source.get(), c.sw, 1, 0, 0, c.dw, 1, c.dx, 0, c.flags, 255);
        s.Buffer()->Unlock();
        for (std::size_t i = 0; i < c.greys.size(); ++i)
            EXPECT_EQ(s.At(static_cast<std::uint32_t>(i), 0), eGML_GreyTo565(c.greys[i]))
                << c.name << " pixel " << i;
        for (std::size_t i = c.greys.size(); i < 8; ++i)
            EXPECT_EQ(s.At(static_cast<std::uint32_t>(i), 0), 0) << c.name << " pixel " << i;
    }
}

TEST(EgmlStretchTest, SourceRectanglesOutsideTheSourceDrawNothing) {
    Screen565 s(8, 2);
    BitmapPtr source = GreyRow(s, 4);
    ReportCapture capture;
    s.Buffer()->Lock();
    s.Buffer()->Stretchblit(source.get(), 5, 1, 0, 0, 8, 2, 0, 0, 0, 255);
    s.Buffer()->Stretchblit(source.get(), 4, 1, 1, 0, 8, 2, 0, 0, eGML_BlitBilinear, 255);
    s.Buffer()->Unlock();
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0);
    EXPECT_TRUE(capture.lines.empty());
    source->format = 3;
    s.Buffer()->Lock();
    s.Buffer()->Stretchblit(source.get(), 4, 1, 0, 0, 8, 2, 0, 0, 0, 255);
    s.Buffer()->Unlock();
    source->format = eGML_FormatRGB565;
    EXPECT_TRUE(capture.Contains("stretchblit not supported"));
}

TEST(EgmlStretchTest, FilteringAtTheLastColumnAndRowStaysInsideTheSource) {
    // A single pixel in the source's bottom-right corner, magnified with filtering: the
    // neighbours to its right and below are the pixel itself.
    Screen565 s(4, 4);
    BitmapPtr source(s.screen->CreateBitmap(eGML_FormatRGB565, 3, 3, false, nullptr));
    std::memset(source->pixels, 0, 18);
    const std::uint16_t white = 0xFFFF;
    std::memcpy(source->pixels + 2 * 6 + 2 * 2, &white, 2);
    s.Buffer()->Lock();
    s.Buffer()->Stretchblit(source.get(), 1, 1, 2, 2, 4, 4, 0, 0, eGML_BlitBilinear, 255);
    s.Buffer()->Unlock();
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0xFFFF);
}

TEST(EgmlStretchTest, MaskedAndColourStretches) {
    Screen565 s(2, 1);
    BitmapPtr source = GreyRow(s, 4);
    BitmapPtr mask(s.screen->CreateBitmap(eGML_FormatA8, 4, 1, false, nullptr));
    const std::uint8_t weights[4] = {255, 0, 128, 0};
    std::memcpy(mask->pixels, weights, 4);
    s.Buffer()->Lock();
    s.Buffer()->StretchblitAlpha(source.get(), mask.get(), 4, 1, 0, 0, 2, 1, 0, 0, 0, 255);
    EXPECT_EQ(s.At(0, 0), eGML_GreyTo565(0));
    EXPECT_EQ(s.At(1, 0), eGML_Blend565(0, eGML_GreyTo565(64), 128));
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    // Colour through the mask; alpha 0 leaves the destination as it is.
    s.Buffer()->StretchblitColor(mask.get(), 4, 1, 0, 0, 2, 1, 0, 0, 0xF800, 0, 255);
    EXPECT_EQ(s.At(0, 0), 0xF800);
    EXPECT_EQ(s.At(1, 0), eGML_Blend565(0, 0xF800, 128));
    s.Buffer()->StretchblitColor(mask.get(), 4, 1, 0, 0, 2, 1, 0, 0, 0x001F, 0, 0);
    EXPECT_EQ(s.At(0, 0), 0xF800);
    s.Buffer()->Unlock();
}

} // namespace
