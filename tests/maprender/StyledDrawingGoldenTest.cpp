// A headless drawing of the fixture town's roads, railway, areas and points with the
// fixture style, compared with the recorded primitive calls and with a small golden image.
// After an intended change of the drawing, rewrite the image with
//     RUVATO_UPDATE_GOLDEN=1 build/tests/tests_maprender --gtest_filter='StyledDrawingGolden*'
// and commit tests/maprender/golden/StyledDrawingFixtureTown.png.

#include "maprender/DrawStyleSet.h"
#include "maprender/LinearProjection.h"
#include "maprender/ObjectPointIterator.h"
#include "maprender/StyledLineDrawer.h"
#include "maprender/StyledShapeDrawer.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/maprender/RecordingDrawContext.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tests/support/maprender/TestMapObject.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/platform/SourceTree.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

constexpr int Width = 160;
constexpr int Height = 96;

std::string GoldenPath(const char* name) {
    return (test_support::SourceTreePath("tests/maprender/golden") / name).string();
}

// The fixture style, with a picture for the town hall's symbol: a red square with a dark
// frame.
mpl_writer::File TownStyle() {
    mpl_writer::File style = mpl_writer::FixtureStyle("Day.mpl");
    test_support::BmpImage picture;
    picture.width = 6;
    picture.height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            picture.pixels.push_back(x == 0 || y == 0 || x == 5 || y == 5 ? 0x400000 : 0xE02020);
    for (mpl_writer::Symbol& symbol : style.symbols)
        if (symbol.common.code == 7001)
            symbol.image = test_support::WriteBmp(picture);
    return style;
}

std::vector<TestMapObject> TownObjects() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    std::vector<TestMapObject> objects;
    std::uint32_t id = 0;
    for (const FixtureObject& o : town.objects) {
        std::vector<GeoPoint> points;
        for (const auto& [lon, lat] : o.points)
            points.push_back(
                DegreesToMicroDegrees(GeoPointF{static_cast<float>(lon), static_cast<float>(lat)}));
        objects.emplace_back(o.type, o.TypeLetter(), std::move(points), id << 2, id);
        ++id;
    }
    return objects;
}

class StyledDrawingGoldenTest : public ::testing::Test {
protected:
    StyledDrawingGoldenTest() : set(CreateDrawStyleSet()) {
        style_test::WriteStyleFile(root, L"\\Day.mpl", mpl_writer::WriteFile(TownStyle()));
    }

    TempDeviceRoot root;
    DrawStyleSetPtr set;
};

TEST_F(StyledDrawingGoldenTest, FixtureTownLinesAreasAndSymbols) {
    ASSERT_TRUE(set->Load(L"\\Day.mpl"));
    LinearProjection projection(GeoRect{13300000, 52400000, 13600000, 52600000});
    projection.SetViewport(Width, Height);
    projection.SetCenter(GeoPoint{13430000, 52506000});
    projection.SetScale(30.0);
    RecordingDrawContext context(Width, Height, set.get(), 6.0f);
    context.UseProjection(projection);
    const std::vector<TestMapObject> objects = TownObjects();

    // The map drawing's dispatch by type letter: areas and symbols at once, lines batched
    // and, where the style has a second line, drawn again in pass 1. Objects of more than
    // two points are drawn as polylines.
    context.BeginFrame(mpl_writer::FixtureBackground("Day.mpl"));
    context.TwoPasses(objects.size(), [&](std::size_t i, std::uint32_t pass) {
        const TestMapObject& o = objects[i];
        switch (o.GetEntryRef()->typeLetter) {
        case 't':
            set->DrawSymbolObject(context, o);
            return true;
        case 'y':
            set->DrawAreaObject(context, o);
            return true;
        case 'l':
        case 'm':
        case 'n':
        case 'o':
        case 'p':
            if (o.GetPointCount() > 2) {
                ObjectPointIterator points(o);
                return set->DrawPolylineObject(context, o, points, pass, 0);
            }
            return set->DrawLineObject(context, o, pass, 0);
        default:
            return true;
        }
    });
    context.EndFrame();

    // The recorded calls. Pass 0 in query order: each line batch is drawn when the next
    // object of another code arrives, so Church Walk's batch, still open when the park
    // comes, lands on top of it; the railway has one line. Pass 1: the second lines. Widths
    // and colours are the style's.
    struct Expected {
        std::uint32_t flags;
        std::int32_t width;
        std::uint32_t colour;
    };
    const mpl_writer::File style = TownStyle();
    auto line = [&](std::uint16_t code, bool second) {
        for (const mpl_writer::Line& l : style.lines)
            if (l.common.code == code)
                return Expected{StyledLineDrawer::LineFlags, second ? l.width2 : l.width1,
                                second ? l.colour2 : l.colour1};
        return Expected{0, 0, 0};
    };
    std::uint32_t park = 0;
    for (const mpl_writer::Area& a : style.areas)
        if (a.common.code == 3001)
            park = a.colour;
    const Expected expected[] = {
        line(1004, false), line(1005, false),
        line(1003, false), {StyledShapeDrawer::AreaFlags, 0, park},
        line(1006, false), line(2001, false),
        line(1002, false), line(1004, true),
        line(1005, true),  line(1003, true),
        line(1006, true),  line(1002, true),
    };
    eGML_Bitmap* surface = context.GetSurface();
    ASSERT_EQ(context.primitives.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RecordingDrawContext::PrimitiveCall& call = context.primitives[i];
        EXPECT_EQ(call.flags, expected[i].flags) << i;
        if (expected[i].flags == StyledLineDrawer::LineFlags) {
            EXPECT_EQ(call.lineWidth, expected[i].width << 16) << i;
        }
        EXPECT_EQ(call.colour, StyledLineDrawer::SurfaceColour(*surface, expected[i].colour)) << i;
    }
    // Every line within its detail scale is labelled, in the order its object came; the
    // symbols in view get point labels (the church lies outside).
    std::vector<std::pair<RecordingDrawContext::LabelKind, std::uint16_t>> labels;
    for (const RecordingDrawContext::LabelCall& label : context.labels)
        labels.emplace_back(label.kind, label.code);
    using K = RecordingDrawContext::LabelKind;
    EXPECT_EQ(labels, (std::vector<std::pair<K, std::uint16_t>>{{K::Line, 1004},
                                                                {K::Line, 1005},
                                                                {K::Line, 1003},
                                                                {K::Line, 1006},
                                                                {K::Point, 7001},
                                                                {K::Point, 7010},
                                                                {K::Line, 2001},
                                                                {K::Line, 1002}}));

    EXPECT_TRUE(test_support::MatchesGolden(
        GoldenPath("StyledDrawingFixtureTown.png"), Width, Height,
        [&](int x, int y) { return context.Pixel(x, y); }, 0, 0));
}

} // namespace
