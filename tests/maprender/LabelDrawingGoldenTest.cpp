// Labels drawn headless through the recording draw target's surface: a street name along a
// level line, one along a slanted line, a boxed sign and a sign under its icon, compared
// with a small golden image; and the day and night colours in the drawn pixels. After an
// intended change of the drawing, rewrite the image with
//     RUVATO_UPDATE_GOLDEN=1 build/tests/tests_maprender --gtest_filter='LabelDrawing*'
// and commit tests/maprender/golden/LabelDrawing.png.

#include "maprender/ILabelIcon.h"
#include "maprender/LabelLayer.h"
#include "maprender/LabelRenderer.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/maprender/RecordingDrawContext.h"
#include "tests/support/platform/SourceTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int Width = 160;
constexpr int Height = 80;
constexpr std::uint32_t Background = 0x70A070;

std::string GoldenPath(const char* name) {
    return (test_support::SourceTreePath("tests/maprender/golden") / name).string();
}

// A 5 x 5 red square centred on the anchor.
class SquareIcon : public ILabelIcon {
public:
    void Draw(HDC dc, POINT at) const override {
        const RECT square{at.x - 2, at.y - 2, at.x + 3, at.y + 3};
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &square, red);
        DeleteObject(red);
        ++draws;
    }
    mutable int draws = 0;
};

// Whether the RGB565 pixel shows the colour, each channel within the format's steps.
bool Shows(std::uint16_t pixel, COLORREF colour) {
    const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 0x3F) << 2, b = (pixel & 0x1F) << 3;
    return std::abs(r - int(GetRValue(colour))) <= 8 && std::abs(g - int(GetGValue(colour))) <= 4 &&
           std::abs(b - int(GetBValue(colour))) <= 8;
}

class LabelDrawingGoldenTest : public ::testing::Test {
protected:
    LabelDrawingGoldenTest() : context(Width, Height, nullptr, 1.0f), layer(renderer) {
        layer.PrepareFonts();
    }

    void Draw(bool halo) {
        context.BeginFrame(Background);
        context.EndFrame();
        ASSERT_NE(context.Target(), nullptr);
        layer.DrawLabels(*context.Target(), halo);
    }
    int Count(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                n += Shows(context.Pixel(x, y), colour);
        return n;
    }
    // A level street name with its line at y (pixels) from x0 to x1; the middle point lies
    // within the simplification's tolerance, so the label takes the whole line.
    bool Street(int x0, int x1, int y, const wchar_t* text) {
        const LabelPoint points[] = {
            {x0 * 100, y * 100}, {(x0 + x1) * 50, y * 100 + 3}, {x1 * 100, y * 100}};
        return layer.AddPolylineLabel(points, 3, text, 2000);
    }

    RecordingDrawContext context;
    LabelRenderer renderer;
    LabelLayer layer;
};

TEST_F(LabelDrawingGoldenTest, StreetNamesAndSignsMatchTheGoldenImage) {
    SquareIcon icon;
    ASSERT_TRUE(Street(4, 90, 16, L"Ringstrasse"));
    // Rising to the right: drawn turned by about 20 degrees.
    ASSERT_TRUE(layer.AddLineLabel({8000, 7400}, {15600, 4600}, L"Allee", 2000, 0,
                                   LabelFontSet::DefaultTextColour,
                                   LabelFontSet::DefaultHaloColour));
    ASSERT_TRUE(layer.AddPointLabel({3000, 5200}, L"B 96", {0xFFFFFF, 0x0000C0}, 500, nullptr));
    ASSERT_TRUE(layer.AddPointLabel({12600, 1600}, L"P", {0x00E0FF, 0x000000}, 500, &icon));
    ASSERT_EQ(layer.Labels().size(), 4u);
    Draw(true);
    EXPECT_EQ(icon.draws, 1);
    // The turned label's font came from the cache under its escapement cut to a multiple
    // of 20 (about 20.2 degrees: 200); the others are the fixed fonts.
    EXPECT_EQ(renderer.Cache().Count(), 1u);
    EXPECT_TRUE(renderer.Cache().Contains(LabelFontKey{200, 0, nullptr}));
    EXPECT_GT(Count(0x0000C0), 20); // the sign's frame and text
    EXPECT_GT(Count(0xFFFFFF), 60); // its fill
    EXPECT_TRUE(test_support::MatchesGolden(GoldenPath("LabelDrawing.png"), Width, Height,
                                            [&](int x, int y) { return context.Pixel(x, y); }));
}

TEST_F(LabelDrawingGoldenTest, HaloSurroundsTheTextOnlyWhenAsked) {
    ASSERT_TRUE(Street(10, 150, 30, L"Hauptstrasse"));
    Draw(false);
    const int text = Count(LabelFontSet::DefaultTextColour);
    EXPECT_GT(text, 30);
    EXPECT_EQ(Count(LabelFontSet::DefaultHaloColour), 0);
    Draw(true);
    EXPECT_EQ(Count(LabelFontSet::DefaultTextColour), text);
    EXPECT_GT(Count(LabelFontSet::DefaultHaloColour), text);
}

TEST_F(LabelDrawingGoldenTest, NightSwapsTextAndHaloColoursInThePixels) {
    ASSERT_TRUE(Street(10, 150, 30, L"Hauptstrasse"));
    Draw(true);
    std::vector<std::uint16_t> day;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            day.push_back(context.Pixel(x, y));

    layer.SetDayColours(false);
    EXPECT_TRUE(layer.Labels().empty());
    ASSERT_TRUE(Street(10, 150, 30, L"Hauptstrasse"));
    Draw(true);
    // Every text pixel of the day is a halo-coloured pixel of the night and the other way
    // round; the rest of the picture is the same.
    std::size_t i = 0;
    int swapped = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x, ++i) {
            const std::uint16_t night = context.Pixel(x, y);
            if (Shows(day[i], 0x3C3C3C)) {
                ASSERT_TRUE(Shows(night, 0xDCDCDC)) << x << "," << y;
                ++swapped;
            } else if (Shows(day[i], 0xDCDCDC)) {
                ASSERT_TRUE(Shows(night, 0x3C3C3C)) << x << "," << y;
            } else {
                ASSERT_EQ(night, day[i]) << x << "," << y;
            }
        }
    EXPECT_GT(swapped, 30);
}

} // namespace
