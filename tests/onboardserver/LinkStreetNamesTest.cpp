// The street names of route links on the fixture town's map, through the links' map objects.
#include "onboardserver/LinkStreetNames.h"

#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/routing/TownMapGraph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A parse error is recorded as a failure but does not stop the test, so callers still receive
// whatever town was filled in up to then.
FixtureTown Town() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    return town;
}

// Takes the expected name from the town description itself: each piece of the route network
// carries the index of the object it was cut from, and that object's name is the road's.
TEST(LinkStreetNamesTest, EachLinkIsNamedAfterTheRoadItLiesOn) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    LinkStreetNames names(*t.dataset, t.adapter);
    // Without this check an empty network would let the loop pass with nothing compared.
    ASSERT_FALSE(t.net.pieces.empty());
    for (const TownRouteNetwork::Piece& piece : t.net.pieces) {
        const std::string& road = t.map.Town().objects[piece.object].name;
        SCOPED_TRACE(road);
        // Widens byte by byte, which gives the right text for ASCII names.
        const std::wstring expected(road.begin(), road.end());
        // Both directions of a piece lie on the one road.
        for (const std::uint32_t link : {piece.linkId, piece.linkId + 1}) {
            // A placeholder that has to be overwritten; in the next test the same idea shows that
            // a failed call leaves the text alone.
            std::wstring name = L"before";
            ASSERT_TRUE(names.GetStreetName(link, name));
            EXPECT_EQ(name, expected);
        }
    }
}

TEST(LinkStreetNamesTest, LinksWithoutANamedRoadAreNotNamed) {
    TownMapGraph t(Town());
    ASSERT_TRUE(t.opened);
    struct Case {
        const char* name;
        MapLinkAdapterPtr adapter;
        std::uint32_t link;
    } cases[] = {
        {"a link the route data do not hold", t.adapter, 0xFFFFFF0u},
        {"no link adapter", MapLinkAdapterPtr(), t.net.pieces.front().linkId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkStreetNames names(*t.dataset, c.adapter);
        std::wstring name = L"untouched";
        EXPECT_FALSE(names.GetStreetName(c.link, name));
        EXPECT_EQ(name, L"untouched");
    }
    // Once the map is closed no link is named.
    LinkStreetNames names(*t.dataset, t.adapter);
    // Closed only after names was built on the open map, so the lookup must notice the map's state
    // at each call and not just at construction.
    t.dataset->Close();
    std::wstring name = L"untouched";
    EXPECT_FALSE(names.GetStreetName(t.net.pieces.front().linkId, name));
    EXPECT_EQ(name, L"untouched");
}

} // namespace
