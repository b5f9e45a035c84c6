/*
 * Builds overlay items from a fake traffic message and a fake map window and checks the resulting
 * path, bounds and display fields. The message names map objects by id together with a direction
 * code, and the window supplies each object's points and attributes. Build looks the objects up,
 * joins their bounds and chains their points into one path. Tests fill the window and the message
 * first, then build a new item for each check.
 */
#include "maprender/TrafficOverlayItem.h"

#include "tests/support/maprender/FakeOverlayWindow.h"
#include "tests/support/maprender/FakeTrafficFeed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = std::vector<GeoPointF>;

Points PathOf(const TrafficOverlayItem& item) {
    return Points(item.path.begin(), item.path.end());
}

// Compares without tolerance, so the path has to carry the objects' coordinates unaltered. The
// tests use it inside EXPECT_TRUE, because EXPECT_EQ compares within gtest's own templates, where
// an operator from this unnamed namespace is not found.
bool operator==(const Points& a, const Points& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

std::string Text(const Points& points) {
    std::string out;
    for (const GeoPointF& p : points)
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

class TrafficOverlayItemTest : public ::testing::Test {
protected:
    FakeOverlayWindow window{13.0f, 53.0f, 1000.0, 400, 300};
    FakeTrafficMessage message;

    // Starts from an empty item on each call, so a path from an earlier case cannot hide a missing
    // one.
    TrafficOverlayItem Build() {
        TrafficOverlayItem item;
        item.Build(message, window);
        return item;
    }
};

// The chaining of a location's objects into one path, by the objects' directions.
TEST_F(TrafficOverlayItemTest, ChainsObjectsIntoOnePathWithEachJointOnce) {
    const GeoPointF a{13.1f, 52.9f}, b{13.2f, 52.9f}, c{13.3f, 52.8f}, d{13.4f, 52.8f};
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, Points>> objects; // id, points
        std::vector<std::uint32_t> elements;
        std::vector<std::uint32_t> attributes; // per object, bits 9-10 its own direction
        Points expected;
    };
    // Element takes the direction code, then the id: 1 follows the object's points, 3 runs against
    // them, 2 is two-way and 0 gives no edge. The first case lists object 2 before object 1 and
    // still expects a, b, c, d, so the joints set the order and not the list. With code 2 the
    // object's own bits can decide: 3 << 9 turns {c, b} into b, c. In the ring each object has a
    // predecessor, so no start exists and the path stays empty.
    const Case cases[] = {
        {"two forward objects end to start",
         {{1, {a, b}}, {2, {b, c, d}}},
         {FakeTrafficMessage::Element(1, 2), FakeTrafficMessage::Element(1, 1)},
         {0, 0},
         {a, b, c, d}},
        {"a backward object is walked against its points",
         {{1, {b, a}}, {2, {b, c}}},
         {FakeTrafficMessage::Element(3, 1), FakeTrafficMessage::Element(1, 2)},
         {0, 0},
         {a, b, c}},
        {"a lone two-way object whose first point sorts first keeps its order",
         {{1, {a, b, c}}},
         {FakeTrafficMessage::Element(2, 1)},
         {2u << 9},
         {a, b, c}},
        {"a lone two-way object whose last point sorts first is reversed",
         {{1, {c, b, a}}},
         {FakeTrafficMessage::Element(2, 1)},
         {2u << 9},
         {a, b, c}},
        {"an object the message gives as one-way through its own bits",
         {{1, {c, b}}},
         {FakeTrafficMessage::Element(2, 1)},
         {3u << 9},
         {b, c}},
        {"a ring has no start",
         {{1, {a, b}}, {2, {b, c}}, {3, {c, a}}},
         {FakeTrafficMessage::Element(1, 1), FakeTrafficMessage::Element(1, 2),
          FakeTrafficMessage::Element(1, 3)},
         {0, 0, 0},
         {}},
        {"direction code 0 gives no edge",
         {{1, {a, b}}},
         {FakeTrafficMessage::Element(0, 1)},
         {0},
         {}},
        {"a repeated id keeps its first element",
         {{1, {a, b}}},
         {FakeTrafficMessage::Element(1, 1), FakeTrafficMessage::Element(0, 1)},
         {0},
         {a, b}},
    };
    for (const Case& c : cases) {
        // The cases reuse the ids from 1 upwards, so lines of the previous case must go first.
        window.ClearObjects();
        for (std::size_t i = 0; i < c.objects.size(); ++i)
            window.AddLine(c.objects[i].first, c.objects[i].second, c.attributes[i]);
        message.elements = c.elements;
        const Points path = PathOf(Build());
        EXPECT_TRUE(path == c.expected) << c.name << ": " << Text(path);
    }
}

TEST_F(TrafficOverlayItemTest, BoundsJoinTheFoundObjectsAndMissingOnesAddNothing) {
    window.AddLine(1, {{13.1f, 52.9f}, {13.2f, 52.95f}});
    window.AddLine(2, {{13.2f, 52.95f}, {13.4f, 52.8f}});
    // Id 99 is not in the window; it must neither widen the bounds nor break the chain of the
    // other two.
    message.elements = {FakeTrafficMessage::Element(1, 1), FakeTrafficMessage::Element(1, 2),
                        FakeTrafficMessage::Element(1, 99)};
    const TrafficOverlayItem item = Build();
    EXPECT_FLOAT_EQ(item.bounds.x0, 13.1f);
    EXPECT_FLOAT_EQ(item.bounds.y0, 52.8f);
    EXPECT_FLOAT_EQ(item.bounds.x1, 13.4f);
    EXPECT_FLOAT_EQ(item.bounds.y1, 52.95f);
    // Two objects of two points each give three path points, as the shared joint is kept once.
    EXPECT_EQ(item.path.size(), 3u);

    message.elements = {FakeTrafficMessage::Element(1, 99)};
    const TrafficOverlayItem none = Build();
    EXPECT_TRUE(none.path.empty());
    // With no object found the bounds stay inverted, minimum above maximum.
    EXPECT_EQ(none.bounds.x0, TrafficOverlayItem::kLargest) << "intersects nothing";
    EXPECT_EQ(none.bounds.x1, -TrafficOverlayItem::kLargest);
}

// The test adds no lines to the window, so these fields do not depend on finding any object.
TEST_F(TrafficOverlayItemTest, TakesTextSignsAndFlagsOfTheMessage) {
    message.text = L"Queue\nA1";
    message.signs = {L"b.bmp", L"a.bmp"};
    message.eventClass = 1;
    message.bothDirections = 1;
    const TrafficOverlayItem both = Build();
    EXPECT_EQ(both.text, L"Queue\nA1");
    // The names come out as a, b although the message lists b first.
    EXPECT_EQ(both.signNames, (std::vector<std::wstring>{L"a.bmp", L"b.bmp"}));
    EXPECT_EQ(both.styleFlag, 1);
    EXPECT_EQ(both.singleDirection, 0);
    message.bothDirections = 0;
    // singleDirection is the inverse of the message's bothDirections, so changing that one field
    // and building again flips it.
    EXPECT_EQ(Build().singleDirection, 1);
}

} // namespace
