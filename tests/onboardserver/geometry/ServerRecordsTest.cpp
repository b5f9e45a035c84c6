#include "onboardserver/geometry/EventHolder.h"
#include "onboardserver/geometry/Item16.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

TEST(ServerRecordsTest, WholeLinkSelectors) {
    const Item16 fresh;
    EXPECT_EQ(fresh.positions[0], -1);
    EXPECT_EQ(fresh.positions[2], -1);
    const Item16 link = Item16::WholeLink(0x0ABCDEF1);
    EXPECT_EQ(link.word0, 0x8ABCDEF1u);
    EXPECT_EQ(link.ObjectId(), 0x0ABCDEF1u);
    EXPECT_EQ(link.Kind(), 2u);
    EXPECT_EQ(Item16::WholeLink(0xFFFFFFFF).ObjectId(), 0x0FFFFFFFu) << "only 28 bits of id";
}

TEST(ServerRecordsTest, EventHolderKeepsItsEventsFlags) {
    struct Case {
        bool manualReset;
        bool initialState;
    };
    for (const Case& c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        EventHolder holder(c.manualReset, c.initialState);
        ASSERT_NE(holder.Get(), nullptr);
        EXPECT_EQ(WaitForSingleObject(holder.Get(), 0),
                  c.initialState ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        SetEvent(holder.Get());
        EXPECT_EQ(WaitForSingleObject(holder.Get(), 0), WAIT_OBJECT_0);
        // An auto-reset event was used up by the wait; a manual-reset one stays signalled.
        EXPECT_EQ(WaitForSingleObject(holder.Get(), 0),
                  c.manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    }
}
