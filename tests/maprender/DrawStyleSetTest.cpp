/*
 * Checks a style set from outside: a style file is built in memory, written into a temporary
 * device root, loaded by its device path, and then queried through the set's lookups. StyleFile
 * supplies the shared content, and its codes are picked so that gaps, range ends and codes styled
 * by several record types all occur. The fixture writes that file before each of its tests, while
 * the test body creates and loads the set itself. The expected values therefore depend on
 * StyleFile, and changing a code or limit there affects several tests at once.
 */
#include "maprender/DrawStyleSet.h"

#include "maprender/StyleSurface.h"
#include "tests/support/maprender/RecordingDrawContext.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

mpl_writer::Common CommonOf(std::uint16_t code, float maxScale, float detailScale) {
    mpl_writer::Common c;
    c.code = code;
    c.maxScale = maxScale;
    c.detailScale = detailScale;
    return c;
}

// Longer than the 31 characters that fit in lfFaceName beside the closing zero, so the cut can be
// observed.
std::wstring LongName() {
    return L"Liberation Sans Narrow Condensed Bold Extra ";
} // 35

// Code 1500 is both a line and a symbol, and 1600 both a symbol and an area, each with different
// limits, so the scale table shows which record wins. The gaps between 1010, 1031 and 1500 serve
// the lookups of unstyled codes.
mpl_writer::File StyleFile() {
    mpl_writer::File f;
    mpl_writer::Line road;
    road.common = CommonOf(1010, 40.0f, 8.0f);
    road.width1 = 7;
    road.width2 = 5;
    road.colour1 = 0x111111;
    road.colour2 = 0x222222;
    mpl_writer::Line track;
    track.common = CommonOf(1031, 0.0f, 9.0f); // MaxScale 0: no limit
    track.width1 = 3;
    mpl_writer::Line shared;
    shared.common = CommonOf(1500, 20.0f, 2.0f);
    f.lines = {road, track, shared};
    mpl_writer::Symbol poi;
    poi.common = CommonOf(1500, 5.0f, 1.0f); // the line record's limits win
    mpl_writer::Symbol lone;
    lone.common = CommonOf(1600, 6.0f, 3.0f);
    f.symbols = {poi, lone};
    mpl_writer::Font font;
    font.common = CommonOf(1010, 0.0f, 0.0f);
    font.name = LongName() + LongName();
    font.size = -12.0f;
    font.flags = 3;
    font.colour1 = 0x0A0B0C;
    font.colour2 = 0x0D0E0F;
    mpl_writer::Font big;
    big.common = CommonOf(1020, 0.0f, 0.0f);
    big.size = 14.0f;
    f.fonts = {font, big};
    mpl_writer::Area area;
    area.common = CommonOf(1600, 50.0f, 25.0f); // the area record's limits win over both
    area.colour = 0xABCDEF;
    f.areas = {area};
    f.background = 0x00334455;
    return f;
}

class DrawStyleSetTest : public ::testing::Test {
protected:
    // The root member is already constructed when this body runs, so the file lands in a fresh
    // directory for each test.
    DrawStyleSetTest() {
        style_test::WriteStyleFile(root, L"\\day.mpl", mpl_writer::WriteFile(StyleFile()));
    }
    TempDeviceRoot root;
};

TEST_F(DrawStyleSetTest, CompilesTheTablesAndAnswersTheirLookups) {
    DrawStyleSetPtr set = CreateDrawStyleSet();
    ASSERT_FALSE(set.IsEmpty());
    // Before any load the background is white.
    EXPECT_EQ(set->GetBackground(), 0xFFFFFFu);
    ASSERT_TRUE(set->Load(L"\\day.mpl"));
    EXPECT_EQ(set->GetBackground(), 0x00334455u);

    // 1010 and 1500 are the lowest and highest line codes, so they bound the range in which a
    // lookup gives an entry.
    const LineStyleEntry* road = set->FindLineEntry(1010);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->secondLine, 1);
    EXPECT_EQ(road->Width1, 7);
    EXPECT_EQ(road->Width2, 5);
    EXPECT_EQ(road->Colour2, 0x222222u);
    // This line sets only its first width, so it has no second line.
    EXPECT_EQ(set->FindLineEntry(1031)->secondLine, 0);
    // Between two styled codes: the default entry; outside the range: none.
    EXPECT_EQ(set->FindLineEntry(1100), &set->LineEntryFor(5000));
    EXPECT_EQ(set->FindLineEntry(1009), nullptr);
    EXPECT_EQ(set->FindLineEntry(1501), nullptr);
    ASSERT_NE(set->GetSymbolEntry(1550), nullptr);
    // The default symbol entry has width 1 and is returned for gaps inside 1500 to 1600, the range
    // of the symbol codes.
    EXPECT_EQ(set->GetSymbolEntry(1550)->width, 1u) << "default entry";
    EXPECT_EQ(set->GetSymbolEntry(1499), nullptr);
    // The record exists but carries no picture, so the entry is found and its image is null.
    EXPECT_EQ(set->GetSymbolEntry(1500)->image.get(), nullptr);
    EXPECT_EQ(set->AreaColourFor(1600), 0xABCDEFu);
    EXPECT_EQ(set->AreaColourFor(1601), 0u);

    const FontEntry* font = set->FindFontEntry(1010);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->font.lfHeight, -12);
    // The record's flags value 3 gives both bold and italic; font 1020 leaves the flags at their
    // default and gets the normal weight 400.
    EXPECT_EQ(font->font.lfWeight, 700);
    EXPECT_EQ(font->font.lfItalic, 1);
    // 70 units are stored as 71 bytes: 35 characters, cut to 31 and a closing zero.
    EXPECT_EQ(std::wstring(font->font.lfFaceName), LongName().substr(0, 31));
    EXPECT_EQ(font->Colour1, 0x0A0B0Cu);
    EXPECT_EQ(font->Colour2, 0x0D0E0Fu);
    EXPECT_EQ(set->FindFontEntry(1020)->font.lfHeight, 0) << "positive sizes give height 0";
    EXPECT_EQ(set->FindFontEntry(1020)->font.lfWeight, 400);
}

TEST_F(DrawStyleSetTest, SizesThatAreNoHeightGiveHeightZero) {
    struct Case {
        float size;
        LONG height;
    };
    // Fractions are cut towards zero, so -11.5 becomes -11. A value too large for a LONG, a NaN or
    // an infinity has no valid conversion and must end as 0.
    for (const Case& c :
         {Case{-11.5f, -11}, Case{-1e30f, 0}, Case{std::nanf(""), 0}, Case{-INFINITY, 0}}) {
        SCOPED_TRACE(c.size);
        mpl_writer::File f = StyleFile();
        // Index 1 is the font with code 1020; the other font stays as it was.
        f.fonts[1].size = c.size;
        style_test::WriteStyleFile(root, L"\\sizes.mpl", mpl_writer::WriteFile(f));
        DrawStyleSetPtr set = CreateDrawStyleSet();
        ASSERT_TRUE(set->Load(L"\\sizes.mpl"));
        EXPECT_EQ(set->FindFontEntry(1020)->font.lfHeight, c.height);
    }
}

TEST_F(DrawStyleSetTest, ScaleLimitsPerCode) {
    DrawStyleSetPtr set = CreateDrawStyleSet();
    ASSERT_TRUE(set->Load(L"\\day.mpl"));
    const ScaleTable& table = set->GetScaleTable();
    // The table is indexed directly by code, so the highest code 1600 needs 1601 entries.
    ASSERT_EQ(table.count, 1601u) << "highest styled symbol, line or area code + 1";
    EXPECT_EQ(table.entries[1010].MaxScale, 40.0f);
    // A limit of 0 in the file means no limit and is stored as the largest float, so comparisons
    // with a scale need no special case.
    EXPECT_EQ(table.entries[1031].MaxScale, FLT_MAX);
    // The line's 20 and 2 are kept, not the symbol's 5 and 1 for the same code.
    EXPECT_EQ(table.entries[1500].MaxScale, 20.0f);
    EXPECT_EQ(table.entries[1500].DetailScale, 2.0f);
    EXPECT_EQ(table.entries[1600].MaxScale, 50.0f);
    EXPECT_EQ(table.entries[1100].MaxScale, 0.0f) << "unstyled codes are not drawn";

    struct Case {
        std::uint32_t code;
        float scale;
        bool label, roadLabel, beyond;
    };
    // Code 1010 has detail scale 8, so 8.5 lies beyond it. At 2.5 it gets a road label while 1031
    // does not, so scale alone does not decide. 1100 is a gap and 1601 lies past the table; both
    // count as beyond detail even at 0.5. 1600 at 24 is within the area's 25 but would be beyond
    // the symbol's 3.
    const Case cases[] = {
        {1010, 2.0f, true, false, false},  {1010, 2.5f, true, true, false},
        {1010, 8.5f, false, false, true},  {1031, 2.5f, true, false, false},
        {1100, 0.5f, false, false, true},  {1601, 0.5f, false, false, true},
        {1600, 24.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.scale);
        EXPECT_EQ(set->IsLabelScale(c.code, c.scale), c.label);
        EXPECT_EQ(set->IsRoadLabelScale(c.code, c.scale), c.roadLabel);
        EXPECT_EQ(set->IsBeyondDetail(c.code, c.scale), c.beyond);
    }
}

TEST_F(DrawStyleSetTest, AFailedLoadKeepsThePreviousTables) {
    DrawStyleSetPtr set = CreateDrawStyleSet();
    ASSERT_TRUE(set->Load(L"\\day.mpl"));
    std::vector<std::uint8_t> bad = mpl_writer::WriteFile(StyleFile());
    // Cutting the last three bytes leaves a file that starts out valid, so the load fails only
    // after much of it could have been read; nothing of it may reach the set.
    bad.resize(bad.size() - 3);
    style_test::WriteStyleFile(root, L"\\bad.mpl", bad);
    EXPECT_FALSE(set->Load(L"\\bad.mpl"));
    EXPECT_FALSE(set->Load(L"\\missing.mpl"));
    EXPECT_EQ(set->GetBackground(), 0x00334455u);
    ASSERT_NE(set->FindLineEntry(1010), nullptr);
    EXPECT_EQ(set->GetScaleTable().count, 1601u);
}

TEST_F(DrawStyleSetTest, AddedLineEntriesGoAboveTheHighestCodeInOneSpareEntry) {
    DrawStyleSetPtr set = CreateDrawStyleSet();
    ASSERT_TRUE(set->Load(L"\\day.mpl"));
    LineStyle marker;
    // 1500 equals the highest line code, and an added code must be strictly greater.
    marker.Code = 1500;
    EXPECT_EQ(set->AddLineEntry(marker), nullptr) << "not above the highest code";
    marker.Code = 6000;
    marker.Width1 = 9;
    const LineStyleEntry* added = set->AddLineEntry(marker);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(set->FindLineEntry(6000), added);
    // Code 1 is outside the range, so LineEntryFor gives the default entry; comparing addresses
    // proves that 5999 shares it.
    EXPECT_EQ(set->FindLineEntry(5999), &set->LineEntryFor(1)) << "default between";
    // Extending the range must leave the loaded entries in place.
    EXPECT_EQ(set->FindLineEntry(1010)->Width1, 7);

    // An empty set takes the code as its whole range.
    DrawStyleSetPtr empty = CreateDrawStyleSet();
    marker.Code = 70;
    ASSERT_NE(empty->AddLineEntry(marker), nullptr);
    EXPECT_EQ(empty->FindLineEntry(70)->Width1, 9);
    EXPECT_EQ(empty->FindLineEntry(69), nullptr);
}

TEST_F(DrawStyleSetTest, TheSharedSurfaceLivesWhileAnySetDoes) {
    // Holds only if no earlier test left a set alive, since the surface is shared by all sets.
    ASSERT_FALSE(StyleSurface::Exists());
    DrawStyleSetPtr first = CreateDrawStyleSet();
    EXPECT_TRUE(StyleSurface::Exists());
    DrawStyleSetPtr second = CreateDrawStyleSet();
    ASSERT_TRUE(second->Load(L"\\day.mpl"));
    // The set created first goes first, so the surface must not depend on its creator.
    first.release();
    EXPECT_TRUE(StyleSurface::Exists());
    second.release();
    EXPECT_FALSE(StyleSurface::Exists());
}

TEST_F(DrawStyleSetTest, ArrowsAndTheLineCache) {
    DrawStyleSetPtr set = CreateDrawStyleSet();
    EXPECT_EQ(set->GetArrows(), 0);
    set->SetArrows(1);
    EXPECT_EQ(set->GetArrows(), 1);
    // A code remembered from earlier drawing must not carry over into the next draw, so BeginDraw
    // resets it to 0.
    set->lastLineCode = 1010;
    set->BeginDraw();
    EXPECT_EQ(set->lastLineCode, 0);
}

} // namespace

TEST(DrawStyleSetBackgroundTest, FillBackgroundPaintsTheViewInTheStylesBackground) {
    TempDeviceRoot root;
    style_test::WriteStyleFile(root, L"\\day.mpl", mpl_writer::WriteFile(StyleFile()));
    struct Case {
        const char* what;
        bool load;
        std::uint16_t pixel; // RGB565
    };
    // 0x334455 is red 0x55, green 0x44, blue 0x33; a set never loaded fills white.
    const Case cases[] = {{"loaded", true, ((0x55 >> 3) << 11) | ((0x44 >> 2) << 5) | (0x33 >> 3)},
                          {"empty", false, 0xFFFF}};
    for (const Case& c : cases) {
        // Declared before the context, which keeps its address, so the set is destroyed after it.
        DrawStyleSet set;
        if (c.load) {
            ASSERT_TRUE(set.Load(L"\\day.mpl"));
        }
        RecordingDrawContext context(24, 16, &set, 1.0f);
        // The frame starts black, which neither case expects, so a pixel that FillBackground
        // misses fails the test. The loaded colour becomes 10, 17 and 6 in the 5, 6 and 5 bit
        // channels, which is 0x5226.
        context.BeginFrame(0x000000);
        set.FillBackground(context);
        context.EndFrame();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                ASSERT_EQ(context.Pixel(x, y), c.pixel) << c.what << " at " << x << "," << y;
            }
        }
    }
}
