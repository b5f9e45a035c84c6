#include "routing/SearchPathHistory.h"

#include "routing/CrossingTable.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

TEST(SearchPathHistoryTest, StepsBackAlongTheRecordedEntryLinks) {
    const TextNetwork net = ParseTextNetwork("a---b---c---d");
    RouteGraphFixture fixture(net.network);
    ASSERT_TRUE(fixture.loaded);
    CrossingTable table;
    table.Init(384, fixture.graph.GetSectionCrossingCount(0));
    auto index = [&](char letter) { return static_cast<size_t>(net.crossings.at(letter)); };
    auto mark = [&](char letter) { return table.Lookup(fixture.files.numbers[index(letter)]); };
    auto ref = [&](char letter) {
        return CrossingRef::At(fixture.files.positions[index(letter)], 0);
    };
    // The path a -> b -> c: each crossing names the link back to where the path came from.
    mark('b')->SetEntryLink(net.LinkAt('b', 'a'));
    mark('c')->SetEntryLink(net.LinkAt('c', 'b'));

    SearchPathHistory history(fixture.graph, table);
    EXPECT_FALSE(history.IsValid()) << "no anchor yet";
    history.SetAnchor(ref('c'));
    ASSERT_TRUE(history.IsValid());
    EXPECT_EQ(history.Current(), net.LinkAt('c', 'b'));
    history.StepBack();
    ASSERT_TRUE(history.IsValid());
    EXPECT_EQ(history.Current(), net.LinkAt('b', 'a'));
    history.StepBack();
    EXPECT_FALSE(history.IsValid()) << "a is the path's origin";
    history.StepBack(); // nothing further back: stays put
    EXPECT_FALSE(history.IsValid());
    history.Rewind();
    ASSERT_TRUE(history.IsValid());
    EXPECT_EQ(history.Current(), net.LinkAt('c', 'b'));

    // An anchor without a mark of its own (d was never reached) has no path.
    history.SetAnchor(ref('d'));
    EXPECT_FALSE(history.IsValid());

    history.Pending().emplace(PendingKey(1, 2), std::vector<std::uint16_t>{3});
    EXPECT_EQ(history.Pending().size(), 1u);
}

TEST(SearchPathHistoryTest, AFullTableEndsThePath) {
    const TextNetwork net = ParseTextNetwork("a---b");
    RouteGraphFixture fixture(net.network);
    ASSERT_TRUE(fixture.loaded);
    CrossingTable table; // never initialised: every lookup answers the sentinel
    SearchPathHistory history(fixture.graph, table);
    history.SetAnchor(
        CrossingRef::At(fixture.files.positions[static_cast<size_t>(net.crossings.at('b'))], 0));
    EXPECT_FALSE(history.IsValid());
    EXPECT_EQ(history.Current(), CrossingMark::kNoLink);
}
