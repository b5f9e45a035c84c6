#include "routing/LinkSpeedTable.h"
#include "routing/SpeedOverride.h"

#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

namespace {

const char* const kGrid = "a---b---c\n|   |   |\nd---e---f\n";

SpeedBytePtr Cap(std::uint8_t kmh) {
    SpeedBytePtr speed(new SpeedByte);
    speed->value = static_cast<std::uint8_t>(0x80 | (kmh / 2));
    return speed;
}

struct Fixture {
    Fixture() : net(ParseTextNetwork(kGrid)), graph(net.network) {}

    // The iterator on the road between the two letters, at the first of them.
    LinkIteratorPtr Link(char at, char to) {
        crossings.push_back(graph.Open(net.crossings.at(at)));
        return graph.graph.OpenAllLinks(*crossings.back(), net.LinkAt(at, to), 0);
    }
    const SpeedByte* Entry(char at, char to, std::uint32_t direction) {
        return graph.graph.GetLinkSpeedEntry(*Link(at, to), direction);
    }

    TextNetwork net;
    RouteGraphFixture graph;
    std::vector<CrossingPtr> crossings;
};

} // namespace

TEST(LinkSpeedTableTest, OverridesAddedLookedUpAndRemoved) {
    Fixture f;
    ASSERT_TRUE(f.graph.loaded);
    RoutingGraph& graph = f.graph.graph;
    EXPECT_EQ(f.Entry('b', 'e', 0), nullptr) << "no override yet";
    const std::uint32_t road = f.net.RoadBetween('b', 'e').linkId;
    CrossingPtr b = f.graph.Open(f.net.crossings.at('b'));

    SpeedBytePtr fifty = Cap(50);
    SpeedBytePtr thirty = Cap(30);
    ASSERT_TRUE(graph.InstallLinkSpeed(*b, road, fifty, 0));
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 2u) << "one entry under each end of the road";
    EXPECT_EQ(f.Entry('b', 'e', 0), fifty.get());
    EXPECT_EQ(f.Entry('e', 'b', 0), fifty.get());
    EXPECT_EQ(f.Entry('b', 'a', 0), nullptr) << "other roads are untouched";

    ASSERT_TRUE(graph.InstallLinkSpeed(*b, road, thirty, 0));
    EXPECT_EQ(f.Entry('b', 'e', 0), thirty.get()) << "the smaller value wins";
    EXPECT_EQ(f.Entry('e', 'b', 0), thirty.get());
    ASSERT_TRUE(graph.UninstallLinkSpeed(*b, road, thirty.get()));
    EXPECT_EQ(f.Entry('b', 'e', 0), fifty.get());
    EXPECT_EQ(f.Entry('e', 'b', 0), fifty.get());
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 2u);
    EXPECT_FALSE(graph.InstallLinkSpeed(*b, 9999, thirty, 0)) << "no such link at b";
}

TEST(LinkSpeedTableTest, DirectedOverridesKeepTheirDirection) {
    Fixture f;
    ASSERT_TRUE(f.graph.loaded);
    const std::uint32_t road = f.net.RoadBetween('b', 'e').linkId;
    CrossingPtr b = f.graph.Open(f.net.crossings.at('b'));
    SpeedBytePtr ten = Cap(10);
    ASSERT_TRUE(f.graph.graph.InstallLinkSpeed(*b, road, ten, 1));
    EXPECT_EQ(f.Entry('b', 'e', 1), ten.get());
    EXPECT_EQ(f.Entry('b', 'e', 2), nullptr);
    EXPECT_EQ(f.Entry('b', 'e', 0), ten.get()) << "a query for both directions sees it";
    // From the other end the same travel direction is direction 2.
    EXPECT_EQ(f.Entry('e', 'b', 2), ten.get());
    EXPECT_EQ(f.Entry('e', 'b', 1), nullptr);
}

TEST(LinkSpeedTableTest, AClearedOverrideLeavesNoEntryBehind) {
    Fixture f;
    ASSERT_TRUE(f.graph.loaded);
    RoutingGraph& graph = f.graph.graph;
    CrossingPtr b = f.graph.Open(f.net.crossings.at('b'));
    CrossingPtr e = f.graph.Open(f.net.crossings.at('e'));
    SpeedBytePtr blocked = Cap(0);
    ASSERT_TRUE(graph.InstallLinkSpeed(*b, f.net.RoadBetween('b', 'e').linkId, blocked, 0));
    ASSERT_TRUE(graph.InstallLinkSpeed(*e, f.net.RoadBetween('d', 'e').linkId + 1, blocked, 0));
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 4u);
    // The engine lets go of its override: the entries still hold the byte.
    const SpeedByte* byte = blocked.get();
    EXPECT_EQ(blocked.useCount(), 5);
    blocked.release();
    EXPECT_EQ(f.Entry('d', 'e', 0), byte);
    EXPECT_EQ(f.Entry('d', 'e', 0)->value, 0x80) << "the byte is still alive";
    // Clearing takes every entry of the byte out, whatever can be resolved.
    EXPECT_EQ(graph.ClearLinkSpeed(byte), 4u);
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 0u);
    EXPECT_EQ(f.Entry('b', 'e', 0), nullptr);
    EXPECT_EQ(f.Entry('e', 'd', 0), nullptr);
}

TEST(LinkSpeedTableTest, OverridesOfMapRoads) {
    Fixture f;
    ASSERT_TRUE(f.graph.loaded);
    RoutingGraph& graph = f.graph.graph;
    // Section 0 link ids are the roads' map object ids.
    const std::uint32_t be = f.net.RoadBetween('b', 'e').linkId;
    const std::uint32_t ef = f.net.RoadBetween('e', 'f').linkId;
    const GeoPointF b{f.net.network.Crossings()[static_cast<size_t>(f.net.crossings.at('b'))].lon,
                      f.net.network.Crossings()[static_cast<size_t>(f.net.crossings.at('b'))].lat};
    const GeoPointF e{f.net.network.Crossings()[static_cast<size_t>(f.net.crossings.at('e'))].lon,
                      f.net.network.Crossings()[static_cast<size_t>(f.net.crossings.at('e'))].lat};
    SpeedOverride cap;
    cap.speed = Cap(20);
    LinkRef first;
    first.objectId = be;
    first.x = b.x;
    first.y = b.y;
    LinkRef second;
    second.objectId = ef;
    second.x = e.x;
    second.y = e.y;
    // A known crossing position for the second road.
    const RecordPos ePosition =
        f.graph.files.positions[static_cast<size_t>(f.net.crossings.at('e'))];
    second.sectionWords[0] = static_cast<std::int32_t>((ePosition.page << 16) | ePosition.offset);
    cap.links = {first, second};
    ASSERT_TRUE(graph.AddLinkSpeedOverride(cap));
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 4u);
    EXPECT_EQ(f.Entry('b', 'e', 0), cap.speed.get());
    EXPECT_EQ(f.Entry('f', 'e', 0), cap.speed.get());
    EXPECT_EQ(f.Entry('a', 'b', 0), nullptr);
    ASSERT_TRUE(graph.RemoveLinkSpeedOverride(cap));
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 0u);
    EXPECT_EQ(f.Entry('b', 'e', 0), nullptr);

    // A road that cannot be found stops the removal half way; clearing the byte takes the
    // rest away, so no entry outlives the override.
    ASSERT_TRUE(graph.AddLinkSpeedOverride(cap));
    SpeedOverride broken = cap;
    LinkRef lost;
    lost.objectId = 4242;
    lost.x = 0.0f; // sorted first: nearest to (0, 0)
    lost.y = 0.0f;
    broken.links.insert(broken.links.begin(), lost);
    EXPECT_FALSE(graph.RemoveLinkSpeedOverride(broken));
    EXPECT_EQ(graph.LinkSpeeds().Count(0), 4u);
    EXPECT_EQ(graph.ClearLinkSpeed(cap.speed.get()), 4u);
    EXPECT_EQ(f.Entry('f', 'e', 0), nullptr);
    // Without roads an override answers false.
    EXPECT_FALSE(graph.AddLinkSpeedOverride(SpeedOverride{}));
}
