/*
 * Checks the way from a line of hex digits to a finished traffic message: parsing and formatting a
 * group line, decoding single groups and sequences, and reading the free-format bits of later
 * groups. Most groups are made by RdsGroupWriter, so the decoder is tested against the writer's
 * encoding, with some blocks altered by hand. The decoder remembers earlier groups and partial
 * messages, so the order of groups decides the results, and each test or table case starts with a
 * new decoder.
 */
#include "traffic/RdsGroupDecoder.h"

#include "tools/writers/traffic/RdsGroupWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Result = RdsGroupDecoder::Result;

// Uses the same 0xD301 that the writers are built with, so that a decoded message can be compared
// as a whole with the one sent.
AlertCMessage Basic(std::uint16_t event, std::uint16_t location, std::uint8_t extent,
                    bool negative = false) {
    AlertCMessage m;
    m.pi = 0xD301;
    m.event = event;
    m.location = location;
    m.extent = extent;
    m.negativeDirection = negative;
    return m;
}

// Decodes groups received one after another within the same second.
std::vector<Result> DecodeAll(RdsGroupDecoder& decoder, const std::vector<RdsGroup>& groups,
                              std::vector<AlertCMessage>& messages) {
    std::vector<Result> results;
    for (const RdsGroup& group : groups) {
        AlertCMessage message;
        // One result is kept for each group, in order, while a message is kept only when its last
        // group has arrived. The time stays 0, so no group is old enough to be forgotten in
        // between.
        results.push_back(decoder.Decode(group, message, 0));
        if (results.back() == Result::Message) {
            messages.push_back(message);
        }
    }
    return results;
}

TEST(RdsGroupLineTest, ParsesAndFormatsSixteenHexDigits) {
    struct Case {
        const char* line;
        bool ok;
    };
    // Besides the good forms, the lines have 15 digits, 17 digits, a letter that is no hex digit,
    // nothing at all, and spaces between the blocks. A line end is allowed but not needed.
    const Case cases[] = {
        {"D3018A0F24655002", true},     {"d3018a0f24655002\r\n", true}, {"D3018A0F2465500", false},
        {"D3018A0F246550023", false},   {"D3018A0F2465500G", false},    {"", false},
        {"D301 8A0F 2465 5002", false},
    };
    for (const Case& c : cases) {
        RdsGroup group;
        EXPECT_EQ(ParseRdsGroupLine(c.line, group), c.ok) << c.line;
    }
    RdsGroup group;
    ASSERT_TRUE(ParseRdsGroupLine("d3018a0f24655002", group));
    EXPECT_EQ(group.blocks[0], 0xD301);
    EXPECT_EQ(group.blocks[3], 0x5002);
    // Formatting gives capital digits and a line feed whatever the case of the parsed line was.
    EXPECT_EQ(FormatRdsGroupLine(group), "D3018A0F24655002\n");
}

TEST(RdsGroupDecoderTest, SingleGroupCarriesEveryBasicField) {
    const RdsGroupWriter service(0xD301);
    AlertCMessage sent = Basic(401, 5003, 5, true);
    sent.duration = 3;
    sent.diversion = true;
    RdsGroupDecoder decoder;
    AlertCMessage got;
    ASSERT_EQ(decoder.Decode(service.Single(sent), got, 0), Result::Message);
    EXPECT_EQ(got, sent);
}

TEST(RdsGroupDecoderTest, MultiGroupAppliesItsFreeFormatFields) {
    const RdsGroupWriter service(0xD301);
    AlertCMessage first = Basic(101, 5004, 2);
    // Quantifier, duration, diversion by control code, extent +8, speed limit, an
    // additional event and a diversion location: three later groups.
    const std::vector<RdsGroupWriter::Field> fields = {
        {AlertC::kQuantifier5, 4},       {AlertC::kDuration, 5},
        {AlertC::kControlCode, 5},       {AlertC::kControlCode, 6},
        {AlertC::kSpeedLimit, 12},       {AlertC::kAdditionalEvent, 701},
        {AlertC::kDiversionRoute, 5001}, {AlertC::kLengthAffected, 9},
    };
    const std::vector<RdsGroup> groups = service.Multi(first, 3, fields);
    // The fields take 83 bits with their 4-bit labels, and a later group carries 28, so three
    // later groups (84 bits) follow the first.
    ASSERT_EQ(groups.size(), 4u);
    RdsGroupDecoder decoder;
    std::vector<AlertCMessage> messages;
    EXPECT_EQ(DecodeAll(decoder, groups, messages),
              (std::vector<Result>{Result::Started, Result::Continued, Result::Continued,
                                   Result::Message}));
    ASSERT_EQ(messages.size(), 1u);
    const AlertCMessage& m = messages[0];
    EXPECT_TRUE(m.multiGroup);
    EXPECT_EQ(m.event, 101);
    EXPECT_EQ(m.location, 5004);
    EXPECT_EQ(m.quantifier, 4);
    EXPECT_EQ(m.duration, 5);
    EXPECT_TRUE(m.diversion);
    // The basic extent 2 plus 8 from control code 6.
    EXPECT_EQ(m.extent, 10);
    // The field counts in steps of 5: 12 * 5 = 60.
    EXPECT_EQ(m.speedLimit, 60);
    EXPECT_EQ(m.additionalEvents, (std::vector<std::uint16_t>{701}));
    EXPECT_EQ(m.diversionLocations, (std::vector<std::uint16_t>{5001}));
    EXPECT_EQ(m.lengthAffected, 9);
}

TEST(RdsGroupDecoderTest, SequencesOfGroups) {
    const RdsGroupWriter service(0xD301);
    const RdsGroupWriter other(0xD302);
    const AlertCMessage m = Basic(101, 5003, 1);
    // The two messages have different continuity indexes, 2 and 4, which lets the decoder keep
    // them apart when their groups are mixed.
    const std::vector<RdsGroup> two = service.Multi(m, 2, {{AlertC::kQuantifier5, 3}});
    const std::vector<RdsGroup> three = service.Multi(m, 4,
                                                      {{AlertC::kAdditionalEvent, 701},
                                                       {AlertC::kAdditionalEvent, 102},
                                                       {AlertC::kAdditionalEvent, 401}});
    // Three additional events take 3 * 15 = 45 bits, more than the 28 of one later group. The
    // cases below need this middle group to leave out.
    ASSERT_EQ(three.size(), 3u);
    const RdsGroup single = service.Single(Basic(401, 5002, 0));
    // Only the first block is changed, so the group differs from the expected one in nothing but
    // its service.
    RdsGroup secondOfOther = two[1];
    secondOfOther.blocks[0] = 0xD302;
    RdsGroup withCi0 = two[0];
    // The continuity index is in the low three bits of the second block; clearing them gives index
    // 0.
    withCi0.blocks[1] = static_cast<std::uint16_t>(withCi0.blocks[1] & ~7);

    struct Case {
        const char* what;
        std::vector<RdsGroup> groups;
        std::vector<Result> results;
        std::size_t messages;
    };
    // A repetition is known by comparison with the last traffic group: a group of another type in
    // between does not matter, but another message does, and then the same group counts as new. A
    // later group without its forerunner gives Lost, whether the first or a middle one is missing.
    const Case cases[] = {
        {"every group twice",
         {two[0], two[0], two[1], two[1]},
         {Result::Started, Result::Repeated, Result::Message, Result::Repeated},
         1},
        {"a single group twice is one message",
         {single, single},
         {Result::Message, Result::Repeated},
         1},
        {"groups of other types between the repetitions",
         {single, other.OtherGroup(0, 1, 2), single},
         {Result::Message, Result::NotTmc, Result::Repeated},
         1},
        {"the same single group after another message",
         {single, service.Single(Basic(102, 5001, 1)), single},
         {Result::Message, Result::Message, Result::Message},
         3},
        {"second group lost", {three[0], three[2]}, {Result::Started, Result::Lost}, 0},
        {"first group lost", {three[1], three[2]}, {Result::Lost, Result::Lost}, 0},
        {"a new first group ends the old message",
         {three[0], three[1], two[0], two[1]},
         {Result::Started, Result::Continued, Result::Started, Result::Message},
         1},
        {"a group of another service", {two[0], secondOfOther}, {Result::Started, Result::Lost}, 0},
        {"messages of two indexes interleaved",
         {two[0], three[0], two[1], three[1], three[2]},
         {Result::Started, Result::Started, Result::Message, Result::Continued, Result::Message},
         2},
        {"tuning information", {service.TuningInfo(0x1234, 0x5678)}, {Result::SystemInfo}, 0},
        {"continuity index 0", {withCi0}, {Result::Reserved}, 0},
        {"other group types", {service.OtherGroup(0, 0x4142, 0x4344)}, {Result::NotTmc}, 0},
    };
    for (const Case& c : cases) {
        RdsGroupDecoder decoder;
        std::vector<AlertCMessage> messages;
        EXPECT_EQ(DecodeAll(decoder, c.groups, messages), c.results) << c.what;
        EXPECT_EQ(messages.size(), c.messages) << c.what;
    }
}

TEST(RdsGroupDecoderTest, LostMessagesAreCountedAndResetForgetsPartialOnes) {
    const RdsGroupWriter service(0xD301);
    const std::vector<RdsGroup> three = service.Multi(Basic(101, 5003, 1), 4,
                                                      {{AlertC::kAdditionalEvent, 701},
                                                       {AlertC::kAdditionalEvent, 102},
                                                       {AlertC::kAdditionalEvent, 401}});
    RdsGroupDecoder decoder;
    AlertCMessage m;
    // The first group leaves a partial message, which the third then finds without its second
    // group: this is the one loss that is counted.
    decoder.Decode(three[0], m, 0);
    EXPECT_EQ(decoder.Decode(three[2], m, 0), Result::Lost);
    EXPECT_EQ(decoder.LostMessages(), 1u);

    decoder.Decode(three[0], m, 0);
    decoder.Decode(three[1], m, 0);
    decoder.Reset();
    // After Reset the last group has nothing to continue, so the result is Lost, but the count
    // stays at 1: it counts partial messages given up, and Reset neither adds to it nor clears it.
    EXPECT_EQ(decoder.Decode(three[2], m, 0), Result::Lost);
    EXPECT_EQ(decoder.LostMessages(), 1u); // nothing was pending any more
}

TEST(RdsGroupDecoderTest, FreeFormatStopsAtPaddingReservedLabelsAndShortFields) {
    struct Case {
        const char* what;
        std::vector<int> bits;
        int quantifier;
        int duration;
    };
    // In the first case 0100 is label 4, 00111 its value 7, and the seven zeros left read as a
    // duration of 0. In the second 0000 110 is duration 6, then 0100 00010 quantifier 2. In the
    // third a valid quantifier follows label 15 and must not be read. In the last, label 5 needs
    // eight bits and only three are left. A quantifier of -1 means none was set.
    const Case cases[] = {
        {"label 4 then padding", {0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 7, 0},
        {"duration 0 label then more", {0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, 2, 6},
        {"reserved label 15 ends the data", {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1}, -1, 0},
        {"a field cut short", {0, 1, 0, 1, 1, 1, 1}, -1, 0},
    };
    for (const Case& c : cases) {
        bool bits[32] = {};
        for (std::size_t i = 0; i < c.bits.size(); ++i) {
            bits[i] = c.bits[i] != 0;
        }
        AlertCMessage m;
        // The true number of bits is passed, so the zeros behind them in the array are not taken
        // for padding.
        ApplyAlertCFreeFormat(bits, static_cast<int>(c.bits.size()), m);
        EXPECT_EQ(m.quantifier, c.quantifier) << c.what;
        EXPECT_EQ(m.duration, c.duration) << c.what;
    }
}

TEST(RdsGroupDecoderTest, ExtentGrowsByControlCodesUpToItsLimit) {
    const RdsGroupWriter service(0xD301);
    const std::vector<RdsGroup> groups = service.Multi(
        Basic(101, 5003, 7), 5,
        {{AlertC::kControlCode, 7}, {AlertC::kControlCode, 7}, {AlertC::kControlCode, 6}});
    RdsGroupDecoder decoder;
    std::vector<AlertCMessage> messages;
    DecodeAll(decoder, groups, messages);
    ASSERT_EQ(messages.size(), 1u);
    // 7 + 16 + 16 + 8 would be 47, but the extent stops at 31.
    EXPECT_EQ(messages[0].extent, 31);
}

} // namespace
