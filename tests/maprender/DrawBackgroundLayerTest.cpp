#include "maprender/DrawBackgroundLayer.h"

#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IsoLevelFileWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr float kPixel = 0.0001f; // the test projection shows 100 micro-degrees per pixel

// A square between pixels (x0, y0) and (x1, y1).
iso_writer::Polygon Square(int x0, int y0, int x1, int y1, std::int16_t palette) {
    iso_writer::Polygon p;
    p.palette = palette;
    p.points = {{x0 * kPixel, y0 * kPixel},
                {x1 * kPixel, y0 * kPixel},
                {x1 * kPixel, y1 * kPixel},
                {x0 * kPixel, y1 * kPixel}};
    return p;
}

// Two by two cells of 20 pixels over a 40 x 40 view: a red square, a green one with a
// blue hole, a one-point record followed by its nested blue square, and a square whose
// brush index lies outside the palette.
iso_writer::File Layer() {
    iso_writer::File f;
    f.x0 = 0.0f;
    f.y0 = 0.0f;
    f.x1 = 39 * kPixel;
    f.y1 = 39 * kPixel;
    f.cellWidth = 20 * kPixel;
    f.cellHeight = 20 * kPixel;
    f.cells.push_back(Square(2, 2, 18, 18, 0));
    f.cells.push_back(Square(22, 2, 38, 18, 1));
    f.cells.back().nested.push_back(Square(26, 6, 34, 14, 2));
    iso_writer::Polygon single;
    single.points = {{10 * kPixel, 30 * kPixel}};
    single.nested.push_back(Square(2, 22, 18, 38, 2));
    f.cells.push_back(single);
    f.cells.push_back(Square(22, 22, 38, 38, 99));
    f.palette = {kRed, kGreen, kBlue};
    return f;
}

void Patch16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<std::uint8_t>(v);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

class DrawBackgroundLayerTest : public testing::Test {
protected:
    void SetUp() override {
        CreateBlockCache(cache_, 1024);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, dib_);
        const RECT all{0, 0, 40, 40};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(dib_);
    }

    void Add(IsoLevelList& list, const std::vector<std::uint8_t>& bytes, std::int32_t resolution) {
        const std::wstring path = L"\\map\\layer" + std::to_wstring(count_++) + L".iso";
        root_.WriteHostFile(path, bytes);
        ASSERT_TRUE(list.Add(path, resolution));
    }
    bool Draw(const IsoLevelList& list, float scale, const MapProjection& projection) {
        return DrawBackgroundLayer(list, dc_, RECT{0, 0, 39, 39}, scale, projection);
    }
    COLORREF Pixel(int x, int y) { return GetPixel(dc_, x, y); }

    TempDeviceRoot root_;
    BlockCachePtr cache_;
    HBITMAP dib_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    FlatTestProjection flat_{40, 40};
    int count_ = 0;
};

TEST_F(DrawBackgroundLayerTest, PaintsTheBackgroundAndEachCellsRecordsInOrder) {
    IsoLevelList list(cache_);
    Add(list, iso_writer::WriteFile(Layer()), 10);
    Add(list, iso_writer::WriteFile(Layer()), 20);
    EXPECT_TRUE(Draw(list, 15.0f, flat_));
    EXPECT_EQ(Pixel(0, 0), IsoLevelLayer::kBackground);
    EXPECT_EQ(Pixel(39, 39), IsoLevelLayer::kBackground);
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(24, 10), kGreen);
    EXPECT_EQ(Pixel(30, 10), kBlue); // the nested record drawn after its parent
    // A one-point record draws nothing, and the record after it is read as usual.
    EXPECT_EQ(Pixel(10, 30), kBlue);
    // A brush index outside the palette draws nothing.
    EXPECT_EQ(Pixel(30, 30), IsoLevelLayer::kBackground);
}

TEST_F(DrawBackgroundLayerTest, ChoosesTheLayerWhereTheWalkOfResolutionsStops) {
    IsoLevelList list(cache_);
    for (std::uint32_t colour : {kRed, kGreen, kBlue}) {
        iso_writer::File f = Layer();
        f.palette = {colour, colour, colour};
        Add(list, iso_writer::WriteFile(f), 10 << list.Levels().size());
    }
    struct Case {
        float scale;
        std::optional<COLORREF> colour; // none: nothing painted
    };
    const Case cases[] = {{5.0f, std::nullopt}, {10.0f, std::nullopt}, {15.0f, kGreen},
                          {20.0f, kGreen},      {30.0f, kBlue},        {500.0f, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const RECT all{0, 0, 40, 40};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_EQ(Draw(list, c.scale, flat_), c.colour.has_value());
        EXPECT_EQ(Pixel(10, 10), c.colour.value_or(kWhite));
    }
}

TEST_F(DrawBackgroundLayerTest, NoLayersPaintNothing) {
    IsoLevelList list(cache_);
    EXPECT_FALSE(Draw(list, 1000.0f, flat_));
    EXPECT_EQ(Pixel(10, 10), kWhite);
}

TEST_F(DrawBackgroundLayerTest, ViewOutsideTheExtentCountsAsPaintedWithoutDrawing) {
    IsoLevelList list(cache_);
    Add(list, iso_writer::WriteFile(Layer()), 10);
    Add(list, iso_writer::WriteFile(Layer()), 20);
    FlatTestProjection away(40, 40, ScreenPoint{-1000000, 0});
    EXPECT_TRUE(Draw(list, 15.0f, away));
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(10, 10), kWhite);
}

TEST_F(DrawBackgroundLayerTest, DamagedRecordsAreSkippedAndTheOtherCellsDrawn) {
    const iso_writer::File f = Layer();
    const std::vector<std::uint32_t> offsets = iso_writer::CellOffsets(f);
    struct Case {
        const char* name;
        std::size_t at; // byte to patch
        std::uint16_t low;
        std::uint16_t high;
        COLORREF cell0; // what the first cell shows
    };
    const Case cases[] = {
        // The first cell's offset lies past the end of the file.
        {"offset past the end", 9 * 4, 0xFFF8, 0x7FFF, IsoLevelLayer::kBackground},
        // The point count runs past the end of the file.
        {"point count", offsets[0], 0x7FFF, 0, IsoLevelLayer::kBackground},
        // A negative brush index.
        {"brush index", offsets[0] + 2, 0xFFFF, 0, IsoLevelLayer::kBackground},
        // The child count reads the following records as children until the file ends.
        {"child count", offsets[0] + 6, 0x7FFF, 0, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = iso_writer::WriteFile(f);
        Patch16(bytes, c.at, c.low);
        if (c.at == 9 * 4)
            Patch16(bytes, c.at + 2, c.high);
        IsoLevelList list(cache_);
        Add(list, bytes, 1);
        EXPECT_TRUE(Draw(list, 15.0f, flat_));
        EXPECT_EQ(Pixel(10, 10), c.cell0);
        EXPECT_EQ(Pixel(24, 10), kGreen);
    }
}

// Each record of the chain holds the next; the records around the innermost have two
// points, which fill nothing.
iso_writer::Polygon Chain(iso_writer::Polygon innermost, std::uint32_t depth) {
    for (std::uint32_t i = 0; i < depth; ++i) {
        iso_writer::Polygon outer;
        outer.points = {{0, 0}, {kPixel, 0}};
        outer.nested.push_back(innermost);
        innermost = outer;
    }
    return innermost;
}

TEST_F(DrawBackgroundLayerTest, NestingDeeperThanTheLimitIsNotRead) {
    iso_writer::File f = Layer();
    f.cells[2] = Chain(Square(2, 22, 18, 38, 0), kMaxBackgroundNesting);
    f.cells[3] = Chain(Square(22, 22, 38, 38, 1), kMaxBackgroundNesting + 1);
    IsoLevelList list(cache_);
    Add(list, iso_writer::WriteFile(f), 1);
    EXPECT_TRUE(Draw(list, 15.0f, flat_));
    EXPECT_EQ(Pixel(10, 30), kRed); // at the limit
    EXPECT_EQ(Pixel(30, 30), IsoLevelLayer::kBackground);
    EXPECT_EQ(Pixel(10, 10), kRed);
}

TEST_F(DrawBackgroundLayerTest, CellSizeOfZeroPaintsOnlyTheBackground) {
    iso_writer::File f = Layer();
    f.cellWidth = 0.0f;
    IsoLevelList list(cache_);
    Add(list, iso_writer::WriteFile(f), 1);
    EXPECT_TRUE(Draw(list, 15.0f, flat_));
    EXPECT_EQ(Pixel(10, 10), IsoLevelLayer::kBackground);
}

TEST_F(DrawBackgroundLayerTest, TinyCellSizeVisitsOnlyTheCellsOfTheTable) {
    // Billions of cells by the size; the walk stops at the four the table holds, which all
    // lie in the first row and column range.
    iso_writer::File f = Layer();
    f.cellWidth = 1e-30f;
    f.cellHeight = 1e-30f;
    IsoLevelList list(cache_);
    Add(list, iso_writer::WriteFile(f), 1);
    EXPECT_TRUE(Draw(list, 15.0f, flat_));
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(24, 10), kGreen);
}

} // namespace
