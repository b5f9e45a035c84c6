#include "maprender/LabelLayer.h"

#include "tests/support/maprender/FlatTestProjection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace {

// Measures every character 7 pixels wide and the font's height high (10 when unset).
class FixedWidthRenderer : public ILabelRenderer {
public:
    SIZE MeasureText(std::uint32_t fontId, const LabelFontSet& fonts,
                     const std::wstring& text) override {
        const LOGFONTW& font = *fonts.FontFor(fontId);
        return SIZE{static_cast<LONG>(text.size() * 7), font.lfHeight != 0 ? -font.lfHeight : 10};
    }
    void FontsChanged(const LabelFontSet&) override { ++fontChanges; }
    GdiObjectRef LabelFont(std::uint32_t, std::int32_t, const LabelFontSet&) override { return {}; }
    int fontChanges = 0;
};

class LabelLayerTest : public ::testing::Test {
protected:
    LabelLayerTest() : layer(renderer) {}

    // A horizontal two-point polyline label of the text with its left end at (x, y).
    bool Street(std::int32_t x, std::int32_t y, const std::wstring& text,
                std::uint32_t priority = 2000) {
        const LabelPoint points[2] = {{x, y}, {x + 10000, y}};
        return layer.AddPolylineLabel(points, 2, text, priority);
    }
    std::size_t CountOf(const std::wstring& text) const {
        std::size_t n = 0;
        for (const LabelRecord& l : layer.Labels())
            n += l.text == text;
        return n;
    }

    FixedWidthRenderer renderer;
    LabelLayer layer;
};

TEST_F(LabelLayerTest, The201stLabelIsRefusedEvenWhereNothingOverlaps) {
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(Street((i % 10) * 20000, (i / 10) * 3000, L"S" + std::to_wstring(i))) << i;
    EXPECT_EQ(layer.Labels().size(), 200u);
    EXPECT_FALSE(Street(0, 1000000, L"far away"));
    const LabelPoint a{0, 2000000}, b{10000, 2000000};
    EXPECT_FALSE(layer.AddStyledLineLabel(a, b, L"forced", 5, nullptr, 0, 0));
    EXPECT_EQ(layer.Labels().size(), 200u);
}

TEST_F(LabelLayerTest, OverlapAndPriorityTable) {
    struct Case {
        const char* what;
        std::uint32_t priority;
        bool placed;
        std::vector<std::wstring> left; // the texts in the layer afterwards, in set order
    };
    const Case cases[] = {
        {"equal priority is refused", 10, false, {L"first", L"second"}},
        {"weaker is refused", 20, false, {L"first", L"second"}},
        // A smaller value wins and removes every label it overlaps.
        {"stronger displaces both", 5, true, {L"third"}},
    };
    for (const Case& c : cases) {
        layer.ClearLabels();
        ASSERT_TRUE(Street(0, 0, L"first", 10));
        ASSERT_TRUE(Street(0, 1300, L"second", 10));    // beside the first
        const LabelPoint a{3000, -3000}, b{3000, 3000}; // upright, across both
        EXPECT_EQ(layer.AddLineLabel(a, b, L"third", c.priority, 0, 0, 0), c.placed) << c.what;
        std::vector<std::wstring> texts;
        for (const LabelRecord& l : layer.Labels())
            texts.push_back(l.text);
        EXPECT_EQ(texts, c.left) << c.what;
    }
}

TEST_F(LabelLayerTest, DuplicatesAreRefusedUnlessForcedAndForcedOnesStayTogether) {
    ASSERT_TRUE(Street(0, 0, L"Main Street"));
    EXPECT_FALSE(Street(0, 50000, L"Main Street")) << "same text and font, elsewhere";
    const LabelPoint a{0, 90000}, b{10000, 90000};
    EXPECT_FALSE(layer.AddStyledLineLabel(a, b, L"Main Street", 1000, nullptr, 0, 0));
    // Below priority 1000 the duplicate test is skipped; the label is kept beside the
    // first one.
    EXPECT_TRUE(layer.AddStyledLineLabel(a, b, L"Main Street", 999, nullptr, 0, 0));
    EXPECT_EQ(CountOf(L"Main Street"), 2u);
    // A forced duplicate still has to pass the overlap test.
    const LabelPoint c{0, 0}, d{10000, 0};
    EXPECT_FALSE(layer.AddStyledLineLabel(c, d, L"Main Street", 3000, nullptr, 0, 0));
    // And one that displaces a weaker label of its own key takes its place.
    EXPECT_TRUE(layer.AddStyledLineLabel(c, d, L"Main Street", 1, nullptr, 0, 0));
    EXPECT_EQ(CountOf(L"Main Street"), 2u);
    EXPECT_EQ(layer.Labels().size(), 2u);
}

TEST_F(LabelLayerTest, SegmentLabelStandsOnTheLine) {
    for (bool reversed : {false, true}) {
        layer.ClearLabels();
        LabelPoint p1{0, 0}, p2{10000, 0};
        if (reversed)
            std::swap(p1, p2);
        ASSERT_TRUE(layer.AddLineLabel(p1, p2, L"abcd", 10, 0, 0x1, 0x2));
        const LabelRecord& label = layer.Labels().front();
        // 4 x 7 pixels wide, 10 high, centred on the segment and lifted by half its height.
        EXPECT_EQ(label.bounds, (LabelBounds{3600, -1000, 6400, 0}));
        EXPECT_EQ(label.anchor, (LabelPoint{5000, -500}));
        EXPECT_EQ(label.angle, 0.0);
        EXPECT_EQ(label.textColour, 0x1u);
        EXPECT_EQ(label.haloColour, 0x2u);
    }
    layer.ClearLabels();
    ASSERT_TRUE(layer.AddLineLabel({0, 0}, {10000, 10000}, L"abcd", 10, 0, 0, 0));
    EXPECT_DOUBLE_EQ(layer.Labels().front().angle, -std::numbers::pi / 4);
}

TEST_F(LabelLayerTest, PolylineLabelTakesTheLongestChordOfTheSimplifiedLine) {
    // An L: a short leg with points that simplify away, then a long upright leg.
    const LabelPoint l[] = {{0, 0},       {1000, 2},     {2000, 0},
                            {2000, 5000}, {2001, 10000}, {2000, 20000}};
    ASSERT_TRUE(layer.AddPolylineLabel(l, 6, L"Long Leg", 10));
    const LabelRecord& label = layer.Labels().front();
    EXPECT_DOUBLE_EQ(label.angle, -std::numbers::pi / 2);
    EXPECT_NEAR(label.anchor.y, 10000, 1000);
}

TEST_F(LabelLayerTest, PolylineOf150PointsIsLabelledOnItsFirst100) {
    std::vector<LabelPoint> points;
    for (int i = 0; i < 100; ++i)
        points.push_back({i * 100, 0});
    for (int i = 100; i < 150; ++i)
        points.push_back({9900, (i - 99) * 100000}); // a far longer leg after point 100
    ASSERT_TRUE(layer.AddPolylineLabel(points.data(), 150, L"Cut", 10));
    const LabelRecord& label = layer.Labels().front();
    EXPECT_EQ(label.angle, 0.0);
    EXPECT_EQ(label.anchor.x, 4950);
}

TEST_F(LabelLayerTest, PolylinesWithoutASegmentAreRefused) {
    const LabelPoint one[] = {{100, 100}};
    EXPECT_FALSE(layer.AddPolylineLabel(one, 1, L"a", 10));
    EXPECT_FALSE(layer.AddPolylineLabel(one, 0, L"b", 10));
    EXPECT_FALSE(layer.AddPolylineMidLabel(one, 1, L"c", {}, 10, nullptr));
    EXPECT_FALSE(layer.AddPolylineMidLabel(nullptr, 0, L"d", {}, 10, nullptr));
    EXPECT_TRUE(layer.Labels().empty());
}

TEST_F(LabelLayerTest, MidLabelIsBoxedAtTheMiddleOfTheLine) {
    layer.PrepareFonts(); // the bold label font becomes 12 pixels high
    const LabelPoint points[] = {{0, 0}, {1000, 0}, {3000, 0}, {4000, 0}};
    ASSERT_TRUE(layer.AddPolylineMidLabel(points, 4, L"P", {0xAA, 0xBB}, 10, nullptr));
    const LabelRecord& label = layer.Labels().front();
    EXPECT_EQ(label.flags, LabelRecord::Boxed);
    EXPECT_EQ(label.fontId, 1u);
    EXPECT_EQ(label.anchor, (LabelPoint{2000, 0}));
    EXPECT_EQ(label.width, (7 + 6) * 100);
    EXPECT_EQ(label.height, (12 + 3) * 100);
    EXPECT_EQ(label.fillColour, 0xAAu);
    EXPECT_EQ(label.frameColour, 0xBBu);
    EXPECT_FALSE(layer.AddPolylineMidLabel(points, 4, L"P", {}, 1, nullptr)) << "duplicate";
}

TEST_F(LabelLayerTest, EscapementTable) {
    struct Case {
        double angle;
        std::int32_t escapement;
    } cases[] = {
        {0.5, 280}, // 286.47 tenths of a degree, cut to a multiple of 20
        {-0.5, -280}, {0.0, 0}, {std::numbers::pi / 2, 900}, {0.0349, 0}, // 19.99
        {0.0350, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelLayer::EscapementOf(c.angle), c.escapement) << c.angle;
}

TEST_F(LabelLayerTest, DayAndNightSwapTextAndHaloColoursAndClearTheLabels) {
    ASSERT_TRUE(Street(0, 0, L"A"));
    layer.SetDayColours(true); // unchanged: nothing happens
    EXPECT_EQ(layer.Labels().size(), 1u);
    EXPECT_EQ(renderer.fontChanges, 0);
    layer.SetDayColours(false);
    EXPECT_TRUE(layer.Labels().empty());
    EXPECT_EQ(layer.Fonts().textColour, 0xDCDCDCu);
    EXPECT_EQ(layer.Fonts().haloColour, 0x3C3C3Cu);
    EXPECT_EQ(renderer.fontChanges, 1);
    ASSERT_TRUE(Street(0, 0, L"A"));
    EXPECT_EQ(layer.Labels().front().textColour, 0xDCDCDCu);
    layer.SetDayColours(true);
    EXPECT_EQ(layer.Fonts().textColour, 0x3C3C3Cu);
    EXPECT_EQ(layer.Fonts().haloColour, 0xDCDCDCu);
    EXPECT_TRUE(layer.Labels().empty());
}

TEST_F(LabelLayerTest, RegisteredFontsGetOneIdEach) {
    LabelFontSet fonts;
    LOGFONTW a{}, b{};
    a.lfHeight = -11;
    b.lfHeight = -14;
    EXPECT_EQ(fonts.RegisterFont(a), 2u);
    EXPECT_EQ(fonts.RegisterFont(b), 3u);
    EXPECT_EQ(fonts.RegisterFont(a), 2u);
    ASSERT_NE(fonts.FontFor(3), nullptr);
    EXPECT_EQ(fonts.FontFor(3)->lfHeight, -14);
    EXPECT_EQ(fonts.FontFor(4), nullptr);
    EXPECT_EQ(fonts.FontFor(0)->lfWeight, 400);
    EXPECT_EQ(fonts.FontFor(1)->lfWeight, 700);
    EXPECT_EQ(std::wstring(fonts.FontFor(1)->lfFaceName), L"Microsoft Sans Serif");

    const LabelPoint p{0, 0}, q{10000, 0};
    ASSERT_TRUE(layer.AddStyledLineLabel(p, q, L"styled", 2000, &b, 0, 0));
    EXPECT_EQ(layer.Labels().front().fontId, 2u);
    // 14 pixels high in the registered font.
    EXPECT_EQ(layer.Labels().front().height, 1400);
}

TEST_F(LabelLayerTest, SetLabelFontNeedsAFaceName) {
    LOGFONTW font{};
    font.lfHeight = -15;
    EXPECT_EQ(layer.SetLabelFont(font, 0x10, 0x20), 0);
    EXPECT_EQ(layer.Fonts().textColour, 0x10u);
    EXPECT_EQ(renderer.fontChanges, 0);
    std::memcpy(font.lfFaceName, L"Tahoma", sizeof(L"Tahoma"));
    EXPECT_EQ(layer.SetLabelFont(font, 0x30, 0x40), 15);
    EXPECT_EQ(layer.normalHeight, 15);
    EXPECT_EQ(renderer.fontChanges, 1);
    LOGFONTW out{};
    std::uint32_t text = 0, halo = 0;
    layer.GetLabelFont(out, text, halo);
    EXPECT_EQ(std::wstring(out.lfFaceName), L"Tahoma");
    EXPECT_EQ(text, 0x30u);
    EXPECT_EQ(halo, 0x40u);
    layer.PrepareFonts(); // the heights are already in place
    EXPECT_EQ(renderer.fontChanges, 2) << "font 1 still needed its height";
    layer.PrepareFonts();
    EXPECT_EQ(renderer.fontChanges, 2);
}

TEST_F(LabelLayerTest, LabelsMoveWithTheMapAndThoseOutOfViewGo) {
    ASSERT_TRUE(Street(1000, 2000, L"in"));
    ASSERT_TRUE(Street(50000, 2000, L"out"));
    layer.TranslateLabels({300, -200}, {0, 0, 320, 240});
    ASSERT_EQ(layer.Labels().size(), 1u);
    EXPECT_EQ(layer.Labels().front().text, L"in");
    EXPECT_EQ(layer.Labels().front().anchor, (LabelPoint{6300, 1300}));

    const FlatTestProjection before(320, 240), after(320, 240, {-2000, 1000});
    layer.ReprojectLabels(before, after, {0, 0, 320, 240});
    ASSERT_EQ(layer.Labels().size(), 1u);
    EXPECT_EQ(layer.Labels().front().anchor, (LabelPoint{4300, 2300}));
    layer.ReprojectLabels(before, after, {1000, 1000, 1320, 1240});
    EXPECT_TRUE(layer.Labels().empty());
}

} // namespace
