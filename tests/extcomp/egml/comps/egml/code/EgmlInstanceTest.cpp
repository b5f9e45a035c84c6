#include "extcomp/egml/comps/egml/code/detail/egml_font.h"
#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using egml_test::InstanceUse;
using egml_test::ReportCapture;

TEST(EgmlInstanceTest, GetOrCreateSharesOneInstanceUntilTheLastRelease) {
    ASSERT_EQ(eGML_CurrentInstance(), nullptr);
    eGML_Instance* first = eGML_GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(eGML_GetInstance(), first);
    eGML_ReleaseInstance();
    // One use is left: the instance and its tables stay.
    EXPECT_EQ(eGML_CurrentInstance(), first);
    EXPECT_TRUE(eGML_LibraryFont().IsBuilt());
    EXPECT_EQ(eGML_CoverageTable()[30], 255);
    eGML_ReleaseInstance();
    EXPECT_EQ(eGML_CurrentInstance(), nullptr);
    EXPECT_FALSE(eGML_LibraryFont().IsBuilt());
    // More releases than uses change nothing.
    eGML_ReleaseInstance();
    EXPECT_EQ(eGML_CurrentInstance(), nullptr);
}

TEST(EgmlInstanceTest, GammaAndCoverageTables) {
    InstanceUse use;
    ASSERT_NE(use.instance, nullptr);
    struct Case {
        int index;
        int value;
    };
    const Case gamma[] = {{0, 21},    {1, 28},    {15, 73},   {63, 136},
                          {127, 187}, {200, 229}, {254, 255}, {255, 255}};
    for (const Case& c : gamma)
        EXPECT_EQ(eGML_GammaTable()[c.index], c.value) << c.index;
    const int coverage[31] = {0,   8,   17,  25,  34,  42,  51,  59,  68,  76,  85,
                              93,  102, 110, 119, 127, 136, 144, 153, 161, 170, 178,
                              187, 195, 204, 212, 221, 229, 238, 246, 255};
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(eGML_CoverageTable()[i], coverage[i]) << i;
}

std::intptr_t Doubles(std::intptr_t v) {
    return v * 2;
}
std::intptr_t Negates(std::intptr_t v) {
    return -v;
}

TEST(EgmlInstanceTest, ExtensionsKeepTheFirstFunctionOfAnId) {
    InstanceUse use;
    eGML_Instance* instance = use.instance;
    EXPECT_TRUE(instance->RegisterExtension(7, Doubles));
    EXPECT_FALSE(instance->RegisterExtension(7, Negates));
    EXPECT_TRUE(instance->RegisterExtension(8, Negates));
    EXPECT_EQ(instance->CallExtension(7, 21), 42);
    EXPECT_EQ(instance->CallExtension(8, 21), -21);
    EXPECT_EQ(instance->CallExtension(9, 21), 0);
    EXPECT_EQ(instance->QueryFlags(), 0);
}

TEST(EgmlInstanceTest, AllocateBufferSizesByFormat) {
    InstanceUse use;
    eGML_Instance* instance = use.instance;
    void* rgb = instance->AllocateBuffer(eGML_FormatRGB32, false, 3, 2);
    void* a8 = instance->AllocateBuffer(eGML_FormatA8, false, 3, 2);
    EXPECT_NE(rgb, nullptr);
    EXPECT_NE(a8, nullptr);
    // Writing the whole size is inside the block (checked under the address sanitizer).
    std::memset(rgb, 1, 24);
    std::memset(a8, 1, 6);
    instance->FreeBuffer(rgb, false);
    instance->FreeBuffer(a8, false);
    EXPECT_EQ(instance->AllocateBuffer(eGML_FormatRGB32, true, 3, 2), nullptr);
    EXPECT_EQ(instance->AllocateBuffer(eGML_FormatRGB565, false, 3, 2), nullptr);
    EXPECT_EQ(instance->AllocateBuffer(3, false, 3, 2), nullptr);
    // A size beyond memory is refused instead of wrapping around.
    EXPECT_EQ(instance->AllocateBuffer(eGML_FormatRGB32, false, 0xFFFFFFFF, 0xFFFFFFFF), nullptr);
}

TEST(EgmlInstanceTest, ScreenFlipsRotateBothIndices) {
    InstanceUse use;
    struct Step {
        std::uint32_t draw;
        std::uint32_t display;
    };
    eGML_Screen* screen = use.instance->CreateScreen(true, eGML_FormatRGB565, 8, 4, 3, 16);
    ASSERT_NE(screen, nullptr);
    const Step steps[] = {{0, 2}, {1, 0}, {2, 1}, {0, 2}};
    for (const Step& s : steps) {
        EXPECT_EQ(screen->DrawIndex(), s.draw);
        EXPECT_EQ(screen->DisplayIndex(), s.display);
        EXPECT_EQ(screen->pixels, screen->buffers[s.draw]->pixels);
        screen->Flip();
    }
    screen->Release();

    eGML_Screen* single = use.instance->CreateScreen(true, eGML_FormatRGB565, 8, 4, 1, 16);
    ASSERT_NE(single, nullptr);
    single->Flip();
    EXPECT_EQ(single->DrawIndex(), 0u);
    EXPECT_EQ(single->DisplayIndex(), 0u);
    single->Release();
}

TEST(EgmlInstanceTest, BufferIndicesAreChecked) {
    InstanceUse use;
    eGML_Screen* screen = use.instance->CreateScreen(true, eGML_FormatRGB32, 4, 4, 2, 0);
    ASSERT_NE(screen, nullptr);
    ReportCapture capture;
    EXPECT_EQ(screen->GetBuffer(2), nullptr);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("egml_screen("), std::string::npos);
    EXPECT_NE(capture.lines[0].find(") Assert: illegal bufferindex 2\n"), std::string::npos);
    screen->SetDrawBuffer(5);
    screen->SetDisplayBuffer(5);
    EXPECT_EQ(screen->DrawIndex(), 0u);
    EXPECT_EQ(screen->DisplayIndex(), 1u);
    EXPECT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(screen->GetBuffer(1), screen->buffers[1]);
    screen->SetDrawBuffer(1);
    EXPECT_EQ(screen->pixels, screen->buffers[1]->pixels);
    screen->Release();
}

TEST(EgmlInstanceTest, ScreensWithTooManyBuffersAreRefused) {
    InstanceUse use;
    ReportCapture capture;
    // The buffer table has eight entries: a request for eight or more fails instead of
    // writing past it.
    EXPECT_EQ(use.instance->CreateScreen(true, eGML_FormatA8, 4, 4, 8, 0), nullptr);
    EXPECT_EQ(use.instance->CreateScreen(true, eGML_FormatA8, 4, 4, 100, 0), nullptr);
    EXPECT_TRUE(capture.Contains("egml("));
    EXPECT_TRUE(capture.Contains("Assert: too many screenbuffers"));
    eGML_Screen* seven = use.instance->CreateScreen(true, eGML_FormatA8, 4, 4, 7, 0);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->BufferCount(), 7u);
    seven->Release();
}

TEST(EgmlInstanceTest, ScreensMakeBitmapsOfKnownFormatsOnly) {
    InstanceUse use;
    eGML_Screen* screen = use.instance->CreateScreen(true, eGML_FormatRGB565, 4, 4, 1, 0);
    ASSERT_NE(screen, nullptr);
    struct Case {
        std::uint32_t format;
        bool made;
        std::uint32_t pitch;
    };
    const Case cases[] = {{1, true, 20}, {2, true, 5}, {3, false, 0}, {4, true, 10}, {5, false, 0}};
    for (const Case& c : cases) {
        eGML_Bitmap* bitmap = screen->CreateBitmap(c.format, 5, 3, false, nullptr);
        EXPECT_EQ(bitmap != nullptr, c.made) << c.format;
        if (bitmap != nullptr) {
            EXPECT_EQ(bitmap->format, c.format);
            EXPECT_EQ(bitmap->pitch, c.pitch);
            EXPECT_EQ(bitmap->owner, screen);
            EXPECT_EQ(bitmap->States(), &screen->renderStates);
            bitmap->Release();
        }
    }
    // A bitmap too large for memory is not made.
    EXPECT_EQ(screen->CreateBitmap(eGML_FormatRGB32, 0xFFFFFFFF, 0xFFFFFFFF, false, nullptr),
              nullptr);
    screen->Release();
}

TEST(EgmlInstanceTest, FontWidthsAndGlyphs) {
    InstanceUse use;
    const eGML_Font& font = eGML_LibraryFont();
    struct Case {
        int character;
        int width;
    };
    const Case cases[] = {{'!', 2},  {'"', 5},  {'/', 8},  {'0', 7},  {'1', 4},  {'7', 6},
                          {'M', 9},  {'W', 11}, {'\\', 8}, {'i', 2},  {'w', 10}, {'~', 6},
                          {0xE4, 6}, {0xDC, 7}, {' ', 0},  {'\t', 0}, {0x7F, 0}, {0xFF, 0}};
    int total = 0;
    for (const Case& c : cases) {
        const std::uint8_t* pixels = nullptr;
        int width = -1, height = -1;
        EXPECT_EQ(font.GetGlyph(c.character, &pixels, &width, &height), c.width != 0)
            << c.character;
        EXPECT_EQ(width, c.width) << c.character;
        EXPECT_EQ(height, 8);
        EXPECT_EQ(pixels != nullptr, c.width != 0);
    }
    // Every glyph's pixels are the expanded stream, in the width table's order: the sum
    // of widths x 8 covers the 583-byte stream exactly.
    for (int code = 0; code < 256; ++code) {
        const std::uint8_t* pixels;
        int width, height;
        if (font.GetGlyph(code, &pixels, &width, &height))
            total += width;
    }
    EXPECT_EQ(total * 8, 583 * 8);
    const std::uint8_t* first;
    int width, height;
    ASSERT_TRUE(font.GetGlyph('!', &first, &width, &height));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(first[i], (eGML_Font::Stream()[i / 8] & (0x80 >> (i % 8))) ? 255 : 0);
    // Glyphs show ink.
    const std::uint8_t* w;
    ASSERT_TRUE(font.GetGlyph('W', &w, &width, &height));
    int ink = 0;
    for (int i = 0; i < 11 * 8; ++i)
        ink += w[i] != 0;
    EXPECT_GT(ink, 8);
}

TEST(EgmlInstanceTest, GlyphsAreMissingWithoutAnInstance) {
    const std::uint8_t* pixels;
    int width, height;
    EXPECT_FALSE(eGML_LibraryFont().GetGlyph('A', &pixels, &width, &height));
    EXPECT_EQ(width, 0);
}

} // namespace
