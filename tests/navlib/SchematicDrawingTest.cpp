#include "navlib/SchematicDrawing.h"

#include "guidance/CreateAdviceBuilder.h"
#include "tests/support/guidance/TownRoute.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using test_support::DibSurface;

constexpr int kTile = 64;
constexpr COLORREF kGrey = 0x7D7D7D;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kOrange = RGB(0xBF, 0x82, 0);

// The drawer's defaults: arrow 8, radius 24, ring 11, route 6, arms 4, forbidden 2, border 1.
SchematicStyle DefaultStyle() {
    SchematicStyle s;
    s.arrowSize = 8;
    s.radius = 24;
    s.raRadius = 11;
    s.routeWidth = 6;
    s.allWidth = 4;
    s.forWidth = 2;
    s.lineBorderWidth = 1;
    s.backgroundColor = kGrey;
    s.borderColor = kWhite;
    s.routeColor = kOrange;
    s.allColor = kWhite;
    s.forColor = kRed;
    return s;
}

bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 &&
           std::abs(GetGValue(a) - GetGValue(b)) <= 8 && std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

AdviceItemPtr Item(std::int32_t type, float exit = 0.0f, std::vector<float> arms = {},
                   std::vector<float> forbidden = {}) {
    AdviceItemPtr item(new AdviceItem());
    item->type = type;
    item->exitAngle = exit;
    item->armAngles = std::move(arms);
    item->forbiddenArmAngles = std::move(forbidden);
    return item;
}

AdviceSentencePtr Sentence(std::vector<AdviceItemPtr> items) {
    AdviceSentence::Fields f;
    f.items = std::move(items);
    return AdviceSentencePtr(new AdviceSentence(std::move(f)));
}

void AddRoad(FixtureTown& town, const std::string& name, std::vector<std::pair<double, double>> p,
             std::uint32_t attributes = 0) {
    FixtureObject road;
    road.name = name;
    road.type = 1004;
    road.attributes = attributes;
    road.points = std::move(p);
    town.objects.push_back(std::move(road));
}

// A square ring of one-way roads around (x, y) with arms to the south, east, north and west:
// counter-clockwise on the map (as driven on the right) or clockwise. The arms meet the ring
// at the middles of its sides, so each quarter of the ring holds a corner turn of 90 degrees.
void AddRing(FixtureTown& town, double x, double y, bool counterClockwise) {
    const double dx = 0.003;
    const double dy = 0.002;
    std::vector<std::pair<double, double>> nodes = {
        {x, y - dy}, {x + dx, y - dy}, {x + dx, y}, {x + dx, y + dy},
        {x, y + dy}, {x - dx, y + dy}, {x - dx, y}, {x - dx, y - dy}};
    if (!counterClockwise)
        std::reverse(nodes.begin() + 1, nodes.end());
    constexpr std::uint32_t kOneWay = 1u << 9; // driven in digitised direction only
    for (std::size_t k = 0; k < nodes.size(); ++k)
        AddRoad(town, "Ring", {nodes[k], nodes[(k + 1) % nodes.size()]}, kOneWay);
    AddRoad(town, "South Arm", {{x, y - 3 * dy}, {x, y - dy}});
    AddRoad(town, "East Arm", {{x + dx, y}, {x + 2 * dx, y}});
    AddRoad(town, "North Arm", {{x, y + dy}, {x, y + 3 * dy}});
    AddRoad(town, "West Arm", {{x - dx, y}, {x - 2 * dx, y}});
}

FixtureTown RingTown() {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error))
        throw std::runtime_error(error);
    AddRing(town, 13.45, 52.49, true);
    AddRing(town, 13.47, 52.49, false);
    return town;
}

GeoPointF P(double x, double y) {
    return GeoPointF{static_cast<float>(x), static_cast<float>(y)};
}

// The sentences of every advice of a route through the crossings, in driving order.
std::vector<AdviceSentencePtr> Sentences(TownRoute& town, const std::vector<GeoPointF>& route) {
    AdviceBuilderPtr builder =
        CreateAdviceBuilder({}, town.Calculate(route), L"", {3, 1, 0, 0}, &town);
    std::vector<AdviceSentencePtr> out;
    for (AdvicePtr a = builder ? builder->nextAdvice() : AdvicePtr(); a && a->getFlag();
         a->nextIndex())
        out.push_back(a->buildOutput());
    return out;
}

// The first sentence whose first item is of the type.
AdviceSentencePtr FirstOfType(const std::vector<AdviceSentencePtr>& sentences, std::int32_t type) {
    for (const AdviceSentencePtr& s : sentences) {
        const std::vector<AdviceItemPtr> items = s->getAdviceItems();
        if (!items.empty() && items.front()->type == type)
            return s;
    }
    return AdviceSentencePtr();
}

class SchematicDrawingTest : public ::testing::Test {
protected:
    SchematicDrawingTest() {
        CreateSchematicDrawing(drawing, SIZE{kTile, kTile}, SIZE{kTile, kTile});
        style = DefaultStyle();
        drawing->setStyles(style, style);
    }

    // Draws the sentence's first item into a grey tile of its own.
    int DrawTile(DibSurface& tile, const AdviceSentencePtr& sentence) {
        tile.Fill(kGrey);
        drawing->setSentence(sentence);
        return drawing->drawMain(tile.Dc(), 0, 0, kTile, kTile);
    }

    SchematicDrawingPtr drawing;
    SchematicStyle style;
};

// The pictures of the advice builder's own items on routes of the fixture town, with two
// one-way rings added, and of built records of the types the builder makes no items of, side
// by side in one golden image.
TEST_F(SchematicDrawingTest, EveryItemTypeDrawsItsJunctionPicture) {
    TownRoute town(RingTown());
    ASSERT_TRUE(town.fixture.loaded);
    // Left from Main Street into Mill Lane; back the way it came; into the rings from the
    // south and out to the east, the first exit of the counter-clockwise ring and the last of
    // the clockwise one.
    const std::vector<AdviceSentencePtr> millLane =
        Sentences(town, {P(13.40, 52.50), P(13.41, 52.50), P(13.41, 52.51)});
    const std::vector<AdviceSentencePtr> back =
        Sentences(town, {P(13.40, 52.50), P(13.41, 52.50), P(13.40, 52.50)});
    auto ringRoute = [&](double x, bool counterClockwise) {
        const double dx = 0.003, dy = 0.002;
        std::vector<GeoPointF> r = {P(x, 52.49 - 3 * dy), P(x, 52.49 - dy)};
        const std::vector<std::pair<double, double>> ccw = {{x + dx, 52.49 - dy}};
        const std::vector<std::pair<double, double>> cw = {{x - dx, 52.49 - dy},
                                                           {x - dx, 52.49},
                                                           {x - dx, 52.49 + dy},
                                                           {x, 52.49 + dy},
                                                           {x + dx, 52.49 + dy}};
        for (const auto& [px, py] : counterClockwise ? ccw : cw)
            r.push_back(P(px, py));
        r.push_back(P(x + dx, 52.49));
        r.push_back(P(x + 2 * dx, 52.49));
        return Sentences(town, r);
    };
    const std::vector<AdviceSentencePtr> ringOne = ringRoute(13.45, true);
    const std::vector<AdviceSentencePtr> ringTwo = ringRoute(13.47, false);

    const AdviceSentencePtr junction = FirstOfType(millLane, AdviceItem::kJunction);
    const AdviceSentencePtr arrival = FirstOfType(millLane, AdviceItem::kNoArms);
    const AdviceSentencePtr uTurn = FirstOfType(back, AdviceItem::kUTurn);
    const AdviceSentencePtr modeOne = FirstOfType(ringOne, AdviceItem::kRoundabout);
    const AdviceSentencePtr modeTwo = FirstOfType(ringTwo, AdviceItem::kRoundabout);
    ASSERT_TRUE(junction && arrival && uTurn && modeOne && modeTwo);
    const bool uTurnLeft = uTurn->getAdviceItems().front()->uTurnValue < 0.0f;
    // The builder's rings: the exit at 90 degrees, the counter-clockwise ring turning towards
    // smaller angles (mode 1), the clockwise one the long way round (mode 2).
    for (const AdviceSentencePtr& ring : {modeOne, modeTwo})
        EXPECT_NEAR(ring->getAdviceItems().front()->exitAngle, 90.0f, 1.0f);
    EXPECT_EQ(modeOne->getAdviceItems().front()->roundaboutDirection, 1);
    EXPECT_EQ(modeTwo->getAdviceItems().front()->roundaboutDirection, 0);

    DibSurface picture(4, 4, DibSurface::Format::Rgb565);
    picture.Fill(RGB(0, 0, 255));
    picture.Deselect();
    DibSurface picture2(4, 4, DibSurface::Format::Rgb565);
    picture2.Fill(RGB(0, 255, 0));
    picture2.Deselect();
    style.firstPicture = picture.Bitmap();
    style.secondPicture = picture2.Bitmap();
    drawing->setStyles(style, style);

    AdviceItemPtr rightTurnBack = Item(AdviceItem::kUTurn, 180.0f);
    rightTurnBack->uTurnValue = 175.0f;

    struct Case {
        const char* name;
        AdviceSentencePtr sentence;
        COLORREF probed; // at (probeX, probeY)
        int probeX, probeY;
    } cases[] = {
        {"junction", junction, kOrange, 20, 32},         // left into Mill Lane
        {"roundabout mode 1", modeOne, kOrange, 43, 34}, // the short way, on the right
        {"roundabout mode 2", modeTwo, kOrange, 21, 30}, // the long way, on the left
        {"arrival", arrival, kOrange, 32, 20},           // straight up, no arms
        // Down the side it turns to.
        {"U-turn", uTurn, kOrange, uTurnLeft ? 20 : 44, 30},
        {"U-turn to the right", Sentence({rightTurnBack}), kOrange, 44, 30},
        {"type 1", Sentence({Item(1)}), RGB(0, 0, 255), 5, 5},   // the first picture
        {"type 2", Sentence({Item(2)}), RGB(0, 255, 0), 60, 60}, // the second picture
        {"type 3", Sentence({Item(3, 90.0f, {270.0f}, {0.0f})}), kRed, 32, 14},
        {"type 4", Sentence({Item(4)}), kWhite, 42, 18},
        {"type 5", Sentence({Item(5)}), kWhite, 22, 18},
        {"type 6", Sentence({Item(6)}), kOrange, 24, 24},
        {"type 7", Sentence({Item(7)}), kOrange, 40, 24},
        // A straight-on arm and the route leaving 45 degrees to the left.
        {"type 8", Sentence({Item(8)}), kWhite, 32, 12},
        {"type 9", Sentence({Item(9)}), kOrange, 40, 24},
    };
    const int columns = 7;
    const int count = static_cast<int>(std::size(cases));
    DibSurface sheet(columns * kTile, (count + columns - 1) / columns * kTile,
                     DibSurface::Format::Rgb565);
    sheet.Fill(RGB(0, 0, 0));
    for (int i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        DibSurface tile(kTile, kTile, DibSurface::Format::Rgb565);
        EXPECT_EQ(DrawTile(tile, c.sentence), 1);
        EXPECT_TRUE(Near(tile.Pixel(c.probeX, c.probeY), c.probed))
            << std::hex << tile.Pixel(c.probeX, c.probeY);
        BitBlt(sheet.Dc(), i % columns * kTile, i / columns * kTile, kTile, kTile, tile.Dc(), 0, 0,
               SRCCOPY);
    }
    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/navlib/golden") / "SchematicJunctions.png").string(),
        sheet.Width(), sheet.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(sheet.Raw(x, y)); }));
    picture.Select();
    picture2.Select();
}

// Type 8: the arm straight up, the route's arrow up and to the left, nothing to the right.
TEST_F(SchematicDrawingTest, TypeEightShowsAStraightArmAndTheRouteLeavingLeft) {
    DibSurface tile(kTile, kTile, DibSurface::Format::Rgb565);
    ASSERT_EQ(DrawTile(tile, Sentence({Item(8)})), 1);
    EXPECT_TRUE(Near(tile.Pixel(32, 12), kWhite));  // the arm at 0
    EXPECT_TRUE(Near(tile.Pixel(22, 22), kOrange)); // the route at -45
    EXPECT_TRUE(Near(tile.Pixel(32, 50), kOrange)); // the route coming in from below
    EXPECT_TRUE(Near(tile.Pixel(42, 22), kGrey));   // nothing at +45
}

// Exit angles run from 0 to 360; the ring's route still turns the ring's way: a left exit
// (270) of a counter-clockwise ring passes the right of the ring and its top, of a clockwise
// ring the left only.
TEST_F(SchematicDrawingTest, ARingExitOnTheLeftFollowsTheRingsDirection) {
    auto ring = [](std::uint8_t direction) {
        AdviceItemPtr item = Item(AdviceItem::kRoundabout, 270.0f);
        item->roundaboutDirection = direction;
        return Sentence({item});
    };
    DibSurface counterClockwise(kTile, kTile, DibSurface::Format::Rgb565);
    DibSurface clockwise(kTile, kTile, DibSurface::Format::Rgb565);
    ASSERT_EQ(DrawTile(counterClockwise, ring(1)), 1);
    ASSERT_EQ(DrawTile(clockwise, ring(0)), 1);
    // The ring of radius 11 around (32, 32): its right and its top.
    EXPECT_TRUE(Near(counterClockwise.Pixel(43, 32), kOrange));
    EXPECT_TRUE(Near(counterClockwise.Pixel(32, 21), kOrange));
    EXPECT_TRUE(Near(clockwise.Pixel(43, 32), kWhite));
    EXPECT_TRUE(Near(clockwise.Pixel(32, 21), kWhite));
    EXPECT_TRUE(Near(clockwise.Pixel(23, 39), kOrange)); // bottom left, on the way out
}

TEST_F(SchematicDrawingTest, ABorderWidthOfZeroDrawsNoBorderLayer) {
    DibSurface framed(kTile, kTile, DibSurface::Format::Rgb565);
    DibSurface plain(kTile, kTile, DibSurface::Format::Rgb565);
    style.allColor = RGB(0, 0, 255); // the border stays white
    drawing->setStyles(style, style);
    ASSERT_EQ(DrawTile(framed, Sentence({Item(0, 90.0f, {0.0f})})), 1);
    style.lineBorderWidth = 0;
    drawing->setStyles(style, style);
    ASSERT_EQ(DrawTile(plain, Sentence({Item(0, 90.0f, {0.0f})})), 1);
    // Beside the arm at 0 (x = 30 to 34), the border's pixel.
    EXPECT_TRUE(Near(framed.Pixel(35, 12), kWhite));
    EXPECT_TRUE(Near(plain.Pixel(35, 12), kGrey));
    EXPECT_TRUE(Near(plain.Pixel(34, 12), RGB(0, 0, 255)));
    int white = 0;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            white += Near(plain.Pixel(x, y), kWhite) ? 1 : 0;
    EXPECT_EQ(white, 0);
}

// A draw into a rectangle of another size remakes the surface: the picture is centred in the
// new rectangle, and pixels outside it stay.
TEST_F(SchematicDrawingTest, ARectangleOfANewSizeRemakesTheSurface) {
    DibSurface view(100, 60, DibSurface::Format::Rgb565);
    view.Fill(kGrey);
    drawing->setSentence(Sentence({Item(AdviceItem::kNoArms)}));
    ASSERT_EQ(drawing->drawMain(view.Dc(), 10, 4, 80, 52), 1);
    // The arrival's route runs up from the bottom to the centre (50, 30) and on upwards.
    EXPECT_TRUE(Near(view.Pixel(50, 45), kOrange));
    EXPECT_TRUE(Near(view.Pixel(50, 20), kOrange));
    EXPECT_TRUE(Near(view.Pixel(5, 30), kGrey));
    EXPECT_TRUE(Near(view.Pixel(95, 30), kGrey));
}

TEST_F(SchematicDrawingTest, NoItemsOrTooFewDrawNothingAndAnswerZero) {
    DibSurface view(kTile, kTile, DibSurface::Format::Rgb565);
    view.Fill(kGrey);
    drawing->setSentence(Sentence({}));
    EXPECT_EQ(drawing->drawMain(view.Dc(), 0, 0, kTile, kTile), 0);
    drawing->setSentence(AdviceSentencePtr());
    EXPECT_EQ(drawing->drawMain(view.Dc(), 0, 0, kTile, kTile), 0);
    drawing->setSentence(Sentence({Item(AdviceItem::kNoArms)}));
    EXPECT_EQ(drawing->drawSecond(view.Dc(), 0, 0, kTile, kTile), 0);
    drawing->setSentence(Sentence({Item(13)}));
    EXPECT_EQ(drawing->drawMain(view.Dc(), 0, 0, kTile, kTile), 0);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            ASSERT_TRUE(Near(view.Pixel(x, y), kGrey)) << x << "," << y;
    // Two items: the second picture shows the second.
    drawing->setSentence(Sentence({Item(AdviceItem::kNoArms), Item(8)}));
    EXPECT_EQ(drawing->drawSecond(view.Dc(), 0, 0, kTile, kTile), 1);
    EXPECT_TRUE(Near(view.Pixel(32, 12), kWhite));
}

} // namespace
