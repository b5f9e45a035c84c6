#include "extcomp/egml/comps/egml/code/detail/egml_font.h"
#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

TEST(EgmlBitmapTest, ClipRectanglesAreLimitedToTheBitmap) {
    Screen565 s(240, 320);
    ASSERT_NE(s.screen, nullptr);
    struct Case {
        std::int32_t x0, y0, x1, y1;
        std::int32_t ex0, ey0, ex1, ey1;
    };
    const Case cases[] = {
        {0, 0, 1000, 1000, 0, 0, 239, 319},
        {300, 10, 100, 5, 100, 5, 100, 5},
        {10, 20, 30, 40, 10, 20, 30, 40},
        {-5, 0, 50, 50, 50, 0, 50, 50}, // negative values compare as very large
    };
    for (const Case& c : cases) {
        s.screen->SetClipRect(c.x0, c.y0, c.x1, c.y1);
        for (const eGML_Bitmap* b : {static_cast<eGML_Bitmap*>(s.screen), s.Buffer()}) {
            EXPECT_EQ(b->clip.x0, c.ex0);
            EXPECT_EQ(b->clip.y0, c.ey0);
            EXPECT_EQ(b->clip.x1, c.ex1);
            EXPECT_EQ(b->clip.y1, c.ey1);
        }
    }
}

int calls = 0;
void CountingCallback(eGML_RenderStates*, int, const eGML_StateValue*) {
    ++calls;
}

TEST(EgmlBitmapTest, StateCallbacksRunOnChangesOnly) {
    Screen565 s(4, 4);
    eGML_RenderStates& states = s.screen->renderStates;
    EXPECT_EQ(states.GetState(eGML_RenderStates::Reciprocal), 2048u);
    calls = 0;
    states.callback[1] = CountingCallback;
    states.SetState(1, 5);
    states.SetState(1, 5);
    EXPECT_EQ(calls, 1);
    states.SetStateByte(1, 5);
    EXPECT_EQ(calls, 1);
    states.SetState(1, 0x1205);
    states.SetStateByte(1, 0x05);
    EXPECT_EQ(calls, 2);
    states.SetStateByte(1, 0x06);
    EXPECT_EQ(states.GetState(1), 0x1206u);
    EXPECT_EQ(calls, 3);
    states.callback[1] = nullptr;

    // States 9 to 18 clear the texture data flag.
    for (int state = 9; state <= 18; ++state) {
        states.SetStateByte(eGML_RenderStates::TextureDataValid, 1);
        states.SetState(state, 77);
        EXPECT_EQ(states.GetState(eGML_RenderStates::TextureDataValid) & 0xFF, 0u) << state;
    }
    states.SetStateByte(eGML_RenderStates::TextureDataValid, 1);
    states.SetState(19, 77);
    EXPECT_EQ(states.GetState(eGML_RenderStates::TextureDataValid) & 0xFF, 1u);
    EXPECT_EQ(eGML_RenderStates::StatePointer(s.Buffer(), 19), &states.value[19]);
}

TEST(EgmlBitmapTest, StateThirtyHoldsTheReciprocalOfStateTwentyThree) {
    Screen565 s(4, 4);
    eGML_RenderStates& states = s.screen->renderStates;
    struct Case {
        std::uint32_t value;
        std::uint32_t reciprocal;
    };
    // A value of 0 has no reciprocal: the last one stays instead of dividing by zero.
    const Case cases[] = {
        {131072, 32768}, {65536, 65536}, {0, 65536}, {32768, 131072}, {0xFFFF0000u, 0xFFFF0000u}};
    for (const Case& c : cases) {
        states.SetState(eGML_RenderStates::ReciprocalSource, c.value);
        EXPECT_EQ(states.GetState(eGML_RenderStates::Reciprocal), c.reciprocal) << c.value;
    }
}

TEST(EgmlBitmapTest, TextAdvancesByGlyphsSpacesTabsAndLines) {
    Screen565 s(200, 40);
    eGML_Bitmap* b = s.Buffer();
    std::int32_t w = -1, h = -1;
    b->MeasureText("", 0, 0, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 9);
    b->MeasureText("A\tB", 70, 0, &w, &h);
    // A (7 wide) ends at 78, the tab goes to 128, B adds 8.
    EXPECT_EQ(w, 128 + 8 - 70);
    b->MeasureText("AB\nW", 0, 0, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 19);
    b->MeasureText("a b\r", 0, 0, &w, &h);
    EXPECT_EQ(w, 7 + 4 + 7);

    // Drawing: B lands at x = 128, drawn in white from the RGB value.
    b->DrawText("A\tB", 70, 5, 0xFFFFFF);
    const std::uint8_t* glyph;
    int gw, gh;
    ASSERT_TRUE(eGML_LibraryFont().GetGlyph('B', &glyph, &gw, &gh));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < gw; ++x)
            EXPECT_EQ(s.At(128 + x, 5 + y), glyph[y * gw + x] != 0 ? 0xFFFF : 0) << x << "," << y;
    for (int y = 0; y < 40; ++y)
        for (int x = 78; x < 128; ++x)
            EXPECT_EQ(s.At(x, y), 0);
}

TEST(EgmlBitmapTest, ProjectionAndProjectedPoints) {
    Screen565 s(240, 320);
    eGML_Bitmap* b = s.Buffer();
    // The default projection: 90 degrees, near 2.0, far 5000.
    EXPECT_EQ(b->nearZ, 2 * 65536);
    EXPECT_EQ(b->projection.m[2][2], 32768);
    EXPECT_EQ(b->centre[0], 120 * 65536);
    EXPECT_EQ(b->centre[1], 160 * 65536);
    // tan of 51435/65536 radians (the library's 45 degrees) in 16.16 is 65462; r = 2^32 /
    // ((2.0 x 65464) >> 16) = 32805; kx = 120 x 32805.
    EXPECT_EQ(b->projection.m[0][0], 120 * 32805);
    EXPECT_EQ(b->projection.m[1][1], 160 * 32805);

    eGML_Vector2 out{};
    eGML_Fixed scale = -1;
    ASSERT_TRUE(eGML_Bitmap::ProjectPoint(b, {65536, -65536, 2 * 65536}, &out, &scale));
    EXPECT_EQ(scale, 65536);
    // At the near plane w = 1.0: the point is scaled by the diagonal around the centre.
    EXPECT_EQ(out.x, 120 * 65536 + 120 * 32805);
    EXPECT_EQ(out.y, 160 * 65536 - 160 * 32805);
    EXPECT_FALSE(eGML_Bitmap::ProjectPoint(b, {0, 0, 65536}, &out, &scale));
    EXPECT_EQ(scale, 65536);
    EXPECT_FALSE(eGML_Bitmap::ProjectPoint(b, {0, 0, 6000 * 65536}, &out, &scale));
    EXPECT_EQ(scale, 0);
    ASSERT_TRUE(eGML_Bitmap::ProjectPoint(b, {0, 0, 4 * 65536}, &out, &scale));
    EXPECT_EQ(scale, 32768);

    // SetProjection on the screen writes state 6 and clears the texture data flag.
    s.screen->renderStates.SetStateByte(eGML_RenderStates::TextureDataValid, 1);
    const eGML_Fixed twice[2] = {2 * 65536, 65536};
    const eGML_Fixed shift[2] = {10 * 65536, 0};
    s.screen->SetProjection(65536, twice, shift, 65536, 5000 * 65536, 90 * 65536);
    EXPECT_EQ(b->projection.m[0][0], 2 * 120 * 32805);
    EXPECT_EQ(b->centre[0], 130 * 65536);
    EXPECT_EQ(s.screen->renderStates.GetState(eGML_RenderStates::ProjectionScaleX),
              static_cast<eGML_StateValue>(2 * 120 * 32805));
    EXPECT_EQ(s.screen->renderStates.GetState(eGML_RenderStates::TextureDataValid) & 0xFF, 0u);
}

TEST(EgmlBitmapTest, DegenerateProjectionsDoNotDivideByZero) {
    Screen565 s(16, 16);
    const eGML_Fixed one[2] = {65536, 65536};
    const eGML_Fixed zero[2] = {0, 0};
    // A field of view of 0 has a tangent of 0; the scale saturates.
    s.screen->SetProjection(65536, one, zero, 65536, 100 * 65536, 0);
    EXPECT_GT(s.Buffer()->projection.m[0][0], 0);
    s.screen->SetProjection(65536, one, zero, 65536, 100 * 65536, 180 * 65536);
    eGML_Vector2 out;
    eGML_Fixed scale;
    EXPECT_TRUE(eGML_Bitmap::ProjectPoint(s.Buffer(), {65536, 65536, 3 * 65536}, &out, &scale));
}

TEST(EgmlBitmapTest, ViewportsNeverClipBeyondThePixels) {
    Screen565 s(16, 8);
    s.screen->SetViewport(64, 64, 65536, 100 * 65536, 90 * 65536, 90 * 65536);
    eGML_Bitmap* b = s.Buffer();
    EXPECT_EQ(b->width, 16u);
    EXPECT_EQ(b->clip.x1, 15);
    EXPECT_EQ(b->clip.y1, 7);
    // The projection is that of the 64 x 64 viewport.
    EXPECT_EQ(b->centre[0], 32 * 65536);
    EXPECT_EQ(b->projection.m[0][0], 32 * 32805);
    b->Lock();
    b->FillRect(100, 100, 0, 0, 0x1234, 0);
    b->Unlock();
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0x1234);
}

TEST(EgmlBitmapTest, BaseBlitsReportThatTheyAreMissing) {
    Screen565 s(4, 4);
    ReportCapture capture;
    // The screen itself is a bitmap whose own blits are the base's: only its buffer draws.
    s.screen->eGML_Bitmap::Blit(s.Buffer(), 1, 1, 0, 0, 0, 0, 0, 255);
    s.screen->eGML_Bitmap::DrawDot(0, 0, 65536, 0, 0);
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(capture.lines[0].find("egml_bitmap("), std::string::npos);
    EXPECT_NE(capture.lines[0].find(")  Blit not implemented\n"), std::string::npos);
    EXPECT_NE(capture.lines[1].find(") DrawDot not implemented\n"), std::string::npos);
}

} // namespace
