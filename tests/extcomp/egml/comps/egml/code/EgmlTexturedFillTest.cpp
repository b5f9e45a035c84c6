#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "extcomp/egml/comps/egml/code/egml_texture.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

constexpr eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(v * 65536.0);
}

// A screen with a W x H texture whose texel (i, j) holds the value 64 j + i + 1.
struct Textured {
    Screen565 s;
    eGML_Texture* texture;
    eGML_RenderStates& states;

    Textured(std::uint32_t w, std::uint32_t h, std::uint32_t format = eGML_FormatRGB565,
             std::uint32_t width = 32, std::uint32_t height = 16)
        : s(width, height), texture(s.screen->CreateTexture(format, w, h, 0)),
          states(s.screen->renderStates) {
        eGML_Bitmap* level = texture->Lock(0, true);
        for (std::uint32_t j = 0; j < h; ++j)
            for (std::uint32_t i = 0; i < w; ++i) {
                const std::uint16_t v = static_cast<std::uint16_t>(64 * j + i + 1);
                if (format == eGML_FormatRGB565)
                    std::memcpy(level->pixels + j * level->pitch + i * 2, &v, 2);
                else
                    level->pixels[j * level->pitch + i] = static_cast<std::uint8_t>(v);
            }
        texture->Unlock();
        states.SetState(eGML_RenderStates::Texturing, 1);
        states.SetState(eGML_RenderStates::Texture, reinterpret_cast<eGML_StateValue>(texture));
        states.SetState(eGML_RenderStates::TextureMode, 1);
        SetFrame(0, 0, F(w), 0, 0, F(h));
    }
    ~Textured() { texture->Release(); }

    void SetFrame(eGML_Fixed ox, eGML_Fixed oy, eGML_Fixed ux, eGML_Fixed uy, eGML_Fixed vx,
                  eGML_Fixed vy) {
        const eGML_Fixed values[9] = {ox, oy, 0, ux, uy, 0, vx, vy, 0};
        for (int i = 0; i < 9; ++i)
            states.SetState(10 + i, static_cast<std::uint32_t>(values[i]));
    }
    void Fill(double x0, double y0, double x1, double y1) {
        const eGML_Vector2 r[4] = {{F(x0), F(y0)}, {F(x1), F(y0)}, {F(x1), F(y1)}, {F(x0), F(y1)}};
        s.Buffer()->DrawPolygon(r, 4, 0, eGML_PolyRenderStates);
    }
};

TEST(EgmlTexturedFillTest, TwoDimensionalFrameMapsPixelsToTexels) {
    Textured t(8, 4);
    t.Fill(0, 0, 20, 10);
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 20; ++x)
            // The texture repeats beyond its 8 x 4 texels.
            EXPECT_EQ(t.s.At(x, y), 64 * (y % 4) + (x % 8) + 1) << x << "," << y;
    EXPECT_EQ(t.s.At(20, 5), 0);
    EXPECT_EQ(t.states.GetState(eGML_RenderStates::TextureDataValid) & 0xFF, 1u);

    // Moving the frame's origin clears the cached frame: the next fill recomputes it.
    t.SetFrame(F(2), F(1), F(8), 0, 0, F(4));
    EXPECT_EQ(t.states.GetState(eGML_RenderStates::TextureDataValid) & 0xFF, 0u);
    t.Fill(0, 0, 20, 10);
    EXPECT_EQ(t.s.At(2, 1), 1);
    EXPECT_EQ(t.s.At(3, 2), 64 + 2);
}

TEST(EgmlTexturedFillTest, ParallelAxesFallBackToUnitScale) {
    Textured t(8, 4);
    ReportCapture capture;
    t.SetFrame(0, 0, F(8), 0, F(16), 0);
    t.Fill(0, 0, 4, 4);
    EXPECT_TRUE(capture.Contains(
        "DP: ERROR: Illegal 2d textureframe. Check UAXIS and VAXIS renderstates."));
    EXPECT_NE(t.s.At(1, 1), 0);
}

TEST(EgmlTexturedFillTest, BlendModes) {
    struct Case {
        const char* name;
        std::uint32_t blend;
        std::uint16_t background;
        std::uint16_t texel;
        std::uint16_t expected;
    };
    // Additive: white stays white, black takes the texel.
    const Case cases[] = {
        {"additive on white", 2, 0xFFFF, 0x1234, 0xFFFF},
        {"additive on black", 2, 0x0000, 0x1234, 0x1234},
        {"replace", 0, 0x5555, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        Textured t(2, 2);
        eGML_Bitmap* level = t.texture->Lock(0, true);
        for (int i = 0; i < 4; ++i)
            std::memcpy(level->pixels + i * 2, &c.texel, 2);
        t.texture->Unlock();
        std::fill(t.s.pixels.begin(), t.s.pixels.end(), c.background);
        t.states.SetState(eGML_RenderStates::TextureBlend, c.blend);
        t.Fill(0, 0, 4, 4);
        EXPECT_EQ(t.s.At(1, 1), c.expected) << c.name;
    }
    // Colour through an A8 texture: 0 leaves the pixel, 255 gives the colour exactly.
    Textured a(2, 1, eGML_FormatA8);
    eGML_Bitmap* level = a.texture->Lock(0, true);
    level->pixels[0] = 0;
    level->pixels[1] = 255;
    a.texture->Unlock();
    std::fill(a.s.pixels.begin(), a.s.pixels.end(), 0x1111);
    a.states.SetState(eGML_RenderStates::TextureBlend, 3);
    a.states.SetState(eGML_RenderStates::Colour, 0xF800);
    a.Fill(0, 0, 2, 1);
    EXPECT_EQ(a.s.At(0, 0), 0x1111);
    EXPECT_EQ(a.s.At(1, 0), 0xF800);

    // A texture of another format than the target's is refused for replace.
    ReportCapture capture;
    a.states.SetState(eGML_RenderStates::TextureBlend, 0);
    a.Fill(4, 4, 8, 8);
    EXPECT_TRUE(capture.Contains("texture format does not match destination format"));
    EXPECT_EQ(a.s.At(5, 5), 0x1111);
}

TEST(EgmlTexturedFillTest, PerspectiveSpansDivideEveryEightPixels) {
    // A frame given directly with w' growing along the row: u'/w' is not linear in x.
    Textured t(64, 1, eGML_FormatRGB565, 32, 2);
    t.states.SetState(eGML_RenderStates::TextureMode, 5);
    eGML_Fixed* frame =
        reinterpret_cast<eGML_Fixed*>(t.states.GetState(eGML_RenderStates::TextureData));
    t.Fill(0, 0, 1, 1); // computes (and caches) the directly given frame
    // Replace it by a perspective frame: u' = 40 x, w' = 1 + x / 8.
    const eGML_Fixed perspective[9] = {0, F(40), 0, 0, 0, 0, F(1), F(0.125), 0};
    std::memcpy(frame, perspective, sizeof(perspective));
    t.states.value[eGML_RenderStates::TextureMode] = 2;
    std::fill(t.s.pixels.begin(), t.s.pixels.end(), 0);
    // 11 pixels: columns 0 .. 10 of row 0 (the span ends before x = 10.6).
    t.Fill(0, 0, 11.0, 1);
    auto exact = [&](std::int64_t x) {
        const std::int64_t up = std::int64_t{perspective[1]} * x;
        const std::int64_t wp = perspective[6] + std::int64_t{perspective[7]} * x;
        return (up * ((std::int64_t{1} << 32) / wp)) >> 16;
    };
    // Exact at 0 and 8, linear between; then exact at 11 for the remaining 3.
    std::vector<std::int64_t> expected;
    const std::int64_t u0 = exact(0), u8 = exact(8), u11 = exact(11);
    for (int k = 0; k < 8; ++k)
        expected.push_back(u0 + k * ((u8 - u0) / 8));
    for (int k = 0; k < 3; ++k)
        expected.push_back(u8 + k * ((u11 - u8) / 3));
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(t.s.At(x, 0), ((expected[x] >> 16) & 63) + 1) << x;
    // Dividing at every pixel would differ somewhere in the first block.
    bool differs = false;
    for (int x = 1; x < 8; ++x)
        differs |= ((exact(x) >> 16) & 63) != ((expected[x] >> 16) & 63);
    EXPECT_TRUE(differs);
}

} // namespace
