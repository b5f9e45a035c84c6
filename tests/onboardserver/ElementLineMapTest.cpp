/*
 * Checks that a map built from a list of route elements returns, for a driven link, the straight
 * line from its start to the start of the next element, or to the route's target after the last
 * one. Links are asked for by id, and the two directions of a road, such as 2 and 3, share one
 * line.
 */
#include "onboardserver/ElementLineMap.h"

#include <gtest/gtest.h>

namespace {

RouteElement Element(std::uint32_t linkId, GeoPointF start) {
    RouteElement e;
    e.linkId = linkId;
    e.startPoint = start;
    return e;
}

// Compares without tolerance, so the line must carry the very coordinates given to the route.
bool Same(const std::vector<GeoPointF>& a, const std::vector<GeoPointF>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

TEST(ElementLineMapTest, EachDrivenLinkIsTheLineToTheNextCrossing) {
    // East along link 2, north along 7, back south along 6 (the same road as 7), to the target.
    RouteElements route;
    route.elements = {Element(2, {13.40f, 52.50f}), Element(7, {13.41f, 52.50f}),
                      Element(6, {13.41f, 52.51f})};
    route.target = {13.41f, 52.505f};
    ElementLineMap map(route);
    struct Case {
        std::uint32_t id;
        bool found;
        std::vector<GeoPointF> line;
    } cases[] = {
        {2, true, {{13.40f, 52.50f}, {13.41f, 52.50f}}},
        {3, true, {{13.40f, 52.50f}, {13.41f, 52.50f}}}, // the other direction of the road
        // Driven twice: the line of the first pass.
        {6, true, {{13.41f, 52.50f}, {13.41f, 52.51f}}},
        {7, true, {{13.41f, 52.50f}, {13.41f, 52.51f}}},
        {4, false, {}},
        {0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts with a foreign point, so a line appended to the old content instead of replacing
        // it has three points and fails.
        std::vector<GeoPointF> out{{1.0f, 1.0f}};
        EXPECT_EQ(map.GetShapePoints(c.id, out), c.found);
        if (c.found) {
            EXPECT_TRUE(Same(out, c.line));
        }
        // The word must be set to 0 for unknown links too; the 99 would reveal one left unwritten.
        std::uint32_t word = 99;
        EXPECT_EQ(map.GetAttributeWord(c.id, word), c.found);
        EXPECT_EQ(word, 0u);
    }
}

TEST(ElementLineMapTest, TheLastElementEndsAtTheTarget) {
    RouteElements route;
    route.elements = {Element(10, {13.40f, 52.50f})};
    route.target = {13.405f, 52.50f};
    ElementLineMap map(route);
    std::vector<GeoPointF> out;
    ASSERT_TRUE(map.GetShapePoints(10, out));
    EXPECT_TRUE(Same(out, {{13.40f, 52.50f}, {13.405f, 52.50f}}));
    // The braces make this an object; with parentheses it would be read as a function declaration.
    ElementLineMap empty{RouteElements()};
    EXPECT_FALSE(empty.GetShapePoints(10, out));
}

} // namespace
