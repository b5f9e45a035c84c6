#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "extcomp/egml/comps/egml/code/egml_texture.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

TEST(EgmlTextureTest, SizesLevelsAndRefusals) {
    Screen565 s(2, 2);
    struct Case {
        std::uint32_t width, height, extra;
        bool made;
        std::uint32_t widthShift, heightShift;
        const char* report;
    };
    const Case cases[] = {
        {64, 32, 0, true, 6, 5, nullptr},
        {1, 1, 0, true, 0, 0, nullptr},
        {8, 8, 10, true, 3, 3, nullptr},
        {8, 8, 11, false, 0, 0, "too many mipmaps (max 12)"},
        {48, 32, 0, false, 0, 0, "texturewidth not power of two. (48)"},
        {32, 0, 0, false, 0, 0, "textureheight not power of two. (0)"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        eGML_Texture* t = s.screen->CreateTexture(eGML_FormatRGB565, c.width, c.height, c.extra);
        EXPECT_EQ(t != nullptr, c.made) << c.width << "x" << c.height << "+" << c.extra;
        if (c.report != nullptr) {
            EXPECT_TRUE(capture.Contains(c.report)) << c.report;
        }
        if (t == nullptr)
            continue;
        EXPECT_EQ(t->widthShift, c.widthShift);
        EXPECT_EQ(t->heightShift, c.heightShift);
        EXPECT_EQ(t->widthMask, c.width - 1);
        EXPECT_EQ(t->heightMask, c.height - 1);
        EXPECT_EQ(t->levelCount, c.extra + 1);
        for (std::uint32_t i = 0; i < t->levelCount; ++i) {
            ASSERT_NE(t->GetBitmap(i), nullptr);
            EXPECT_EQ(t->GetBitmap(i)->width, c.width);
        }
        t->Release();
    }
}

struct CountingTexture : eGML_Texture {
    using eGML_Texture::eGML_Texture;
    void GenerateLevel(std::uint32_t level) override { generated.push_back(level); }
    std::vector<std::uint32_t> generated;
};

TEST(EgmlTextureTest, LockingLevels) {
    Screen565 s(2, 2);
    CountingTexture t(s.screen, eGML_FormatRGB565, 4, 4, 2);
    ASSERT_TRUE(t.IsValid());
    eGML_Bitmap* level0 = t.Lock(0, false);
    ASSERT_NE(level0, nullptr);
    EXPECT_TRUE(level0->locked);
    // A second lock without unlock answers null and keeps the first level locked.
    EXPECT_EQ(t.Lock(1, false), nullptr);
    EXPECT_EQ(t.lockedLevel, 0u);
    t.Unlock();
    EXPECT_FALSE(level0->locked);
    EXPECT_EQ(t.generated, std::vector<std::uint32_t>{1});
    // The last level has no next one to generate; keepLevels generates nothing.
    t.Lock(2, false);
    t.Unlock();
    t.Lock(0, true);
    t.Unlock();
    EXPECT_EQ(t.generated, std::vector<std::uint32_t>{1});

    ReportCapture capture;
    // A level that does not exist is never locked.
    EXPECT_EQ(t.Lock(3, false), nullptr);
    EXPECT_EQ(t.locked, 0);
    EXPECT_TRUE(capture.Contains("failed to lock. (texture does not contain mipmap 3)"));
    EXPECT_EQ(t.GetBitmap(5), nullptr);
    EXPECT_TRUE(capture.Contains("failed to getbitmap. (texture does not contain mipmap 5)"));
    EXPECT_EQ(t.Unlock(), 0u);
    EXPECT_TRUE(capture.Contains("unlock called without lock"));
}

TEST(EgmlTextureTest, DestroyingALockedTextureIsReported) {
    Screen565 s(2, 2);
    ReportCapture capture;
    eGML_Texture* t = s.screen->CreateTexture(eGML_FormatRGB565, 4, 4, 1);
    ASSERT_NE(t, nullptr);
    t->Lock(1, true);
    t->Release();
    EXPECT_TRUE(capture.Contains("egml_texture("));
    EXPECT_TRUE(capture.Contains("locked texture destroyed (locked mipmap: 1)"));
}

} // namespace
