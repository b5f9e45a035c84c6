#include "routing/CrossingTable.h"

#include <gtest/gtest.h>

TEST(CrossingTableTest, BudgetIsAQuarterOfTheValueAndAtLeastOnePage) {
    struct Case {
        std::uint32_t value;
        std::uint16_t budget;
    };
    const Case cases[] = {{0, 1}, {3, 1}, {4, 1}, {7, 1}, {8, 2}, {384, 96}, {512, 128}};
    for (const Case& c : cases) {
        CrossingTable table;
        table.Init(c.value, 2000);
        EXPECT_EQ(table.PageBudget(), c.budget) << c.value;
        EXPECT_EQ(table.PageCount(), 2000u / 512 + 1);
        EXPECT_EQ(table.PagesUsed(), 0);
    }
    CrossingTable empty;
    empty.Init(384, 0);
    EXPECT_EQ(empty.PageCount(), 0u);
    EXPECT_EQ(empty.Lookup(0), CrossingTable::Sentinel());
}

TEST(CrossingTableTest, PagesComeFreshAndUpToTheBudget) {
    const std::int64_t live = CrossingTable::LivePages();
    CrossingTable table;
    table.Init(3, 2000); // one page
    CrossingMark* first = table.Lookup(7);
    ASSERT_NE(first, CrossingTable::Sentinel());
    EXPECT_EQ(first->flags, 0xF8);
    EXPECT_EQ(first->value, 0u);
    EXPECT_EQ(first->EntryLink(), CrossingMark::kNoLink);
    EXPECT_EQ(table.PagesUsed(), 1);
    EXPECT_EQ(CrossingTable::LivePages(), live + 1);

    first->Set(CrossingMark::kForward);
    first->SetEntryLink(5);
    first->SetCost(12.5f);
    EXPECT_EQ(table.Lookup(512), CrossingTable::Sentinel()); // page 1: over the budget
    EXPECT_EQ(table.PagesUsed(), 2);
    CrossingMark* again = table.Lookup(7);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->Has(CrossingMark::kForward));
    EXPECT_FALSE(again->Has(CrossingMark::kBackward));
    EXPECT_EQ(again->EntryLink(), 5u);
    EXPECT_EQ(again->Cost(), 12.5f);
    EXPECT_EQ(table.Lookup(511), first + 504);

    // Beyond the pages: the sentinel, nothing counted.
    EXPECT_EQ(table.Lookup(table.PageCount() * 512), CrossingTable::Sentinel());
    EXPECT_EQ(table.Lookup(0xFFFFFFFF), CrossingTable::Sentinel());
    EXPECT_EQ(table.PagesUsed(), 2);

    table.Free();
    EXPECT_EQ(table.PagesUsed(), 0);
    EXPECT_EQ(CrossingTable::LivePages(), live);
}

TEST(CrossingTableTest, RefusedLookupsNeverWrapTheCountPastTheBudget) {
    CrossingTable table;
    table.Init(4, 1024); // one page of two
    ASSERT_NE(table.Lookup(0), CrossingTable::Sentinel());
    for (int i = 0; i < 70000; ++i) {
        ASSERT_EQ(table.Lookup(600), CrossingTable::Sentinel()) << i;
    }
    EXPECT_EQ(table.PagesUsed(), 0xFFFF);
}

TEST(CrossingTableTest, InitDropsThePagesAndTheirMarks) {
    const std::int64_t live = CrossingTable::LivePages();
    CrossingTable table;
    table.Init(384, 5000);
    table.Lookup(1)->SetCost(3.0f);
    table.Lookup(4000)->Set(CrossingMark::kRoot);
    EXPECT_EQ(CrossingTable::LivePages(), live + 2);
    table.Init(384, 5000);
    EXPECT_EQ(CrossingTable::LivePages(), live);
    EXPECT_EQ(table.Lookup(1)->value, 0u);
    EXPECT_EQ(table.Lookup(4000)->flags, CrossingMark::kFresh);
}

TEST(CrossingTableTest, HandOverMovesThePagesAndEmptiesTheSource) {
    const std::int64_t live = CrossingTable::LivePages();
    CrossingTable source, target;
    target.Init(8, 600);
    target.Lookup(0);
    source.Init(384, 3000);
    CrossingMark* mark = source.Lookup(2100);
    mark->SetCost(4.25f);
    source.Lookup(10);
    EXPECT_EQ(CrossingTable::LivePages(), live + 3);

    source.HandOver(target);
    EXPECT_EQ(CrossingTable::LivePages(), live + 2); // the target's own page was freed
    EXPECT_EQ(source.PageCount(), 0u);
    EXPECT_EQ(source.PagesUsed(), 0);
    EXPECT_EQ(source.PageBudget(), 0);
    EXPECT_EQ(source.CrossingCount(), 0u);
    EXPECT_EQ(source.Lookup(10), CrossingTable::Sentinel());
    EXPECT_EQ(target.CrossingCount(), 3000u);
    EXPECT_EQ(target.PageBudget(), 96);
    EXPECT_EQ(target.PagesUsed(), 2);
    EXPECT_EQ(target.Lookup(2100), mark);
    EXPECT_EQ(mark->Cost(), 4.25f);

    source.Free();
    EXPECT_EQ(CrossingTable::LivePages(), live + 2);
    target.Free();
    EXPECT_EQ(CrossingTable::LivePages(), live);
}

TEST(CrossingTableTest, MarkKeepsAnEntryIdOrACostInItsValue) {
    CrossingMark mark;
    mark.SetEntryId(4000);
    mark.Set(CrossingMark::kBackward);
    mark.SetEntryLink(15);
    EXPECT_EQ(mark.EntryId(), 4000u);
    EXPECT_EQ(mark.EntryLink(), 15u);
    EXPECT_TRUE(mark.Has(CrossingMark::kBackward));
    mark.SetEntryLink(0);
    EXPECT_EQ(mark.flags, CrossingMark::kBackward);
    mark.SetCost(1e30f);
    EXPECT_EQ(mark.Cost(), 1e30f);
}
