#include "traffic/TMCMessage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TMCMessage Filled(std::uint32_t id) {
    TMCMessage record;
    record.m_state = 0;
    record.m_id = id;
    record.m_roadClass = 3;
    record.m_firstLine = L"A8 Northgate - Weston";
    record.m_plateKind = 1;
    record.m_roadText = L"A8";
    record.m_roadNumber = 8;
    record.m_summary = L"A8: queue";
    record.m_secondLine = L"queue, 4 km";
    record.m_detour = 1;
    record.m_signs = {L"tmc_queue", L"tmc_accident"};
    record.m_spareText = L"spare";
    record.m_spareValue = 7;
    return record;
}

void ExpectSameRecord(const TMCMessage& a, const TMCMessage& b) {
    EXPECT_EQ(a.m_state, b.m_state);
    EXPECT_EQ(a.m_id, b.m_id);
    EXPECT_EQ(a.m_roadClass, b.m_roadClass);
    EXPECT_EQ(a.m_firstLine, b.m_firstLine);
    EXPECT_EQ(a.m_plateKind, b.m_plateKind);
    EXPECT_EQ(a.m_roadNumber, b.m_roadNumber);
    EXPECT_EQ(a.m_roadText, b.m_roadText);
    EXPECT_EQ(a.m_summary, b.m_summary);
    EXPECT_EQ(a.m_secondLine, b.m_secondLine);
    EXPECT_EQ(a.m_detour, b.m_detour);
    EXPECT_EQ(a.m_signs, b.m_signs);
    EXPECT_EQ(a.m_spareText, b.m_spareText);
    EXPECT_EQ(a.m_spareValue, b.m_spareValue);
}

TEST(TMCMessageTest, ACopyOfADefaultRecordHasTheDefaults) {
    const TMCMessage record;
    const TMCMessage copy = record;
    EXPECT_EQ(copy.m_state, 2);
    EXPECT_EQ(copy.m_id, 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<std::int32_t>(copy.m_id), -1);
    EXPECT_EQ(copy.m_roadClass, 17);
    EXPECT_EQ(copy.m_plateKind, 2);
    EXPECT_EQ(copy.m_roadNumber, -1);
    EXPECT_EQ(copy.m_detour, 0);
    EXPECT_EQ(copy.m_spareValue, 0);
    EXPECT_TRUE(copy.m_firstLine.empty() && copy.m_roadText.empty() && copy.m_summary.empty() &&
                copy.m_secondLine.empty() && copy.m_spareText.empty());
    EXPECT_TRUE(copy.m_signs.empty());
    EXPECT_EQ(copy.MessageText(), L"\n");
}

TEST(TMCMessageTest, RoadNumbersFromTheFirstDigitOn) {
    struct Case {
        const wchar_t* road;
        std::int32_t number;
    };
    const Case cases[] = {{L"", -1},     {L"B", -1},    {L"A8", 8},
                          {L"A27b", 27}, {L"E 45", 45}, {L"A99999999999", 0x7FFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(TMCMessage::RoadNumberOf(c.road), c.number) << c.road;
    }
}

TEST(TMCMessageTest, ListOrder) {
    struct Case {
        const char* what;
        TMCMessage a, b; // a comes first
    };
    auto record = [](std::int32_t state, const wchar_t* first, std::int32_t plate,
                     std::int32_t road, const wchar_t* second, std::uint32_t id) {
        TMCMessage m;
        m.m_state = state;
        m.m_firstLine = first;
        m.m_plateKind = plate;
        m.m_roadNumber = road;
        m.m_secondLine = second;
        m.m_id = id;
        return m;
    };
    const Case cases[] = {
        {"state before all", record(1, L"z", 2, 9, L"z", 9), record(2, L"a", 0, 1, L"a", 1)},
        {"first line ignoring case", record(2, L"apple", 2, 9, L"z", 9),
         record(2, L"BANANA", 0, 1, L"a", 1)},
        {"plate kind", record(2, L"B7", 0, 9, L"z", 9), record(2, L"b7", 1, 1, L"a", 1)},
        {"road number, signed", record(2, L"B7", 0, -1, L"z", 9), record(2, L"B7", 0, 3, L"a", 1)},
        {"second line ignoring case", record(2, L"b7 Eastgate", 2, -1, L"Queue", 9),
         record(2, L"B7 EASTGATE", 2, -1, L"road closed", 3)},
        {"then the id", record(2, L"B7 EASTGATE", 2, -1, L"QUEUE", 3),
         record(2, L"b7 Eastgate", 2, -1, L"Queue", 9)},
        {"id unsigned", record(2, L"x", 2, -1, L"y", 5), record(2, L"x", 2, -1, L"y", 0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(TMCMessage::Less(c.a, c.b)) << c.what;
        EXPECT_FALSE(TMCMessage::Less(c.b, c.a)) << c.what;
    }
    const TMCMessage same = record(2, L"x", 2, -1, L"y", 5);
    EXPECT_FALSE(TMCMessage::Less(same, same));
}

TEST(TMCMessageTest, CopiesAreDeepAndSelfAssignmentKeepsTheRecord) {
    const TMCMessage original = Filled(42);
    TMCMessage record = original;
    TMCMessage& alias = record;
    record = alias;
    ExpectSameRecord(record, original);

    TMCMessage other;
    other = record;
    record.m_firstLine += L" (changed)";
    record.m_signs.insert(L"tmc_roadworks");
    ExpectSameRecord(other, original);
}

TEST(TMCMessageTest, TheCollisionListKeepsCopiesInTheirOrder) {
    TMCCollisionList list;
    EXPECT_TRUE(list.empty());

    TMCCollisionEntry found{Filled(1), 0};
    TMCCollisionEntry ended{Filled(2), 1};
    list.push_back(found);
    list.push_back(ended);
    // The sender's entries change or go away after the event; the list's stay.
    found.message.m_firstLine = L"changed";
    found.message.m_signs.clear();
    ended = TMCCollisionEntry{};

    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    for (const TMCCollisionEntry& entry : list) {
        seen.emplace_back(entry.message.m_id, entry.noticeFlag);
        EXPECT_EQ(entry.message.m_firstLine, L"A8 Northgate - Weston");
        EXPECT_EQ(entry.message.m_signs.size(), 2u);
    }
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{1, 0}, {2, 1}};
    EXPECT_EQ(seen, expected);

    list.clear();
    EXPECT_TRUE(list.empty());
}

} // namespace
