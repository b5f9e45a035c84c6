#include "traffic/TMCMessageTable.h"

#include "traffic/DecodedTMCMessage.h"
#include "traffic/TMCDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A decoded message without a database: its texts are the location code and an empty
// event text, enough to tell entries apart.
DecodedTMCMessage Decoded(std::uint32_t id, std::uint16_t location, bool diversion = false) {
    AlertCMessage alert;
    alert.location = location;
    alert.event = 101;
    alert.diversion = diversion;
    DecodedTMCMessage message(id, alert);
    const TMCDatabase empty;
    message.Format(empty);
    return message;
}

std::vector<std::uint32_t> Ids(const std::vector<TMCMessage>& list) {
    std::vector<std::uint32_t> ids;
    for (const TMCMessage& m : list) {
        ids.push_back(m.m_id);
    }
    return ids;
}

TEST(TMCMessageTableTest, EntriesFollowTheStoreEvents) {
    TMCMessageTable table;
    const DecodedTMCMessage one = Decoded(1, 5003);
    const DecodedTMCMessage two = Decoded(2, 5001, true);
    const DecodedTMCMessage three = Decoded(3, 5002);
    table.addOrUpdate(&one);
    table.addOrUpdate(&two);
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(Ids(*table.getMessages()), (std::vector<std::uint32_t>{2, 1})); // "5001" < "5003"
    EXPECT_EQ(table.findMessage(2).m_detour, 1);
    EXPECT_EQ(table.findMessage(2).m_firstLine, L"5001");
    EXPECT_EQ(table.findMessage(7).m_id, 0xFFFFFFFFu);

    table.setMessageState(1, 0, 0);
    EXPECT_EQ(Ids(*table.getMessages()), (std::vector<std::uint32_t>{1, 2})); // state 0 first
    table.addOrUpdate(&one); // an update keeps the driver's decision
    EXPECT_EQ(table.findMessage(1).m_state, 0);

    table.mergeMessage(&one, &three);
    EXPECT_FALSE(table.hasMessage(1));
    EXPECT_EQ(table.findMessage(3).m_state, 0);
    EXPECT_EQ(table.findMessage(3).m_firstLine, L"5002");
    table.remove(2);
    table.remove(42);
    EXPECT_EQ(Ids(*table.getMessages()), (std::vector<std::uint32_t>{3}));
    table.addOrUpdate(nullptr);
    table.mergeMessage(nullptr, &one);
    EXPECT_EQ(table.GetCount(), 1u);
}

TEST(TMCMessageTableTest, RouteStatesByMode) {
    struct Case {
        std::uint32_t mode;
        std::int32_t withDetour;
        std::int32_t withoutDetour;
    };
    const Case cases[] = {{0, 2, 2}, {1, 0, 1}, {2, 1, 1}, {7, 2, 2}};
    for (const Case& c : cases) {
        TMCMessageTable table;
        table.SetMode(c.mode);
        const DecodedTMCMessage detour = Decoded(1, 5001, true);
        const DecodedTMCMessage plain = Decoded(2, 5002, false);
        const DecodedTMCMessage offRoute = Decoded(3, 5003, true);
        table.addOrUpdate(&detour);
        table.addOrUpdate(&plain);
        table.addOrUpdate(&offRoute);
        std::list<TMCRouteNotice> notices;
        table.setStatesForIds({1, 2, 99}, notices);
        ASSERT_EQ(notices.size(), 2u) << c.mode;
        EXPECT_EQ(notices.front().message.m_id, 1u);
        EXPECT_EQ(notices.front().message.m_state, c.withDetour) << c.mode;
        EXPECT_EQ(notices.back().message.m_state, c.withoutDetour) << c.mode;
        EXPECT_EQ(notices.back().noticeFlag, 0u);
        EXPECT_EQ(table.findMessage(1).m_state, c.withDetour);
        EXPECT_EQ(table.findMessage(3).m_state, 2);

        // Navigation ends: the messages the route check set go back to no decision.
        table.setMessageState(3, 1, 0);
        table.resetMarkedMessages();
        EXPECT_EQ(table.findMessage(1).m_state, 2);
        EXPECT_EQ(table.findMessage(2).m_state, 2);
        EXPECT_EQ(table.findMessage(3).m_state, 1); // never marked
    }
}

TEST(TMCMessageTableTest, MarkedIdsFollowReplacementAndRemoval) {
    TMCMessageTable table;
    const DecodedTMCMessage one = Decoded(1, 5001);
    const DecodedTMCMessage two = Decoded(2, 5002);
    const DecodedTMCMessage four = Decoded(4, 5004);
    table.addOrUpdate(&one);
    table.addOrUpdate(&two);
    table.setMessageState(1, 0, 1);
    table.setMessageState(2, 1, 1);
    table.mergeMessage(&one, &four); // the mark moves with the entry
    table.remove(2);
    table.addOrUpdate(&two); // back, unmarked
    table.setMessageState(2, 1, 0);
    table.resetMarkedMessages();
    EXPECT_EQ(table.findMessage(4).m_state, 2);
    EXPECT_EQ(table.findMessage(2).m_state, 1);
}

} // namespace
